/*
 * Forwards what a dialog asks to the engine, its transaction record, the request or the callback
 * table, and keeps only the pointers to them. The engine is required; the request and the table
 * may be null, and are tested at each use.
 */
#include "dialog_bridge.h"

#include "host_callbacks.h"
#include "offline_host.h"

#include <algorithm>
#include <cstring>

namespace marten {

void CEngineDialogBridge::Inquire(bool bInTransaction, bool bAsk) { m_engine.Inquire(bInTransaction, bAsk); }

void CEngineDialogBridge::InstantInquiry(bool bResend) { (void)m_engine.InstantInquiry(bResend ? 1 : 0); }

void CEngineDialogBridge::MarkNextPage() {
    if (m_pRequest) m_pRequest->MarkNextPage();
}

bool CEngineDialogBridge::IsReentry() const { return m_engine.Record().nReentry != 0; }

char CEngineDialogBridge::TellerAuthority() const { return m_engine.Record().chTellerAuthority; }

std::string CEngineDialogBridge::TellerID() const { return std::string(m_engine.Record().szTellerID, 4); }

void CEngineDialogBridge::SetOverrideID(std::string_view fourCharacters) {
    char* id = m_engine.Record().szOverrideID;
    // Text past the fourth character is dropped, so "12345" stores 1234. No terminating zero is
    // written.
    const std::size_t n = std::min<std::size_t>(fourCharacters.size(), 4);
    std::memcpy(id, fourCharacters.data(), n);
}

std::optional<std::int32_t> CEngineDialogBridge::VerifyOverride(const std::string& tellerId,
                                                                const std::string& password) {
    void* routine = m_pCallbacks ? m_pCallbacks->Get(CallbackTable::kOverrideVerify) : nullptr;
    // An empty optional means there was no routine to ask, which keeps it apart from any number a
    // routine returns, 0 included.
    if (!routine) return std::nullopt;
    using VerifyFn = std::int32_t (*)(const char* tellerId, const char* password);
    // The table gives an untyped address, so nothing checks that the routine really has this
    // signature.
    return reinterpret_cast<VerifyFn>(routine)(tellerId.c_str(), password.c_str());
}

ShownReply ShownReplyOf(const CHostReply& reply) {
    const char* data = reply.GetData();
    return ShownReply{data[0], data[18] == 'L',
                      std::string_view(data + CHostReply::kTextOffset,
                                       static_cast<std::size_t>(CHostReply::kLength - CHostReply::kTextOffset))};
}

}  // namespace marten
