// CHostTarget: the automation object "Marten.HostTarget", the teller
// application's only way into the host interface.
//
// It owns no logic: each member forwards to the one host engine, writes one
// field of the engine's transaction record after a fixed conversion, or reads
// one back. Every instance shares the module's engine, so all clients share
// one record and one host session. Each instance holds a lock token from the
// module's server side for its life, so the module stays loaded under it.
#pragma once

#include "host_callbacks.h"
#include "offline_host.h"
#include "platform/automation/server_lock.h"

#include "platform/automation/dispatch_table.h"

#include <cstdint>

namespace marten {

// Passing itself to DispatchObject gives the base the concrete type, whose dispatchTable() lists
// member functions of this class. Declaring a method here does not expose it: clients call by
// DISPID, so a new method also needs an entry in the contract and a line at the end of the table.
class CHostTarget : public plat::DispatchObject<CHostTarget> {
public:
    // The engine, the callback table and the driver are held by address and not owned, so they
    // must outlive the object. The lock comes by value, as this instance's own token.
    CHostTarget(COfflineHost& host, CallbackTable& callbacks, CommDriver& comm, plat::ServerLock lock);

    // Static, because the table describes the class and not one object; the instances share it.
    static const plat::DispatchTable<CHostTarget>& dispatchTable();

    // Properties.
    std::int16_t GetVerbosity() { return 0; }
    // Drops the value, so Verbosity reads 0 even after a client writes 3. The setter must still
    // exist, because the table pairs a Get and a Set for a property.
    void SetVerbosity(std::int16_t) {}
    plat::Bool GetDiagnosticMode() { return plat::Bool::of(true); }
    // Writing false changes nothing: the next read still gives true.
    void SetDiagnosticMode(plat::Bool) {}

    // Actions, forwarded to the engine.
    void Close();
    void NewDay();
    plat::Bool GetPassword(std::int32_t which);
    // Parameter types are part of the contract, so an argument cannot be dropped here alone; the
    // table would no longer build.
    void Inquire(std::int32_t unused, plat::Bool inTransaction);
    std::int32_t Open();
    plat::Bool Options() { return plat::Bool::of(true); }
    void PbUpdate(std::int32_t all);
    // Does nothing, yet keeps DISPID 10 occupied. Without it the table's line for it would not
    // compile.
    void PostStart() {}
    std::int32_t Revive();
    std::int32_t GetStatus(std::int16_t which);
    std::int32_t TellerSignOn(std::int32_t which);
    void TellerSignOff(std::int32_t unused);
    std::int32_t Post(std::int32_t unused);
    plat::AutoString GetType();
    plat::AutoString GetVersion();
    plat::Bool BuildHostMenus(std::int32_t* menu);
    plat::Bool OnTransaction(std::int16_t command, std::int32_t* menu);
    void InitHost();
    std::int32_t InstantInquiry();
    std::int16_t InquiryAvailable();

    // Getters.
    plat::Currency GetBalance();
    plat::AutoString GetCustomerName();
    plat::AutoString GetOverrideID();
    plat::Bool IsBalancePrinted();
    // Not the read half of a property: SetTime takes a Date while this answers a 32-bit number, so
    // the two stand in the table as separate methods, DISPIDs 47 and 67.
    std::int32_t GetTime();
    plat::Bool IsReentry();
    plat::Bool IsReversal();
    plat::Variant GetLastMessage();
    std::int32_t ShowHostMsg(const char* replyText);
    std::int16_t GetFieldLength(std::int16_t index);
    plat::AutoString GetCommType();
    plat::AutoString GetCommVersion();
    plat::AutoString GetTaxID();
    // Answers 0 whatever the last exchange returned; it reads neither the engine nor the record.
    std::int32_t GetLastStatus() { return 0; }
    plat::AutoString FilterAccountNum(plat::AutoString* text);
    plat::AutoString GetLastAccount();
    void SetCallback(std::int32_t* routine, std::int16_t index);

