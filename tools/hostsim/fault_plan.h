// Turns one reply and the faults of its rule into the steps that put it on
// the wire: write these bytes, pause so long, close the connection.
//
// Pure: the caller (the event loop) carries the steps out in order, and the
// random bytes of "garbage" come from a generator the caller seeds, so a run
// can be repeated. Positions in the faults count reply characters, before
// the Telnet encoding doubles any 255.
//
// Rule for callers: the trailer (line end, IAC GA) is given in its wire form;
// the reply is given as characters and is encoded here when `telnet` is set.
#pragma once

#include "rules.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

inline constexpr Millis kDefaultPause{20};

struct Step {
    enum class Kind { Write, Pause, Close };
    Kind kind = Kind::Write;
    std::string bytes;     // Write
    Millis pause{0};       // Pause

    static Step write(std::string b) { return {Kind::Write, std::move(b), {}}; }
    static Step wait(Millis m) { return {Kind::Pause, {}, m}; }
    static Step close() { return {Kind::Close, {}, {}}; }
    bool operator==(const Step&) const = default;
};

// The rule's faults, with the command line's delay, split and pause where
// the rule sets none.
Faults WithDefaults(const Faults& rule, const Faults& global);

std::vector<Step> PlanReply(std::string_view reply, const Faults& faults, bool telnet, std::string_view trailer);

// `count` random characters and "~E": printable ones other than '~', or with
// `binary` any byte value.
std::string Garbage(std::size_t count, bool binary, std::mt19937& random);

}  // namespace hostsim
