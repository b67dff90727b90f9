// Which canned reply the simulated host gives next.
//
// In simulation mode the comm transport answers each read with one of the
// canned replies registered at start-up (simulation_replies.h); the engine
// names the one it wants before the read. The choice is made here and only
// here, from the transaction record and how far the exchange has gone: the
// first reply of a posting from the account's prefix, the pages of a
// passbook and the accept that closes them, the accept after an override;
// an inquiry names its own (inquiry_types.h), kept by the engine from one
// read to the next.
// The comm transport is a module of its own whose Read takes nothing but the
// reply buffer, so the event travels in the buffer's first two bytes, which
// the transport reads before it writes the reply over them. Pure functions.
#pragma once

#include "host_messages.h"
#include "tran_record.h"

#include <cstdint>
#include <optional>

namespace marten {

// The exchanges the engine holds with the host.
enum class ExchangeKind { Posting, SignOn, SignOff, PassbookUpdate, Inquiry };

// Where an exchange stands when it reads: its first reply, or the reply after
// a passbook page with more to come, after the last page, or after an
// override was sent.
enum class ExchangeStage { First, AfterPage, AfterLastPage, AfterOverride };

struct ExchangeSoFar {
    ExchangeKind kind = ExchangeKind::Posting;
    ExchangeStage stage = ExchangeStage::First;
    std::int16_t nInquiryEvent = 0;   // an inquiry's: the event it names
};

// The event of a posting's first reply: the account, leading zeros dropped,
// chooses it by its first two characters; 0 for an account of zeros.
std::int16_t FirstPostingEvent(const TranRecord& rec);

// The event the next read is to answer; nothing when the exchange names none
// (the sign-off's read takes whatever the transport has).
std::optional<std::int16_t> SimulationEvent(const TranRecord& rec, ExchangeSoFar soFar);

// The event an inquiry's read names, from the engine's: a history's first
// page (10) leaves 17 behind, so that its following pages ask for those.
std::int16_t TakeInquiryEvent(std::int16_t& event);

// Writes the event where the simulated transport looks for it.
void PutSimulationEvent(CHostReply& reply, std::int16_t event);

}  // namespace marten
