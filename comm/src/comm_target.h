// CCommTarget: the automation object "Plover.CommTarget", the host engine's
// only way to the line.
//
// Each operation member traces its entry and exit and runs the operation on
// the module's one transport, either directly (the caller's notify value is 1,
// HOST_NONOTIFY, and the transport takes direct calls: simulation does not)
// or under the wait screen.
// The legends, the description line and the simulated replies belong to each
// object; the connection belongs to the module.
#pragma once

#include "comm_transport.h"
#include "host_wait_dlg.h"
#include "platform/automation/server_lock.h"

#include "platform/automation/dispatch_table.h"

#include <cstdint>
#include <string>

namespace plover {

class CCommTarget : public plat::DispatchObject<CCommTarget> {
public:
    // The lock keeps the module loaded for as long as the object lives.
    CCommTarget(CCommTransport& transport, CHostWaitDlg& waitScreen, plat::ServerLock lock);

    static const plat::DispatchTable<CCommTarget>& dispatchTable();

    std::int32_t Open(const char* userId, const char* password, std::int16_t* notify, const char* ignored);
    // The message as the client handed it: no more than its own bytes are sent.
    std::int32_t Send(const plat::AutoString& message, std::int16_t length, std::int16_t arg3, std::int16_t arg4,
                      std::int16_t* notify);
    std::int32_t Status(std::int16_t* notify);
    void Close();
    plat::AutoString GetVersion();
    plat::AutoString GetType();
    std::int32_t Read(std::int32_t* buffer, std::int16_t length, std::int16_t arg3, std::int16_t arg4,
                      std::int16_t* notify, plat::AutoString* marker, plat::Bool flag);
    void EnableLogging(std::int16_t mode);
    void AddSimEvent(std::int16_t trigger, const char* text);
    void SetLegend(plat::Bool sendSide, const char* text);
    plat::Bool PressKeys(const char* keys, std::int16_t count, std::int16_t* notify);
    void SetDescription(const char* text);
    void Reset();
    std::int32_t GetReplyLength();
    void SetReentry(plat::Bool on);

private:
    void StartSection();
    bool Direct(const std::int16_t* notify) const;
    support::CTraceLog& Trace() { return m_transport.Trace(); }

    CCommTransport& m_transport;
    CHostWaitDlg& m_waitScreen;
    plat::ServerLock m_lock;
    SimEvents m_simEvents;
    std::string m_strSendLegend;
    std::string m_strReceiveLegend;
    std::string m_strDescription;
};

}  // namespace plover
