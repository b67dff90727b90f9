// The engine for the bank's native host.
//
// CNativeHost implements the operations of the off-line base for the native
// host protocol and appends two of its own (GetAccountLength, ParseAccept).
// The module holds exactly one (host_module_root.h); it reads its settings
// when it is constructed, which happens when the module loads.
#pragma once

#include "host/host_code_map.h"
#include "hostui/host_dialog_engine.h"
#include "hostui/loan_inquiry_dlg.h"
#include "host_request_builder.h"
#include "inquiry_exchange.h"
#include "inquiry_request.h"
#include "offline_host.h"
#include "posting_exchange.h"

#include "support/trace_log.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace marten {

class PassbookDriver;
struct HostLoginData;

class CNativeHost : public COfflineHost {
public:
    static constexpr std::int32_t kDefaultPassbookPageLimit = 20;

    // comm: the module's comm transport driver (may be unbound, or none);
    // callbacks: the teller application's routines (or none).
    CNativeHost(CommDriver* comm, const CallbackTable* callbacks, PassbookDriver* passbook = nullptr);
    ~CNativeHost() override;

    void Close() override;
    std::int32_t Open() override;
    std::int32_t Post() override;
    bool TranLookup() override;
    std::int32_t ReadReply(char* buffer, std::int32_t length, std::int32_t unused) override;
    std::int32_t SendRequest(const char* text, std::int32_t length) override;
    std::int32_t GetStatus(std::int16_t which) override;
    void GoOffLine() override;
    std::int32_t Revive() override;
    void TellerSignOff() override;
    std::int32_t TellerSignOn(std::int32_t which) override;
    void BuildRequestHeader() override;
    void BuildRequest() override;
    void LoadHostDatabase() override;
    void PbUpdate() override;
    std::int32_t ShowHostMsg(CHostReply* reply) override;
    std::int16_t GetSimEvent() override;
    std::unique_ptr<CHostReply> NewReply() override;
    std::unique_ptr<CHostRequest> NewRequest() override;
    bool OnTransaction(std::int16_t command, std::int32_t* menu) override;
    std::int32_t InstantInquiry(int resend) override;
    void Inquire(bool bInTransaction, bool bAsk) override;
    std::int16_t InquiryAvailable(std::string& text) override;

    // The instant inquiry with its answer shown by the teller given: the
    // engine's own dialogs (InstantInquiry), or a benchmark's stand-in.
    std::int32_t InstantInquiryWith(InquiryTeller& teller, bool resend);
    // The full inquiry with its dialogs the teller's given.
    void InquireWith(InquiryTeller& teller, bool bInTransaction, bool bAsk);

    virtual std::int32_t GetAccountLength();
    virtual void ParseAccept();

    // Settings read at construction.
    bool ShowHostAccept() const { return bShowHostAccept; }
    bool DayTimeProcessorSetting() const { return bDayTimeProcessorSetting; }
    bool SaturdayNoNextDay() const { return bSaturdayNoNextDay; }
    bool SundayNoNextDay() const { return bSundayNoNextDay; }
    const std::string& Station() const { return strStation; }
    support::CTraceLog& Trace() { return m_trace; }
    bool HostDatabaseReady() const { return bHostDatabaseReady; }
    const CHostCodeMap& HostCodes() const { return m_hostCodes; }
    const CHostRequest* Request() const { return pRequest.get(); }
    // The engine command of the last menu command (its identifier minus
    // 1024), whatever it was: an inquiry from the menu asks this type.
    std::int16_t LastInquiryType() const { return nLastInquiryType; }

private:
    // The line and the teller of the engine's exchanges reach its state.
    friend class CNativeLine;
    friend class CNativeTeller;

