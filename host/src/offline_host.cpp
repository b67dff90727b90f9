/*
 * Keeps lStatus and the teller application's view of it in step, and gives many other operations a
 * neutral answer: the current status, nothing done or an empty result. The native engine first
 * sets lStatus from its line and then calls the Open, Post and GetStatus here, which announce the
 * state through ShowOnLineState and return it.
 */
#include "offline_host.h"

#include "comm_driver.h"
#include "host_callbacks.h"
#include "record_conversions.h"
#include "settings.h"

#include "platform/ui/menu.h"

namespace marten {

COfflineHost::COfflineHost(const CallbackTable* callbacks) : pCallbacks(callbacks) {}
COfflineHost::~COfflineHost() = default;

void COfflineHost::ShowOnLineState(bool online, const char* itemText) {
    SetOnLineItem(itemText);
    if (pCallbacks) pCallbacks->NotifyOnLine(online);
}

void COfflineHost::SetOnLineItem(const char* itemText) {
    // Kept before the checks below, so OnLineItemText gives the current text even with no
    // callbacks or no menu.
    strOnLineItem = itemText;
    // The item is found by its command in the teller application's sixth
    // menu; a menu that is not there is no error: nothing is shown then.
    if (!pCallbacks) return;
    plat::Menu* bar = plat::Menu::fromHandle(pCallbacks->MainMenu());
    if (plat::Menu* menu = bar ? bar->subMenu(kOnLineMenuPosition) : nullptr) menu->setItemText(kOnLineItem, itemText);
}

void COfflineHost::Close() {
    lStatus = kHostOffLine;
    ShowOnLineState(false, kActivateOnLine);
}

void COfflineHost::NewDay() {}

bool COfflineHost::GetPassword(std::int32_t) { return true; }

void COfflineHost::Inquire(bool, bool) {}

std::int32_t COfflineHost::Open() {
    bManualOffLine = false;
    // A derived engine must set lStatus before it calls this. Whatever is not kHostOk is folded
    // into kHostOffLine: a refused login, -6, leaves here as -2.
    if (lStatus != kHostOk) {
        lStatus = kHostOffLine;
        ShowOnLineState(false, kActivateOnLine);
    } else {
        ShowOnLineState(true, kGoOffLine);
    }
    return lStatus;
}

std::int32_t COfflineHost::Post() {
    // Only the off-line state is announced: a posting that ended with kHostNoCode, 1, returns that
    // and leaves the menu item as it was.
    if (lStatus == kHostOffLine) ShowOnLineState(false, kActivateOnLine);
    return lStatus;
}

std::int32_t COfflineHost::ReadReply(char*, std::int32_t, std::int32_t) { return lStatus; }

std::int32_t COfflineHost::Revive() { return lStatus; }

void COfflineHost::GoOffLine() {}

std::int32_t COfflineHost::SendRequest(const char*, std::int32_t) { return lStatus; }

std::int32_t COfflineHost::GetStatus(std::int16_t) {
    if (lStatus == kHostOffLine) ShowOnLineState(false, kActivateOnLine);
    return lStatus;
}

void COfflineHost::TellerSignOff() {}

// Succeeds whatever lStatus holds, so being off-line does not fail a sign-on here.
std::int32_t COfflineHost::TellerSignOn(std::int32_t) { return kHostOk; }

void COfflineHost::BuildRequestHeader() {}

void COfflineHost::BuildRequest() {}

bool COfflineHost::TranLookup() { return false; }

void COfflineHost::LoadHostDatabase() {}

void COfflineHost::PbUpdate() {}

std::string COfflineHost::GetVersion() { return strVersion; }

std::string COfflineHost::GetType() { return strType; }

std::int32_t COfflineHost::ShowHostMsg(CHostReply*) { return kHostNoCode; }

std::int16_t COfflineHost::GetSimEvent() { return 0; }

void COfflineHost::FormatMessagePage(const CHostReply& reply, char* page, MessagePageSize& size) {
    // The view runs from the text offset to the record's full fixed length, whatever length the
    // reply reports. The marten:: prefix picks the free function, which this member would
    // otherwise hide.
    size = marten::FormatMessagePage(std::string_view(reply.GetData() + CHostReply::kTextOffset,
                                                      static_cast<std::size_t>(CHostReply::kLength - CHostReply::kTextOffset)),
                                     page);
}

void COfflineHost::InitHost() { rec_.Reset(); }

std::unique_ptr<CHostReply> COfflineHost::NewReply() { return nullptr; }

std::unique_ptr<CHostRequest> COfflineHost::NewRequest() { return nullptr; }

std::int32_t COfflineHost::ReadStatus() { return lStatus; }

std::string COfflineHost::FilterAccountNum(std::string text) { return text; }

AccountNumber COfflineHost::FormatAccount(std::string_view text, bool pad) {
    // In simulation mode letters survive: they select the canned replies.
    return AccountNumber(text, pad, SimulationSetting());
}

void COfflineHost::SetCommDescription(std::string text, int overrideKind) {
    // The suffixes add up in this order: a reversal that is also a re-entry, with overrideKind 2,
    // ends in " REV REN SUP ORIDE".
    if (rec_.nReversal) text += " REV";
    if (rec_.nReentry) text += " REN";
    if (overrideKind == 1) text += " TLR ORIDE";
    else if (overrideKind == 2) text += " SUP ORIDE";
    if (pComm) pComm->SetDescription(text);
}

void COfflineHost::RefreshOnLineItem() {
    // The item and the callback can differ: with kHostRejected, -10, the callback hears false
    // while the item still offers to go off-line.
    if (lStatus == kHostOffLine) ShowOnLineState(false, kActivateOnLine);
    else ShowOnLineState(lStatus == kHostOk, kGoOffLine);
}

std::int32_t COfflineHost::InstantInquiry(int) { return lStatus; }

std::int16_t COfflineHost::InquiryAvailable(std::string&) { return 0; }

std::int16_t COfflineHost::FieldLength(std::int16_t index) const {
    // Index 1 gives 16; -1 or 4 gives 0 instead of reading outside the array.
    return index >= 0 && index < 4 ? nFieldLength[index] : 0;
}

}  // namespace marten
