#include "host_target.h"

#include "host_app.h"
#include "host_callbacks.h"
#include "record_conversions.h"

#include "platform/message_box.h"
#include "platform/regional.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace marten {

namespace {

// The record's single-byte text of an automation string, up to its first NUL
// as the record's C strings would be.
std::string ansi(const plat::AutoString* text) {
    if (!text) return {};
    std::string s = text->toAnsi();
    s.resize(strnlen(s.c_str(), s.size()));
    return s;
}

std::int16_t low16(plat::Bool v) { return static_cast<std::int16_t>(v.value); }
char oneOrZero(plat::Bool v) { return v.value != 0 ? 1 : 0; }

template <std::size_t W>
plat::AutoString fieldString(const char (&field)[W]) {
    return plat::AutoString::fromAnsi(FieldText(field));
}

// Conversion A: amounts are formatted in the system's default locale.
void amount(char (&field)[13], plat::Currency v) {
    FormatAmountField(field, v, plat::systemRegionalSettings());
}

}  // namespace

CHostTarget::CHostTarget() : m_pHost(&TheHost()) { HostServer().lock(); }
CHostTarget::~CHostTarget() { HostServer().unlock(); }

// --- Actions ---------------------------------------------------------------

void CHostTarget::Close() { m_pHost->Close(); }
void CHostTarget::NewDay() { m_pHost->NewDay(); }
plat::Bool CHostTarget::GetPassword(std::int32_t which) { return plat::Bool::of(m_pHost->GetPassword(which)); }

void CHostTarget::Inquire(std::int32_t, plat::Bool inTransaction) {
    m_pHost->Inquire(inTransaction.value != 0, true);
}

std::int32_t CHostTarget::Open() {
    // The one member that catches: whatever goes wrong while opening, the
    // teller hears of it and the host counts as off-line.
    try {
        return m_pHost->Open();
    } catch (const std::exception& e) {
        plat::messageBox({e.what(), "Marten", plat::MessageIcon::Stop});
    } catch (...) {
        plat::messageBox({"An unknown error occurred while opening the host session.", "Marten",
                          plat::MessageIcon::Stop});
    }
    return kHostOffLine;
}

void CHostTarget::PbUpdate(std::int32_t all) {
    rec().nPbUpdateAll = all == -1 ? 1 : 0;
    m_pHost->PbUpdate();
}

std::int32_t CHostTarget::Revive() { return m_pHost->Revive(); }
std::int32_t CHostTarget::GetStatus(std::int16_t which) { return m_pHost->GetStatus(which); }
std::int32_t CHostTarget::TellerSignOn(std::int32_t which) { return m_pHost->TellerSignOn(which); }
void CHostTarget::TellerSignOff(std::int32_t) { m_pHost->TellerSignOff(); }
std::int32_t CHostTarget::Post(std::int32_t) { return m_pHost->Post(); }
plat::AutoString CHostTarget::GetType() { return plat::AutoString::fromAnsi(m_pHost->GetType()); }
plat::AutoString CHostTarget::GetVersion() { return plat::AutoString::fromAnsi(m_pHost->GetVersion()); }
plat::Bool CHostTarget::BuildHostMenus(std::int32_t* menu) { return plat::Bool::of(m_pHost->BuildHostMenus(menu)); }

plat::Bool CHostTarget::OnTransaction(std::int16_t command, std::int32_t* menu) {
    return plat::Bool::of(m_pHost->OnTransaction(command, menu));
}

void CHostTarget::InitHost() { m_pHost->InitHost(); }
std::int32_t CHostTarget::InstantInquiry() { return m_pHost->InstantInquiry(0); }

std::int16_t CHostTarget::InquiryAvailable() {
    std::string scratch;
    return static_cast<std::int16_t>(m_pHost->InquiryAvailable(scratch));
}

// --- Getters ---------------------------------------------------------------

