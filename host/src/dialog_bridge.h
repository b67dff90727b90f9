// The engine as the host's dialogs see it (hostui/host_dialog_engine.h):
// the inquiries, the next-page mark on the engine's request, the transaction
// record's re-entry flag, teller and override ID, and the teller
// application's override verification callback.
#pragma once

#include "hostui/host_dialog_engine.h"
#include "host_messages.h"
#include "hostmsg/shown_reply.h"

namespace marten {

class COfflineHost;
class CallbackTable;

class CEngineDialogBridge : public CHostDialogEngine {
public:
    // request: the engine's request, which Next Page marks; callbacks: the
    // teller application's routines (or none).
    CEngineDialogBridge(COfflineHost& engine, CHostRequest* request, const CallbackTable* callbacks)
        : m_engine(engine), m_pRequest(request), m_pCallbacks(callbacks) {}

    void Inquire(bool bInTransaction, bool bAsk) override;
    void InstantInquiry(bool bResend) override;
    void MarkNextPage() override;
    bool IsReentry() const override;
    char TellerAuthority() const override;
    std::string TellerID() const override;
    void SetOverrideID(std::string_view fourCharacters) override;
    std::optional<std::int32_t> VerifyOverride(const std::string& tellerId, const std::string& password) override;

private:
    COfflineHost& m_engine;
    CHostRequest* m_pRequest;
    const CallbackTable* m_pCallbacks;
};

// The reply as a dialog shows it.
ShownReply ShownReplyOf(const CHostReply& reply);

}  // namespace marten
