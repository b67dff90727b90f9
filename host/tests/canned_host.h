// Benchmark fixture piece: an in-process comm transport for the engine's
// benchmarks, and the yardstick they time the engine against.
//
// CannedHost takes every send, keeping the host code of the last (request
// positions 5 to 8), and answers every read at once with one canned reply,
// padded to the reply record. BareExchange is the same two transport calls
// made by hand, as the engine's own work is measured above them;
// TimeAgainstYardstick runs the two in turn.
#pragma once

#include "comm_driver.h"
#include "host_messages.h"

#include "interfaces/comm_members.h"
#include "platform/automation/dispatch.h"
#include "platform/automation/variant.h"

#include "in_turn_bench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

namespace marten::bench {

class CannedHost : public plat::Dispatch {
public:
    explicit CannedHost(std::string replyText) : reply(std::move(replyText)) { reply.resize(CHostReply::kLength, ' '); }

    std::string reply;
    long sends = 0;
    char lastCode[4] = {};

    std::string_view className() const override { return "CannedHost"; }
    std::span<const plat::MemberInfo> members() const override { return {}; }
    plat::Status invoke(plat::DispId id, plat::InvokeKind, std::span<plat::Variant> args, plat::Variant* result,
                        plat::ErrorInfo*) override {
        if (id == comm::kSend) {
            ++sends;
            if (const plat::AutoString* sent = args[0].get<plat::AutoString>()) {
                const std::string text = sent->toAnsi();
                if (text.size() >= 9) std::memcpy(lastCode, text.data() + 5, 4);
            }
        }
        if (id == comm::kRead) {
            char* buffer = static_cast<char*>(args[0].get<plat::Address>()->pointer);
            std::memcpy(buffer, reply.data(), reply.size());
            buffer[reply.size()] = '\0';
        }
        if (result) *result = plat::Variant(std::int32_t{0});
        return plat::Status::Ok;
    }
};

// Sends the request and reads the reply through the driver; false unless
// both calls succeed and the reply is of kind `status`.
inline bool BareExchange(CommDriver& comm, const CHostRequest& request, CHostReply& reply, char status) {
    std::int16_t scratch = 0;
    reply.Clear();
    return comm.Send(request.GetData(), CHostRequest::kLength, &scratch) == 0 &&
           comm.Read(reply.GetData(), CHostReply::kLength, &scratch, "~E", true) == 0 &&
           reply.ReplyStatus() == status;
}

// Each iteration runs `block` calls of `measured` and then `block` calls of
// `yardstick`, in turn (A, B, A, B), timing each block. Either answers
// nullptr, or what went wrong: the benchmark then stops with that error.
// The iteration's time is the measured block's; the counters give both per
// call, in microseconds, and their ratio.
template <class Measured, class Yardstick>
void TimeAgainstYardstick(benchmark::State& state, int block, const std::string& measuredName, Measured measured,
                          Yardstick yardstick) {
    plat::bench::TimeInTurn(state, block, 1, measuredName, "bare_exchange", measured, yardstick);
}

}  // namespace marten::bench
