/*
 * Lays out a reply as wire bytes first and cuts them into timed writes afterwards. PlanReply
 * places the inserted bytes, the early end and the trailer while it still counts reply characters;
 * split sizes then count wire bytes, so a write may end between the two bytes of a doubled 255.
 */
#include "fault_plan.h"

#include "telnet_server.h"

#include <algorithm>

namespace hostsim {

// A rule's own zero delay counts as set, so it overrides the global delay.
Faults WithDefaults(const Faults& rule, const Faults& global) {
    Faults f = rule;
    if (!f.delay) f.delay = global.delay;
    if (!f.split) f.split = global.split;
    if (!f.pause) f.pause = global.pause;
    return f;
}

std::vector<Step> PlanReply(std::string_view reply, const Faults& faults, bool telnet, std::string_view trailer) {
    if (faults.silence) return {};
    std::string wire;
    std::vector<std::size_t> forced;   // where a new segment must start
    auto inject = [&](const IacInsert& insert) {
        if (!insert.split) {
            wire += insert.bytes;
            return;
        }
        wire += insert.bytes.substr(0, 1);
        forced.push_back(wire.size());
        wire += insert.bytes.substr(1);
    };
    auto injectAt = [&](std::size_t at) {
        // An offset past the end goes out after the last character: with reply ABC, offset 9 acts
        // as 3.
        for (const IacInsert& insert : faults.iac)
            if (insert.offset == at || (at == reply.size() && insert.offset && *insert.offset > at)) inject(insert);
    };

    bool cut = false;
    for (std::size_t at = 0;; ++at) {
        injectAt(at);
        if (at == reply.size()) break;
        // Inserts at the cut position have been added already. With ABCDE, closeAfter 2 sends AB
        // and no trailer; closeAfter 5 or more sends the reply and trailer in full, then closes.
        if (faults.closeAfter && at == *faults.closeAfter) {
            cut = true;
            break;
        }
        std::string_view ch = reply.substr(at, 1);
        wire += telnet ? TelnetServer::EncodeData(ch) : std::string(ch);
    }
    if (!cut) {
        for (const IacInsert& insert : faults.iac)
            if (!insert.offset) inject(insert);
        wire += trailer;
    }

    std::vector<Step> steps;
    if (faults.delay && faults.delay->count() > 0) steps.push_back(Step::wait(*faults.delay));
    Millis pause = faults.pause.value_or(kDefaultPause);
    std::size_t size = faults.split.value_or(wire.size());
    std::sort(forced.begin(), forced.end());
    auto nextForced = forced.begin();
    for (std::size_t start = 0; start < wire.size();) {
        while (nextForced != forced.end() && *nextForced <= start) ++nextForced;
        // With 10 wire bytes, split 4 and a forced start at 6, the writes cover bytes 0-3, 4-5 and
        // 6-9. The minimum of 1 keeps the loop moving at split 0.
        std::size_t end = std::min(wire.size(), start + std::max<std::size_t>(size, 1));
        if (nextForced != forced.end()) end = std::min(end, *nextForced);
        if (start > 0) steps.push_back(Step::wait(pause));
        steps.push_back(Step::write(wire.substr(start, end - start)));
        start = end;
    }
    if (cut || faults.closeAfter) steps.push_back(Step::close());
    return steps;
}

std::string Garbage(std::size_t count, bool binary, std::mt19937& random) {
    std::string out;
    out.reserve(count + 2);
    std::uniform_int_distribution<int> byte(0, 255), printable(' ', '}');   // '~' is 0x7E, just past '}'
    for (std::size_t i = 0; i < count; ++i) out += static_cast<char>(binary ? byte(random) : printable(random));
    return out + "~E";
}

}  // namespace hostsim
