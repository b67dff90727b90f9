// hostsim's command line (tools/hostsim/options.*, and the --listen address
// by listen_address.*), on any argument vector: the input split at each NUL,
// as a command line's arguments are.
//
// Checked:
// - a command line that reads has every value within its documented range:
//   a fixed time a real HHMMSS (and none with "--time clock"), durations
//   of at most an hour, a split of 1 to 1,219 bytes, 1 to 256 sessions; and
//   none of the combinations it refuses (--stdio with --listen or
//   --login-file, --no-login with --login-file, --pause without --split);
// - what it read, written out again as a command line in either spelling
//   (--name=value and --name value), reads back the same;
// - its --listen address is refused with a reason, or is a loopback address
//   whose printed form reads back as the same address;
// - a command line that does not read gets a message that begins with an
//   option the help names and the command line holds, or quotes the unknown
//   argument as given.
#include "fuzz_check.h"
#include "listen_address.h"
#include "options.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace hostsim;

bool sameOptions(const Options& a, const Options& b) {
    return a.listen == b.listen && a.listenGiven == b.listenGiven && a.stdio == b.stdio && a.once == b.once &&
           a.noLogin == b.noLogin && a.quiet == b.quiet && a.help == b.help && a.version == b.version && a.check == b.check &&
           a.rulesFile == b.rulesFile && a.requestLog == b.requestLog && a.loginFile == b.loginFile &&
           a.logFile == b.logFile && a.time == b.time && a.clockTime == b.clockTime &&
           a.globals.delay == b.globals.delay && a.globals.pause == b.globals.pause &&
           a.globals.split == b.globals.split && a.seed == b.seed && a.maxSessions == b.maxSessions;
}

bool hostTime(const std::string& t) {
    return t.size() == 6 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           std::stoi(t.substr(0, 2)) <= 23 && std::stoi(t.substr(2, 2)) <= 59 && std::stoi(t.substr(4, 2)) <= 59;
}

// The options as a command line: each value-taking option once, inline
// (--name=value) or as the next argument.
std::vector<std::string> commandLine(const Options& o, bool inlineValues) {
    std::vector<std::string> args;
    auto value = [&](const char* name, const std::string& v) {
        if (inlineValues) {
            args.push_back(std::string(name) + "=" + v);
        } else {
            args.push_back(name);
            args.push_back(v);
        }
    };
    if (o.listenGiven) value("--listen", o.listen);
    for (const auto& [on, name] : {std::pair{o.stdio, "--stdio"}, {o.once, "--once"}, {o.noLogin, "--no-login"},
                                   {o.quiet, "--quiet"}, {o.help, "--help"}, {o.version, "--version"},
                                   {o.check, "--check"}})
        if (on) args.push_back(name);
    for (const auto& [file, name] : {std::pair{&o.rulesFile, "--rules"}, {&o.requestLog, "--request-log"},
                                     {&o.loginFile, "--login-file"}, {&o.logFile, "--log"}})
        if (*file) value(name, **file);
    if (o.time) value("--time", *o.time);
    if (o.clockTime) value("--time", "clock");
    if (o.globals.delay) value("--delay", std::to_string(o.globals.delay->count()) + "ms");
    if (o.globals.pause) value("--pause", std::to_string(o.globals.pause->count()) + "ms");
    if (o.globals.split) value("--split", std::to_string(*o.globals.split));
    if (o.seed) value("--seed", std::to_string(*o.seed));
    value("--max-sessions", std::to_string(o.maxSessions));
    return args;
}

void checkListen(const std::string& text) {
    auto parsed = ParseListenAddress(text);
    if (!parsed) {
        CHECK(parsed.error().message.starts_with("--listen: "), parsed.error().message);
        return;
    }
    const ListenAddress& a = parsed.value();
    const auto* any = reinterpret_cast<const sockaddr*>(&a.address);
    if (any->sa_family == AF_INET) {
        CHECK(a.length == sizeof(sockaddr_in));
        CHECK(ntohl(reinterpret_cast<const sockaddr_in*>(any)->sin_addr.s_addr) >> 24 == 127, fuzzcheck::escaped(text));
    } else {
        CHECK(any->sa_family == AF_INET6 && a.length == sizeof(sockaddr_in6));
        CHECK(IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(any)->sin6_addr), fuzzcheck::escaped(text));
    }
    const std::string printed = FormatAddress(any, a.length);
    auto again = ParseListenAddress(printed);
    CHECK(again && again.value().length == a.length && std::memcmp(&again.value().address, &a.address, a.length) == 0,
          fuzzcheck::escaped(text) + " printed as " + printed);
}

void checkRefusal(const std::string& message, const std::vector<std::string>& args) {
    CHECK(!message.empty());
    if (message.starts_with("unknown option \"")) {
        const bool quoted = std::any_of(args.begin(), args.end(), [&](const std::string& a) {
            return message.starts_with("unknown option \"" + a + "\" (see --help)");
        });
        CHECK(quoted, fuzzcheck::escaped(message));
        return;
    }
    const std::string option = message.substr(0, message.find_first_of(": "));
    CHECK(option.starts_with("--") && HelpText().find(option) != std::string::npos, fuzzcheck::escaped(message));
    const bool given = std::any_of(args.begin(), args.end(), [&](const std::string& a) {
        return a == option || a.starts_with(option + "=") || (option == "--help" && a == "-h");
    });
    CHECK(given, fuzzcheck::escaped(message));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    for (std::size_t start = 0; start < input.size() && args.size() < 64;) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        args.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }

    auto parsed = ParseOptions(args);
    if (!parsed) {
        checkRefusal(parsed.error().message, args);
        return 0;
    }
    const Options& o = parsed.value();
    CHECK(o.maxSessions >= 1 && o.maxSessions <= 256);
    if (o.globals.split) CHECK(*o.globals.split >= 1 && *o.globals.split <= 1219);
    for (const auto& d : {o.globals.delay, o.globals.pause})
        if (d) CHECK(d->count() >= 0 && d->count() <= 3'600'000);
    if (o.time) CHECK(hostTime(*o.time) && !o.clockTime, *o.time);
    CHECK(!(o.stdio && o.listenGiven) && !(o.stdio && o.loginFile) && !(o.noLogin && o.loginFile));
    CHECK(!o.globals.pause || o.globals.split);
    CHECK(o.listenGiven || o.listen == "127.0.0.1:2323", o.listen);
    for (bool inlineValues : {true, false}) {
        auto again = ParseOptions(commandLine(o, inlineValues));
        CHECK(again && sameOptions(again.value(), o), again ? "not the same options" : again.error().message);
    }
    checkListen(o.listen);
    return 0;
}
