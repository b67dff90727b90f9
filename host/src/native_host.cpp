/*
 * Sets the engine up and supplies what its exchanges share: the request and reply records, the
 * current host-code entry and the line status. The constructor reads the settings and allocates
 * the records; LoadHostDatabase has to follow, since it fills the code map and prepares
 * simulation. An exchange then selects an entry, by lookup or as a special one, and builds its
 * request from it. SendRequest and ReadReply store the driver's result in the status, so a failure
 * keeps both off the line until the status is kHostOk again.
 */
#include "native_host.h"

#include "comm_driver.h"
#include "host/host_code_load.h"
#include "host_message_display.h"
#include "host_reply_layout.h"
#include "host_reply_parser.h"
#include "host_request_layout.h"
#include "settings.h"
#include "simulation_replies.h"
#include "tran_lookup.h"

#include "product_version.h"

#include "platform/ui/message_box.h"
#include "platform/config/profile.h"
#include "support/product_path.h"
#include "support/station_name.h"

#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace marten {

namespace {

bool bankSwitch(const std::string& bankIni, const char* key, int defaultValue) {
    return plat::getProfileInt(bankIni, "Settings", key, defaultValue) != 0;
}

// Failure yields null after the message and construction goes on, so code that uses the request or
// reply records has to test them first.
template <class T>
std::unique_ptr<T> allocateOrReport() {
    try {
        return std::make_unique<T>();
    } catch (const std::bad_alloc&) {
        plat::messageBox({"Out of memory.", "Marten", plat::MessageIcon::Stop});
        return nullptr;
    }
}

}  // namespace

CNativeHost::CNativeHost(CommDriver* comm, const CallbackTable* callbacks, PassbookDriver* passbook)
    : COfflineHost(callbacks), pModulePassbook(passbook) {
    strType = "Native Host";
    // The product's version, as the module's own file carries it, in the
    // host engine's spelling: "Version 2,1,0,5".
    strVersion = "Version ";
    for (const char c : std::string_view(corvid::kProductVersion)) strVersion += c == '.' ? ',' : c;

    const std::string bankIni = support::BankIniPath();
    bSaturdayNoNextDay = bankSwitch(bankIni, "Saturday No Next Day", 0);
    bSundayNoNextDay = bankSwitch(bankIni, "Sunday No Next Day", 0);

    // Blanks fill all 42 bytes with no terminating zero, so the area must be read by its size.
    std::memset(szInquiryArea, ' ', sizeof szInquiryArea);
    inquiryAccount_.fill(' ');

    pComm = comm;
    bstrEndMarker = "~E";

    // The trace file is named after the workstation; a name that would put
    // it elsewhere than the trace directory is not taken.
    strStation = plat::getProfileString(support::ProductPath(true) + "CORVID.INI", "Settings", "Station", "",
                                          support::kMaxStationNameBytes + 1);
    const bool refused = !support::IsPlainFileName(strStation);
    // The exchange empties the station but keeps the name as read for the message. The trace gets
    // its file name before the line is written, so that the line goes to the log under that name.
    const std::string asRead = refused ? std::exchange(strStation, std::string()) : std::string();
    m_trace.SetFileName(strStation);
    if (refused)
        m_trace.LineText(1, support::CTraceLog::kPlain,
                         "Station \"" + support::PrintableName(asRead) +
                             "\" in CORVID.INI is not a plain file name; the trace goes to .log");

    bShowHostAccept = bankSwitch(bankIni, "Show Host Accept", 1);
    nPassbookPageLimit = plat::getProfileInt(bankIni, "Settings", "Passbook Page Limit", kDefaultPassbookPageLimit);
    // Zero or a negative limit falls back to 20, so the limit is at least one page.
    if (nPassbookPageLimit < 1) nPassbookPageLimit = kDefaultPassbookPageLimit;
    bDayTimeProcessorSetting = bankSwitch(bankIni, "Day Time Processor", 0);

    pRequest = allocateOrReport<CHostRequest>();
    pReply = allocateOrReport<CHostReply>();
    pLastResponse = allocateOrReport<CHostReply>();
}