plat::Currency CHostTarget::GetBalance() {
    std::string text(FieldText(rec().szBalance));
    if (rec().chBalanceSign == '-') text.insert(0, "-");
    // The host writes its balance as "dddddddd.dd" whatever the workstation's
    // locale; read that form first, so a locale that groups with '.' does not
    // turn 1234.56 into 123456.
    if (auto v = plat::Currency::parseInvariant(text)) return *v;
    if (auto v = plat::parseCurrency(text, plat::userRegionalSettings())) return *v;
    return {};
}

plat::AutoString CHostTarget::GetCustomerName() { return fieldString(rec().szCustomerName); }
plat::AutoString CHostTarget::GetOverrideID() { return fieldString(rec().szOverrideID); }
plat::Bool CHostTarget::IsBalancePrinted() { return plat::Bool{rec().bBalancePrinted}; }
std::int32_t CHostTarget::GetTime() { return rec().lResponseTime; }
plat::Bool CHostTarget::IsReentry() { return plat::Bool{rec().nReentry}; }
plat::Bool CHostTarget::IsReversal() { return plat::Bool{rec().nReversal}; }

plat::Variant CHostTarget::GetLastMessage() {
    const CHostReply* last = m_pHost->LastResponse();
    if (!last) return plat::Variant::fromAnsi("");
    const char* data = last->GetData();
    std::string text(data, strnlen(data, CHostReply::kLength));
    std::size_t marker = text.find("~E");
    if (marker != std::string::npos && marker + 3 < text.size()) text.resize(marker + 3);
    if (text == "~E") text.clear();
    return plat::Variant::fromAnsi(text);
}

std::int32_t CHostTarget::ShowHostMsg(const char* replyText) {
    std::unique_ptr<CHostReply> reply = m_pHost->NewReply();
    if (reply) {
        std::size_t len = strnlen(replyText, CHostReply::kLength);
        std::memcpy(reply->GetData(), replyText, len);
        if (len < CHostReply::kLength) reply->GetData()[len] = '\0';
    }
    return m_pHost->ShowHostMsg(reply.get());
}

std::int16_t CHostTarget::GetFieldLength(std::int16_t index) { return m_pHost->FieldLength(index); }
plat::AutoString CHostTarget::GetCommType() { return plat::AutoString::fromAnsi(HostApp().CommTransport().GetType()); }

plat::AutoString CHostTarget::GetCommVersion() {
    return plat::AutoString::fromAnsi(HostApp().CommTransport().GetVersion());
}

plat::AutoString CHostTarget::GetTaxID() {
    // The tax ID is handed out once per reply.
    plat::AutoString id = fieldString(rec().szTaxID);
    std::memset(rec().szTaxID, 0, sizeof rec().szTaxID);
    return id;
}

plat::AutoString CHostTarget::FilterAccountNum(plat::AutoString* text) {
    return plat::AutoString::fromAnsi(m_pHost->FilterAccountNum(ansi(text)));
}

plat::AutoString CHostTarget::GetLastAccount() {
    rec().szLastAccount[16] = '\0';
    return plat::AutoString::fromAnsi(m_pHost->FormatAccount(std::string(FieldText(rec().szLastAccount)), false));
}

void CHostTarget::SetCallback(std::int32_t* routine, std::int16_t index) {
    ModuleCallbacks().Set(index, reinterpret_cast<void*>(routine));
}

// --- Flag setters ----------------------------------------------------------

void CHostTarget::SetBookType(plat::Bool v) { rec().nBookType = low16(v); }
void CHostTarget::SetNewAccount(plat::Bool v) { rec().nNewAccount = low16(v); }
void CHostTarget::SetNewDay(plat::Bool v) { rec().nNewDay = low16(v); }
void CHostTarget::SetReentry(plat::Bool v) { rec().nReentry = low16(v); }
void CHostTarget::SetReversal(plat::Bool v) { rec().nReversal = low16(v); }
void CHostTarget::SetTraining(plat::Bool v) { rec().nTraining = low16(v); }
void CHostTarget::SetNoBook(plat::Bool v) { rec().nNoBook = low16(v); }
void CHostTarget::SetDayTimeProcessor(plat::Bool v) { rec().bDayTimeProcessor = oneOrZero(v); }
void CHostTarget::SetAllToHost(plat::Bool v) { rec().bAllToHost = oneOrZero(v); }
void CHostTarget::SetRevOfOride(plat::Bool v) { rec().bRevOfOride = oneOrZero(v); }
void CHostTarget::SetPenalty(plat::Bool v) { rec().bPenalty = oneOrZero(v); }
void CHostTarget::SetSatPoster(plat::Bool v) { rec().bSatPoster = oneOrZero(v); }
void CHostTarget::SetSunPoster(plat::Bool v) { rec().bSunPoster = oneOrZero(v); }

