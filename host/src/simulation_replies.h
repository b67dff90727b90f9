// The canned replies of the simulation mode: what the comm transport answers
// in place of a host, one per simulation event.
//
// The engine registers them with the comm transport's AddSimEvent at
// start-up, in the order given, when the Simulation setting is on; before
// each read it names the event it wants (simulation_events.h). Each text is a whole reply in the host's layout, ending with "~E".
// The customers, accounts and amounts on the screens are made up.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace marten {

struct SimReply {
    std::int16_t nEvent;
    std::string_view strText;
};

// The 17 replies in their order of registration: events 1, 11, 14, 15, 16,
// 4, 5, 3, 6, 7, 8, 9, 10, 17, 13, 22, 23. The texts live as long as the
// process.
std::span<const SimReply> SimulationReplies();

}  // namespace marten
