// The host engine's interface and its off-line base.
//
// COfflineHost declares every host operation as a virtual function, in the
// order of the engine's operation table, and implements each one for a host
// that is never reachable ("Off-Line Version"). CNativeHost derives from it
// for the bank's native host. Callers reach the operations only through this
// class, never by naming the derived one, so a replacement engine that keeps
// the table keeps every caller working. The module holds one engine (see
// host_module_root.h); every CHostTarget points at it. Single user-interface
// thread.
#pragma once

#include "host_messages.h"
#include "hostmsg/message_page.h"
#include "record_conversions.h"
#include "tran_record.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace marten {

class CallbackTable;
class CommDriver;

// Host status codes (lStatus and the results of the action operations).
enum HostStatus : std::int32_t {
    kHostOk = 0,                      // on-line, accepted, nothing to do
    kHostNoCode = 1,                  // no host code, an invalid reply, a refused sign-on
    kHostOffLine = -2,
    kHostLoginRefused = -6,
    kHostRejected = -10,
    kHostTellerOverrideCancelled = -11,
    kHostSupervisorOverrideCancelled = -12,
    kHostModify = -13,
};

// The teller application's on-line menu item: its command, the menu-bar
// position of the menu that holds it, and its two texts.
inline constexpr int kOnLineItem = 1441;
inline constexpr int kOnLineMenuPosition = 5;
inline constexpr const char* kActivateOnLine = "Activate &On-Line";
inline constexpr const char* kGoOffLine = "&X Off-Line";

// The engine's fixed menu commands (the teller application's command
// identifiers) and the logging item's text.
inline constexpr int kHostLoggingItem = 1458;
inline constexpr int kTraceNextPostingItem = 1459;
inline constexpr int kPrintHostErrorLogItem = 1460;
inline constexpr const char* kHostLoggingText = "&Logging";
// A menu command's identifier is the engine's command plus this.
inline constexpr int kMenuCommandBase = 1024;


class COfflineHost {
public:
    // callbacks: the teller application's routines, told of on-line changes
    // (none: nobody is told).
    explicit COfflineHost(const CallbackTable* callbacks);
    virtual ~COfflineHost();
    COfflineHost(const COfflineHost&) = delete;
    COfflineHost& operator=(const COfflineHost&) = delete;

    virtual void Close();
    virtual void NewDay();
    virtual bool GetPassword(std::int32_t which);
    virtual void Inquire(bool bInTransaction, bool bAsk);
    virtual std::int32_t Open();
    virtual std::int32_t Post();
    virtual std::int32_t ReadReply(char* buffer, std::int32_t length, std::int32_t unused);
    virtual std::int32_t Revive();
    virtual void GoOffLine();
    virtual std::int32_t SendRequest(const char* text, std::int32_t length);
    virtual std::int32_t GetStatus(std::int16_t which);
    virtual void TellerSignOff();
    virtual std::int32_t TellerSignOn(std::int32_t which);
    virtual void BuildRequestHeader();
    virtual void BuildRequest();
    virtual bool TranLookup();
    virtual void LoadHostDatabase();
    virtual void PbUpdate();
    virtual std::string GetVersion();
    virtual std::string GetType();
    virtual std::int32_t ShowHostMsg(CHostReply* reply);
    virtual bool BuildHostMenus(std::int32_t* menu);
    virtual bool OnTransaction(std::int16_t command, std::int32_t* menu);
    virtual std::int16_t GetSimEvent();
    virtual void FormatMessagePage(const CHostReply& reply, char* page, MessagePageSize& size);
    virtual void InitHost();
    virtual std::unique_ptr<CHostReply> NewReply();
    virtual std::unique_ptr<CHostRequest> NewRequest();
    virtual std::int32_t ReadStatus();
    virtual std::string FilterAccountNum(std::string text);
    virtual AccountNumber FormatAccount(std::string_view text, bool pad);
    virtual void SetCommDescription(std::string text, int overrideKind);
    virtual void RefreshOnLineItem();
    virtual std::int32_t InstantInquiry(int kind);
    virtual std::int16_t InquiryAvailable(std::string& text);

    TranRecord& Record() { return rec_; }
    const TranRecord& Record() const { return rec_; }
    std::int32_t LastStatus() const { return lStatus; }
    CHostReply* LastResponse() { return pLastResponse.get(); }
    void SetOrigHostResponse(std::string text) { strOrigHostResponse = std::move(text); }
    std::int16_t FieldLength(std::int16_t index) const;

    // The text the teller application's on-line menu entry shows now.
    const std::string& OnLineItemText() const { return strOnLineItem; }

    // The host logging level: 0 off, 2 on (the logging menu item).
    std::int32_t HostLogLevel() const { return lLogLevel; }

protected:
    // The menu commands the base handles (host_menu_commands.cpp).
    void ToggleOnLine();
    void ToggleHostLogging(const std::int32_t* menu);
    void PrintHostErrorLog();
    // Sets the logging item of the remembered menu object's host menu from
    // the logging level.
    void ShowHostLoggingItem();

    // Tells the teller application whether the host is on-line (its on-line
    // state callback) and sets the on-line menu entry's text.
    void ShowOnLineState(bool online, const char* itemText);
    // Sets the on-line menu entry's text alone.
    void SetOnLineItem(const char* itemText);

    const CallbackTable* pCallbacks;
    TranRecord rec_;
    std::string strType = "Off-Line Version";
    std::string strVersion;
    std::string bstrEndMarker;
    CommDriver* pComm = nullptr;
    std::int32_t lStatus = kHostOk;
    bool bManualOffLine = false;
    std::string strOrigHostResponse;
    std::int16_t nFieldLength[4] = {12, 16, 10, 9};
    std::unique_ptr<CHostRequest> pRequest;
    std::unique_ptr<CHostReply> pReply;
    std::unique_ptr<CHostReply> pLastResponse;
    std::string strOnLineItem = kActivateOnLine;
    std::int32_t lLogLevel = 0;
    bool bLogNextTran = false;
    // The teller application's menu object as last given (menu_object.h).
    const std::int32_t* pMenuObject = nullptr;
};

}  // namespace marten