// --- Amount setters --------------------------------------------------------

void CHostTarget::SetCashInAmt(plat::Currency v) { amount(rec().szCashInAmt, v); }
void CHostTarget::SetBondAmt(plat::Currency v) { amount(rec().szBondAmt, v); }
void CHostTarget::SetBondInterest(plat::Currency v) { amount(rec().szBondInterest, v); }
void CHostTarget::SetCashOutAmt(plat::Currency v) { amount(rec().szCashOutAmt, v); }
void CHostTarget::SetCurrentCashAmt(plat::Currency v) { amount(rec().szCurrentCashAmt, v); }
void CHostTarget::SetHoldAmt(plat::Currency v) { amount(rec().szHoldAmt, v); }
void CHostTarget::SetOnUsIn(plat::Currency v) { amount(rec().szOnUsIn, v); }
void CHostTarget::SetOtherIn(plat::Currency v) { amount(rec().szOtherIn, v); }
void CHostTarget::SetPbBalance(plat::Currency v) { amount(rec().szPbBalance, v); }
void CHostTarget::SetStashAmt(plat::Currency v) { amount(rec().szStashAmt, v); }
void CHostTarget::SetStopAmt(plat::Currency v) { amount(rec().szStopAmt, v); }
void CHostTarget::SetTranAmt(plat::Currency v) { amount(rec().szTranAmt, v); }
void CHostTarget::SetFeeAmt(plat::Currency v) { amount(rec().szFeeAmt, v); }
void CHostTarget::SetChecksInAmt(plat::Currency v) { amount(rec().szChecksInAmt, v); }
void CHostTarget::SetCCDraftsAmt(plat::Currency v) { amount(rec().szCCDraftsAmt, v); }
void CHostTarget::SetMrchPodAmt(plat::Currency v) { amount(rec().szMrchPodAmt, v); }
void CHostTarget::SetFdStampAmt(plat::Currency v) { amount(rec().szFdStampAmt, v); }

// --- Date and time setters -------------------------------------------------

void CHostTarget::SetDate(plat::Date v) {
    StoreDate6(rec().szDate, v);
    rec().dtDate = v;
}
void CHostTarget::SetEffDate(plat::Date v) { StoreDate6(rec().szEffDate, v); }
void CHostTarget::SetExpDate(plat::Date v) { StoreDate6(rec().szExpDate, v); }
void CHostTarget::SetOrigDate(plat::Date v) { StoreDate6(rec().szOrigDate, v); }
void CHostTarget::SetTime(plat::Date v) { StoreTime6(rec().szTime, v); }
void CHostTarget::SetPBLastBookDate(plat::Date v) { StoreDate8(rec().szPBLastBookDate, v); }

// --- Number setters --------------------------------------------------------

void CHostTarget::SetCommandID(std::int16_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%05d", v);
    StoreCut(rec().szCommandID, text, 5);
}

void CHostTarget::SetTransFlags(std::int32_t v) { rec().lTransFlags = v; }

void CHostTarget::SetSplitCode(std::int16_t v) { rec().chSplitCode = v == 1 ? 'S' : v == 2 ? 's' : ' '; }

// --- Text setters ----------------------------------------------------------

void CHostTarget::SetBranchID(plat::AutoString* text) { StoreFill(rec().szBranchID, ansi(text), 4); }