    // The menu's inquiry and hold commands (native_menu_commands.cpp).
    bool RunInquiryCommand(std::int16_t type, std::int16_t command, std::int32_t* menu);
    bool RunHoldCommand(std::int16_t type, bool place, std::int16_t command, std::int32_t* menu);
    // The session (native_session.cpp).
    std::int32_t OpenTelnet(HostLoginData& login);
    std::int32_t LogIn(const HostLoginData& login);
    void AskWhetherHostFilesAreUpdated();
    // What a posting works on, and its rules (native_posting.cpp).
    PostingRecords ExchangeRecords();
    PostingRules ExchangeRules() const;
    // One book's print (native_passbook_print.cpp): the pages a posting or an
    // update brings, printed from the balance the teller application set.
    struct PassbookPrint {
        int nPages = 0;          // the pages taken so far
        bool bStopped = false;   // a line did not read: nothing after it is printed
    };
    void StartPassbookPrint(PassbookPrint& print);
    void PrintPassbookPage(const CHostReply& reply, PassbookPrint& print);
    void ReportPassbookPageLimit();
    void ReportUnreadablePassbookLine(int page, int line, std::span<const char> text);
    // The request builders' inputs and the description they give (native_host.cpp).
    void ShowCommDescription(const std::optional<CommDescription>& description);
    RequestInputs Inputs() const;
    // The dialogs of an exchange (native_dialogs.cpp).
    RejectionAnswer AskAboutRejection(const CHostReply& reply, bool overrideAllowed);
    RejectionAnswer RunRejection(CHostDialogEngine& bridge, const CHostReply& reply, bool overrideAllowed,
                                 bool modifyAllowed, bool informationOnly);
    void ShowAccept(const CHostReply& reply);
    void TracePassbookPage(const CHostReply& reply);
    void DumpInvalidReply(const CHostReply& reply);
    // The inquiries (native_inquiries.cpp).
    InquiryRecords InquiryRecordsOf();
    void ShowInquiryReply(const CHostReply& reply, const InquiryShown& shown);
    std::string TraceDirectoryFile(const char* name) const;

    bool bShowHostAccept = true;
    bool bHostDatabaseReady = false;
    bool bDayTimeProcessorSetting = false;
    bool bHostFilesUpdated = false;
    bool bSaturdayNoNextDay = false;
    bool bSundayNoNextDay = false;
    std::int32_t lInquiryKind = 0;
    // The account (or name) the last full inquiry asked about; its next page
    // is shown under it.
    InquiryAccount inquiryAccount_{};
    // The loan inquiry's dialog keeps the account of its last use for the
    // engine's lifetime; made when first needed.
    std::unique_ptr<CLoanInquiryDlg> m_loanInquiry;
    std::int16_t nLastInquiryType = 0;
    char szInquiryArea[42];
    bool bSimulation = false;
    // The canned reply an inquiry's next read asks the simulated host for;
    // set by inquiries in simulation mode only.
    std::int16_t nSimEvent = 0;
    // Set once the comm transport answered an open with a code the engine
    // does not know; no login is tried again while the module is loaded.
    bool bLoginSetupFailed = false;
    char szPassbookLine[22] = {};
    bool bLineNegative = false;
    plat::Currency curPassbookBalance{};
    // The most pages one posting or passbook update prints ("Passbook Page
    // Limit"): a host that answers every next-page request with another page
    // would otherwise hold the teller for ever.
    std::int32_t nPassbookPageLimit = kDefaultPassbookPageLimit;
    // The translation map with the six special entries (sign-on, sign-off,
    // shut-down, next page and the two passbook updates), filled at start-up.
    CHostCodeMap m_hostCodes;
    const CHostCodeEntry* pCurrentEntry = nullptr;   // the entry of the exchange being built
    // The override kind of the next request ('N', 'T' or 'S'): one engine per
    // module, so one value per process.
    char chOverrideKind = 'N';
    std::string strStation;
    PassbookDriver* pModulePassbook = nullptr;   // the module's; the engine takes it when it loads
    PassbookDriver* pPassbook = nullptr;
    support::CTraceLog m_trace;
};

}  // namespace marten
