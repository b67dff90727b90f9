// Plover's "Host Name", "Send Time Limit" and "Wait Tick" settings read from their text
// (comm/src/telnet_settings.*), on any bytes: the whole input is the text of
// each.
//
// Checked, against a model that reads the text digit by digit:
// - a host name splits as the model says: the whole text on port 23 without
//   a ':', else the host before the last ':' and a port from 1 to 65535
//   after it, or not at all; the transport's own split agrees;
// - a host and port that split, written out again, split into the same host
//   and port, and that text is its own written form;
// - the send time limit is the model's: 30 s for no text, 1 to 3,600 whole
//   seconds in milliseconds, or refused;
// - the wait tick is the model's: 1,000 ms for no text, 10 to 10,000 whole
//   milliseconds, or refused.
#include "fuzz_check.h"
#include "telnet_comm.h"
#include "telnet_settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Decimal digits only, at least one; the value, held at `cap` once past it.
std::optional<std::uint64_t> digits(std::string_view text, std::uint64_t cap) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > cap) value = cap;
    }
    return value;
}

std::optional<plover::HostAndPort> modelSplit(std::string_view text) {
    std::size_t colon = text.size();
    while (colon > 0 && text[colon - 1] != ':') --colon;
    if (colon == 0) return plover::HostAndPort{std::string(text), 23};
    const auto port = digits(text.substr(colon), 100000);
    if (!port || *port < 1 || *port > 65535) return std::nullopt;
    return plover::HostAndPort{std::string(text.substr(0, colon - 1)), static_cast<std::uint16_t>(*port)};
}

std::optional<std::uint32_t> modelTimeLimit(std::string_view text) {
    if (text.empty()) return 30000;
    const auto seconds = digits(text, 100000);
    if (!seconds || *seconds < 1 || *seconds > 3600) return std::nullopt;
    return static_cast<std::uint32_t>(*seconds * 1000);
}

std::optional<std::uint32_t> modelWaitTick(std::string_view text) {
    if (text.empty()) return 1000;
    const auto ms = digits(text, 100000);
    if (!ms || *ms < 10 || *ms > 10000) return std::nullopt;
    return static_cast<std::uint32_t>(*ms);
}

bool same(const std::optional<plover::HostAndPort>& a, const std::optional<plover::HostAndPort>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->host == b->host && a->port == b->port);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::optional<plover::HostAndPort> split = plover::SplitHostName(text);
    CHECK(same(split, modelSplit(text)), fuzzcheck::escaped(text));
    std::string host;
    std::uint16_t port = 0;
    const bool transportSplits = plover::CTelnetComm::SplitHostName(std::string(text), host, port);
    CHECK(transportSplits == split.has_value() && (!split || (host == split->host && port == split->port)),
          fuzzcheck::escaped(text));
    if (split) {
        CHECK(split->port >= 1);
        const std::string written = plover::JoinHostName(*split);
        const std::optional<plover::HostAndPort> again = plover::SplitHostName(written);
        CHECK(same(again, split), fuzzcheck::escaped(text) + " written as " + fuzzcheck::escaped(written));
        CHECK(plover::JoinHostName(*again) == written, fuzzcheck::escaped(written));
    }

    const std::optional<std::uint32_t> limit = plover::SendTimeLimitMs(text);
    CHECK(limit == modelTimeLimit(text), fuzzcheck::escaped(text));
    if (limit) CHECK(*limit >= 1000 && *limit <= 3'600'000 && *limit % 1000 == 0);

    const std::optional<std::uint32_t> tick = plover::WaitTickMs(text);
    CHECK(tick == modelWaitTick(text), fuzzcheck::escaped(text));
    if (tick) CHECK(*tick >= plover::kMinWaitTickMs && *tick <= plover::kMaxWaitTickMs);
    return 0;
}
