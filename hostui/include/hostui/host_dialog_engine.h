// What the host's dialogs (the message page, the rejection and the override
// dialogs) ask of the host engine; the reply they show is
// hostmsg/shown_reply.h.
//
// The dialogs never reach the host or the transaction record themselves:
// every action goes through this interface, which Marten's engine
// implements. Single user-interface thread.
#pragma once

#include "hostmsg/shown_reply.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marten {

class CHostDialogEngine {
public:
    virtual ~CHostDialogEngine() = default;

    // The inquiries (their dialogs run above the calling dialog).
    virtual void Inquire(bool bInTransaction, bool bAsk) = 0;
    virtual void InstantInquiry(bool bResend) = 0;
    // "0099" into the engine's request: the host is asked for the next page.
    virtual void MarkNextPage() = 0;

    // The transaction record: nReentry, chTellerAuthority, szTellerID (its
    // four characters), and szOverrideID (its four characters are written).
    virtual bool IsReentry() const = 0;
    virtual char TellerAuthority() const = 0;
    virtual std::string TellerID() const = 0;
    virtual void SetOverrideID(std::string_view fourCharacters) = 0;

    // The teller application's override verification callback, given the
    // teller ID as four digits and the password: the teller's authority
    // level, or -1 or -2 when the pair is not accepted; nothing when the
    // teller application registered no callback.
    virtual std::optional<std::int32_t> VerifyOverride(const std::string& tellerId, const std::string& password) = 0;
};

}  // namespace marten