void CHostTarget::SetCheckNum1(plat::AutoString* text) {
    std::string t = ansi(text).substr(0, 14);
    StoreCut(rec().szCheckNum1, std::string(14 - t.size(), '0') + t, 14);
}

void CHostTarget::SetCheckNum2(plat::AutoString* text) {
    std::string t = ansi(text).substr(0, 14);
    StoreCut(rec().szCheckNum2, std::string(14 - t.size(), '0') + t, 14);
}

void CHostTarget::SetHoldDays(plat::AutoString* text) {
    std::string t = ansi(text);
    if (LeadingInteger(t) >= 100) t = "99";
    StoreCut(rec().szHoldDays, t, 2);
}

void CHostTarget::SetJnlSequence(plat::AutoString* text) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%04lld", static_cast<long long>(LeadingInteger(ansi(text))));
    StoreCut(rec().szJnlSequence, digits, 4);
}

void CHostTarget::SetPassword(plat::AutoString* text) { StoreCut(rec().szPassword, ansi(text), 12); }
void CHostTarget::SetReason(plat::AutoString* text) { StoreFill(rec().szReason, ansi(text), 61); }
void CHostTarget::SetRefNum(plat::AutoString* text) { StoreCut(rec().szRefNum, ansi(text), 12); }
void CHostTarget::SetRevSequence(plat::AutoString* text) { StoreCut(rec().szRevSequence, ansi(text), 4); }
void CHostTarget::SetStationID(plat::AutoString* text) { Overlay(rec().szStationID, 3, ansi(text), 3); }

void CHostTarget::SetTellerAuthority(plat::AutoString* text) {
    std::string t = ansi(text);
    rec().chTellerAuthority = t.empty() ? '\0' : t[0];
}

void CHostTarget::SetTellerID(plat::AutoString* text) { StoreCut(rec().szTellerID, ansi(text), 4); }

void CHostTarget::SetTfrToType(plat::AutoString* text) {
    rec().nTfrToType = static_cast<char>(static_cast<unsigned char>(LeadingInteger(ansi(text)) & 0xFF));
}

void CHostTarget::SetAccount(plat::AutoString* text) {
    StoreCut(rec().szAccount, m_pHost->FormatAccount(ansi(text), true), 16);
}

void CHostTarget::SetGLDescription(const char* text) {
    // The field has no terminator; a longer text fills it.
    Overlay(rec().szGLDescription, sizeof rec().szGLDescription, text, sizeof rec().szGLDescription);
}

void CHostTarget::SetTransferAccount(plat::AutoString* text) {
    StoreCut(rec().szTransferAccount, m_pHost->FormatAccount(ansi(text), true), 16);
}

void CHostTarget::SetHoldSeqNo(plat::AutoString* text) { StoreCut(rec().szHoldSeqNo, ansi(text), 3); }

void CHostTarget::SetHostLogin(const char* id, const char* password) {
    StoreCut(rec().szHostLoginID, id, 12);
    StoreCut(rec().szHostLoginPassword, password, 12);
}

void CHostTarget::SetPBType(plat::AutoString* text) {
    std::string t = ansi(text);
    rec().chPBType = t.empty() ? '\0' : t[0];
}

void CHostTarget::SetIRACode(plat::AutoString* text) {
    StoreFill(rec().szIRACode, ansi(text), 20);
    rec().szIRACode[20] = '\0';
}

void CHostTarget::SetOrigHostResponse(plat::AutoString* text) { m_pHost->SetOrigHostResponse(ansi(text)); }

void CHostTarget::SetLastAccount(plat::AutoString* text) {
    StoreCut(rec().szLastAccount, m_pHost->FormatAccount(ansi(text), false), 16);
}

void CHostTarget::SetTellerFirstName(plat::AutoString* text) { StoreCut(rec().szTellerFirstName, ansi(text), 20); }
void CHostTarget::SetTellerLastName(plat::AutoString* text) { StoreCut(rec().szTellerLastName, ansi(text), 20); }

}  // namespace marten