CNativeHost::~CNativeHost() = default;

// A failed lookup overwrites the current entry with null, so no entry of an earlier exchange is
// left for the next build.
bool CNativeHost::TranLookup() {
    pCurrentEntry = LookupCommand(m_hostCodes, FieldText(rec_.szCommandID), m_trace);
    return pCurrentEntry != nullptr;
}

// The values are matched to the struct by position: swapping the two weekend switches would still
// compile.
RequestInputs CNativeHost::Inputs() const {
    return RequestInputs{rec_,          pCurrentEntry,     rec_.lResponseTime, bSaturdayNoNextDay, bSundayNoNextDay,
                         bDayTimeProcessorSetting, bHostFilesUpdated, chOverrideKind};
}

void CNativeHost::ShowCommDescription(const std::optional<CommDescription>& description) {
    if (description) SetCommDescription(description->strDescription, description->nOverrideKind);
}

// Nothing is copied back from the inputs here, so the override kind outlasts a header build,
// unlike BuildRequest. The namespace qualifier is needed because the member hides the free
// function of the same name.
void CNativeHost::BuildRequestHeader() {
    if (pRequest) ShowCommDescription(marten::BuildRequestHeader(*pRequest, Inputs()));
}

void CNativeHost::BuildRequest() {
    if (!pRequest) return;
    RequestInputs in = Inputs();
    const std::optional<CommDescription> description = marten::BuildRequest(*pRequest, in);
    chOverrideKind = in.chOverrideKind;   // an override goes with one request only
    ShowCommDescription(description);
}

void CNativeHost::LoadHostDatabase() {
    pPassbook = pModulePassbook;
    bHostDatabaseReady = true;
    const std::string path = support::HostDbPath();
    const HostCodeLoad load = LoadHostCodes(path, InstallationSetting(), m_hostCodes);
    if (!load.ok()) {
        // What was read before the error stays; the host stays off-line.
        m_trace.LineText(1, support::CTraceLog::kPlain, load.detail);
        // Under the message the help desk knows, the file it is about: the
        // product directory is the workstation's own.
        plat::messageBox({std::string(load.Message()) + "\n\n" + support::PrintableName(path), "Marten",
                          plat::MessageIcon::Stop});
        // The legends and simulation replies below are still set up after a failed load; the
        // cleared flag makes TellerSignOn return before it opens the line.
        bHostDatabaseReady = false;
    }
    if (pComm) {
        pComm->SetLegend(true, kRequestLegend);
        pComm->SetLegend(false, kReplyLegend);
    }
    bSimulation = SimulationSetting();
    if (bSimulation && pComm)
        for (const SimReply& reply : SimulationReplies()) pComm->AddSimEvent(reply.nEvent, reply.strText);
}

// The length is narrowed to 16 bits on its way to the driver, so it must not exceed 32767.
std::int32_t CNativeHost::ReadReply(char* buffer, std::int32_t length, std::int32_t) {
    if (lStatus == kHostOk && !bManualOffLine && pComm) {
        std::int16_t scratch = 0;
        lStatus = pComm->Read(buffer, static_cast<std::int16_t>(length), &scratch, bstrEndMarker, true);
    }
    return lStatus;
}

std::int32_t CNativeHost::SendRequest(const char* text, std::int32_t length) {
    if (lStatus == kHostOk && pComm) {
        std::int16_t scratch = 0;
        lStatus = pComm->Send(text, static_cast<std::int16_t>(length), &scratch);
    }
    return lStatus;
}

// Ownership passes to the caller; unlike in the constructor, running out of memory throws.
std::unique_ptr<CHostReply> CNativeHost::NewReply() { return std::make_unique<CHostReply>(); }

std::unique_ptr<CHostRequest> CNativeHost::NewRequest() { return std::make_unique<CHostRequest>(); }

std::int32_t CNativeHost::GetAccountLength() { return 16; }

void CNativeHost::ParseAccept() {
    if (pReply) (void)marten::ParseAccept(*pReply, rec_);
}

}  // namespace marten