    // Flag setters.
    void SetBookType(plat::Bool v);
    void SetNewAccount(plat::Bool v);
    void SetNewDay(plat::Bool v);
    void SetReentry(plat::Bool v);
    void SetReversal(plat::Bool v);
    void SetTraining(plat::Bool v);
    void SetNoBook(plat::Bool v);
    void SetDayTimeProcessor(plat::Bool v);
    void SetAllToHost(plat::Bool v);
    void SetRevOfOride(plat::Bool v);
    void SetPenalty(plat::Bool v);
    void SetSatPoster(plat::Bool v);
    void SetSunPoster(plat::Bool v);

    // Amount setters (conversion A).
    void SetCashInAmt(plat::Currency v);
    void SetBondAmt(plat::Currency v);
    void SetBondInterest(plat::Currency v);
    void SetCashOutAmt(plat::Currency v);
    void SetCurrentCashAmt(plat::Currency v);
    void SetHoldAmt(plat::Currency v);
    void SetOnUsIn(plat::Currency v);
    void SetOtherIn(plat::Currency v);
    void SetPbBalance(plat::Currency v);
    void SetStashAmt(plat::Currency v);
    void SetStopAmt(plat::Currency v);
    void SetTranAmt(plat::Currency v);
    void SetFeeAmt(plat::Currency v);
    void SetChecksInAmt(plat::Currency v);
    void SetCCDraftsAmt(plat::Currency v);
    void SetMrchPodAmt(plat::Currency v);
    void SetFdStampAmt(plat::Currency v);

    // Date and time setters.
    void SetDate(plat::Date v);
    void SetEffDate(plat::Date v);
    void SetExpDate(plat::Date v);
    void SetOrigDate(plat::Date v);
    void SetTime(plat::Date v);
    void SetPBLastBookDate(plat::Date v);

    // Number setters.
    void SetCommandID(std::int16_t v);
    void SetTransFlags(std::int32_t v);
    void SetSplitCode(std::int16_t v);

    // Text setters.
    void SetUserID(const plat::AutoString*) {}
    void SetBankID(const plat::AutoString*) {}
    void SetBranchID(const plat::AutoString* text);
    void SetCheckNum1(const plat::AutoString* text);
    void SetCheckNum2(const plat::AutoString* text);
    void SetHoldDays(const plat::AutoString* text);
    void SetJnlSequence(const plat::AutoString* text);
    void SetPassword(const plat::AutoString* text);
    void SetReason(const plat::AutoString* text);
    void SetRefNum(const plat::AutoString* text);
    void SetRevSequence(const plat::AutoString* text);
    void SetStationID(const plat::AutoString* text);
    void SetTellerAuthority(const plat::AutoString* text);
    void SetTellerID(const plat::AutoString* text);
    void SetTfrToType(const plat::AutoString* text);
    void SetAccount(const plat::AutoString* text);
    // Takes a plain character pointer where the setters around it take an AutoString pointer. The
    // type is the contract's, so making it uniform would fail the table's check.
    void SetGLDescription(const char* text);
    void SetTransferAccount(const plat::AutoString* text);
    void SetHoldSeqNo(const plat::AutoString* text);
    void SetHostLogin(const char* id, const char* password);
    void SetPBType(const plat::AutoString* text);
    void SetIRACode(const plat::AutoString* text);
    void SetOrigHostResponse(const plat::AutoString* text);
    void SetLastAccount(const plat::AutoString* text);
    void SetTellerFirstName(const plat::AutoString* text);
    void SetTellerLastName(const plat::AutoString* text);

private:
    // Asks the engine for its record at each call and keeps no copy. The result is a reference, so
    // a write through it lands in the shared record and is what the next client reads.
    TranRecord& rec() { return m_pHost->Record(); }

    // rec() dereferences this directly, so it must point at a live engine for the whole life of
    // the object.
    COfflineHost* m_pHost;
    CallbackTable& m_callbacks;
    CommDriver& m_comm;
    // A member, so that destroying the object destroys the token with it and no separate release
    // call is needed.
    plat::ServerLock m_lock;
};

// "Marten.HostTarget" and its fixed class identifier.
inline constexpr const char* kHostTargetProgId = "Marten.HostTarget";
// Clients may hold this identifier instead of the name, so a new value would cut them off even
// with the name unchanged.
inline constexpr const char* kHostTargetClassId = "{5E0B7C31-8A2D-4F6E-9B13-7D4C2A9E1F60}";

}  // namespace marten
