/*
 * Passes the teller application's calls on to the host engine and keeps the transaction record
 * they work on. Setters convert their arguments into the record's fixed-width text fields and
 * flags, and getters turn fields back into platform types. Actions such as Post take no
 * transaction data of their own, so the setters have to run first; the request builder later
 * copies the fields by position and width. Text arguments pass through AnsiArgument, and amounts
 * through one shared formatting helper.
 */
#include "host_target.h"

#include "comm_driver.h"
#include "record_conversions.h"

#include "platform/ui/message_box.h"
#include "platform/config/regional.h"

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <exception>
#include <span>
#include <utility>

namespace marten {

namespace {

// An argument's single-byte text, up to its first NUL as the record's C
// strings would be. A text of the length of any record field is made on the
// stack: a setter only reads it, and a 19-character account in a string of
// its own cost an allocation on every call.
class AnsiArgument {
public:
    // A null argument leaves the view empty, so setters treat it like an empty string.
    explicit AnsiArgument(const plat::AutoString* text) {
        if (!text) return;
        std::span<char> buffer(inPlace_);
        // Up to 64 characters use the array inside the object; 65 or more go to the heap string.
        if (text->length() > buffer.size()) {
            longer_.resize(text->length());
            buffer = longer_;
        }
        view_ = text->toAnsi(buffer);
        // With no NUL in the text, find gives npos and substr keeps the whole view.
        view_ = view_.substr(0, view_.find('\0'));
    }
    // A copy's view would still point into the buffer of the object it was copied from, so copying
    // is ruled out.
    AnsiArgument(const AnsiArgument&) = delete;
    AnsiArgument& operator=(const AnsiArgument&) = delete;

    // Valid while this object lives.
    std::string_view view() const { return view_; }

private:
    // Left uninitialised on purpose of speed alone would be no help to readers: it is reached only
    // through view_, which covers just the converted characters.
    char inPlace_[64];
    std::string longer_;
    std::string_view view_;
};

// Keeps the low 16 bits as they are, so -1 stays -1, while a value such as 0x10000 becomes 0.
std::int16_t low16(plat::Bool v) { return static_cast<std::int16_t>(v.value); }
// Tests the whole value, so unlike low16 it turns 0x10000 into 1.
char oneOrZero(plat::Bool v) { return v.value != 0 ? 1 : 0; }

plat::AutoString fieldString(std::span<const char> field) { return plat::AutoString::fromAnsi(FieldText(field)); }

// Conversion A: amounts are formatted in the system's default locale (this
// platform keeps one set of settings, so the kept set, without a copy).
void amount(std::span<char> field, plat::Currency v) {
    FormatAmountField(field, v, plat::keptRegionalSettings());
}

// The characters of a terminated field, without its terminator position.
std::span<char> chars(std::span<char> field) { return field.first(field.size() - 1); }

}  // namespace

// The host is kept by address and has to stay valid while calls are made through it. The lock is
// moved into a member and so lives as long as this object.
CHostTarget::CHostTarget(COfflineHost& host, CallbackTable& callbacks, CommDriver& comm, plat::ServerLock lock)
    : m_pHost(&host), m_callbacks(callbacks), m_comm(comm), m_lock(std::move(lock)) {}

// --- Actions ---------------------------------------------------------------

void CHostTarget::Close() { m_pHost->Close(); }
void CHostTarget::NewDay() { m_pHost->NewDay(); }
plat::Bool CHostTarget::GetPassword(std::int32_t which) { return plat::Bool::of(m_pHost->GetPassword(which)); }

// The first argument is ignored, and the engine's second argument is always true from here.
void CHostTarget::Inquire(std::int32_t, plat::Bool inTransaction) {
    m_pHost->Inquire(inTransaction.value != 0, true);
}

std::int32_t CHostTarget::Open() {
    // The one member that catches: whatever goes wrong while opening, the
    // teller hears of it and the host counts as off-line.
    try {
        // A normal return hands back the engine's own status; the off-line value below is reached
        // only after an exception.
        return m_pHost->Open();
    } catch (const std::exception& e) {
        plat::messageBox({e.what(), "Marten", plat::MessageIcon::Stop});
    } catch (...) {
        // Catches what is not derived from std::exception, which carries no text to show.
        plat::messageBox({"An unknown error occurred while opening the host session.", "Marten",
                          plat::MessageIcon::Stop});
    }
    return kHostOffLine;
}

void CHostTarget::PbUpdate(std::int32_t all) {
    // Only -1, the platform's usual automation value for true, asks for all; 1 or any other number
    // stores 0. The flag is stored before the call because PbUpdate takes no argument to carry it.
    rec().nPbUpdateAll = all == -1 ? 1 : 0;
    m_pHost->PbUpdate();
}

std::int32_t CHostTarget::Revive() { return m_pHost->Revive(); }
std::int32_t CHostTarget::GetStatus(std::int16_t which) { return m_pHost->GetStatus(which); }
std::int32_t CHostTarget::TellerSignOn(std::int32_t which) { return m_pHost->TellerSignOn(which); }
void CHostTarget::TellerSignOff(std::int32_t) { m_pHost->TellerSignOff(); }
// The argument is ignored: what is posted comes from the record the setters filled.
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
    // The engine wants a string to work with; its content is dropped and only the numeric answer,
    // narrowed to 16 bits, goes back.
    std::string scratch;
    return static_cast<std::int16_t>(m_pHost->InquiryAvailable(scratch));
}

// --- Getters ---------------------------------------------------------------

plat::Currency CHostTarget::GetBalance() {
    std::string text(FieldText(Field(rec(), "szBalance")));
    // The sign is kept apart from the digits in the record, so it is put in front before parsing:
    // '-' and "00001234.56" give "-00001234.56".
    if (rec().chBalanceSign == '-') text.insert(0, "-");
    // The host writes its balance as "dddddddd.dd" whatever the workstation's
    // locale; read that form first, so a locale that groups with '.' does not
    // turn 1234.56 into 123456.
    if (auto v = plat::Currency::parseInvariant(text)) return *v;
    // Reached only when the text is not in the host's form; the user's own settings are then
    // tried.
    if (auto v = plat::parseCurrency(text, plat::userRegionalSettings())) return *v;
    // Text that neither form can read gives a default Currency rather than an error.
    return {};
}

plat::AutoString CHostTarget::GetCustomerName() { return fieldString(Field(rec(), "szCustomerName")); }
plat::AutoString CHostTarget::GetOverrideID() { return fieldString(Field(rec(), "szOverrideID")); }
plat::Bool CHostTarget::IsBalancePrinted() { return plat::Bool{rec().bBalancePrinted}; }
std::int32_t CHostTarget::GetTime() { return rec().lResponseTime; }
plat::Bool CHostTarget::IsReentry() { return plat::Bool{rec().nReentry}; }
plat::Bool CHostTarget::IsReversal() { return plat::Bool{rec().nReversal}; }

plat::Variant CHostTarget::GetLastMessage() {
    const CHostReply* last = m_pHost->LastResponse();
    // Before there is a last reply, the answer is an empty text, not an empty variant.
    if (!last) return plat::Variant::fromAnsi("");
    const char* data = last->GetData();
    // The reply may fill its record without a NUL, so the search for the end is bounded by the
    // record's length.
    std::string text(data, strnlen(data, CHostReply::kLength));
    std::size_t marker = text.find("~E");
    // Keeps the marker and one character after it, and drops the rest: "OK~EXYZ" becomes "OK~EX".
    // Text without a marker is left whole.
    if (marker != std::string::npos && marker + 3 < text.size()) text.resize(marker + 3);
    // Only a bare marker counts as no message; "~E" with a character after it is returned as it
    // stands.
    if (text == "~E") text.clear();
    return plat::Variant::fromAnsi(text);
}

std::int32_t CHostTarget::ShowHostMsg(const char* replyText) {
    // The reply is owned here and destroyed on return, after the engine has finished the call. If
    // none is made, the engine is called with a null pointer.
    std::unique_ptr<CHostReply> reply = m_pHost->NewReply();
    if (reply) {
        // Text beyond the record's length is cut off. The source must be non-null, and
        // NUL-terminated if it is shorter than the record.
        std::size_t len = strnlen(replyText, CHostReply::kLength);
        std::memcpy(reply->GetData(), replyText, len);
        // A text of the full length leaves no room for a terminator, so readers must bound their
        // search by kLength.
        if (len < CHostReply::kLength) reply->GetData()[len] = '\0';
    }
    return m_pHost->ShowHostMsg(reply.get());
}

std::int16_t CHostTarget::GetFieldLength(std::int16_t index) { return m_pHost->FieldLength(index); }
plat::AutoString CHostTarget::GetCommType() { return plat::AutoString::fromAnsi(m_comm.GetType()); }

plat::AutoString CHostTarget::GetCommVersion() {
    return plat::AutoString::fromAnsi(m_comm.GetVersion());
}

plat::AutoString CHostTarget::GetTaxID() {
    // The tax ID is handed out once per reply.
    plat::AutoString id = fieldString(Field(rec(), "szTaxID"));
    // Clears the whole field, so this must come after the copy above; otherwise the caller would
    // get the cleared text.
    std::ranges::fill(Field(rec(), "szTaxID"), '\0');
    return id;
}

plat::AutoString CHostTarget::FilterAccountNum(plat::AutoString* text) {
    // The temporary AnsiArgument lives to the end of the full expression, and the engine gets a
    // string of its own.
    return plat::AutoString::fromAnsi(m_pHost->FilterAccountNum(std::string(AnsiArgument(text).view())));
}

plat::AutoString CHostTarget::GetLastAccount() {
    std::span<char> last = Field(rec(), "szLastAccount");
    // Although this is a getter, it writes to the record: the last position is forced to NUL so
    // that reading stops inside the field.
    last.back() = '\0';
    // Formatted with the same false flag that SetLastAccount uses, unlike the posting accounts,
    // which pass true.
    return plat::AutoString::fromAnsi(m_pHost->FormatAccount(FieldText(last), false).text());
}

void CHostTarget::SetCallback(std::int32_t* routine, std::int16_t index) {
    // The routine is kept as an untyped address under its index; note that Set takes the index
    // first.
    m_callbacks.Set(index, reinterpret_cast<void*>(routine));
}

// --- Flag setters ----------------------------------------------------------

void CHostTarget::SetBookType(plat::Bool v) { rec().nBookType = low16(v); }
void CHostTarget::SetNewAccount(plat::Bool v) { rec().nNewAccount = low16(v); }
// The request builder may still send 'N' for next day with this set, depending on the weekday and
// the processor settings.
void CHostTarget::SetNewDay(plat::Bool v) { rec().nNewDay = low16(v); }
void CHostTarget::SetReentry(plat::Bool v) { rec().nReentry = low16(v); }
// When this is nonzero the builder marks the request as a reversal and sends the sequence from
// SetRevSequence.
void CHostTarget::SetReversal(plat::Bool v) { rec().nReversal = low16(v); }
void CHostTarget::SetTraining(plat::Bool v) { rec().nTraining = low16(v); }
// Matters to the builder only when the book type is nonzero; a book type of 0 sends 'S' whatever
// is set here.
void CHostTarget::SetNoBook(plat::Bool v) { rec().nNoBook = low16(v); }
// From here on the flags are single characters holding the numbers 1 or 0, not the letters or
// digits.
void CHostTarget::SetDayTimeProcessor(plat::Bool v) { rec().bDayTimeProcessor = oneOrZero(v); }
void CHostTarget::SetAllToHost(plat::Bool v) { rec().bAllToHost = oneOrZero(v); }
void CHostTarget::SetRevOfOride(plat::Bool v) { rec().bRevOfOride = oneOrZero(v); }
void CHostTarget::SetPenalty(plat::Bool v) { rec().bPenalty = oneOrZero(v); }
void CHostTarget::SetSatPoster(plat::Bool v) { rec().bSatPoster = oneOrZero(v); }
void CHostTarget::SetSunPoster(plat::Bool v) { rec().bSunPoster = oneOrZero(v); }

// --- Amount setters --------------------------------------------------------

void CHostTarget::SetCashInAmt(plat::Currency v) { amount(Field(rec(), "szCashInAmt"), v); }
void CHostTarget::SetBondAmt(plat::Currency v) { amount(Field(rec(), "szBondAmt"), v); }
void CHostTarget::SetBondInterest(plat::Currency v) { amount(Field(rec(), "szBondInterest"), v); }
void CHostTarget::SetCashOutAmt(plat::Currency v) { amount(Field(rec(), "szCashOutAmt"), v); }
// The builder weighs this against cash in and cash out: with 500.00 held and 100.00 in, paying out
// 600.01 sends the journal sequence one higher, while 600.00 does not.
void CHostTarget::SetCurrentCashAmt(plat::Currency v) { amount(Field(rec(), "szCurrentCashAmt"), v); }
void CHostTarget::SetHoldAmt(plat::Currency v) { amount(Field(rec(), "szHoldAmt"), v); }
void CHostTarget::SetOnUsIn(plat::Currency v) { amount(Field(rec(), "szOnUsIn"), v); }
void CHostTarget::SetOtherIn(plat::Currency v) { amount(Field(rec(), "szOtherIn"), v); }
// Sent only when the book is present; the builder then moves a '-' from the digits to a column of
// its own.
void CHostTarget::SetPbBalance(plat::Currency v) { amount(Field(rec(), "szPbBalance"), v); }
void CHostTarget::SetStashAmt(plat::Currency v) { amount(Field(rec(), "szStashAmt"), v); }
void CHostTarget::SetStopAmt(plat::Currency v) { amount(Field(rec(), "szStopAmt"), v); }
// The builder sends the last ten of the field's twelve characters: "000000123456" for 1234.56 goes
// out as "0000123456".
void CHostTarget::SetTranAmt(plat::Currency v) { amount(Field(rec(), "szTranAmt"), v); }
void CHostTarget::SetFeeAmt(plat::Currency v) { amount(Field(rec(), "szFeeAmt"), v); }
void CHostTarget::SetChecksInAmt(plat::Currency v) { amount(Field(rec(), "szChecksInAmt"), v); }
void CHostTarget::SetCCDraftsAmt(plat::Currency v) { amount(Field(rec(), "szCCDraftsAmt"), v); }
void CHostTarget::SetMrchPodAmt(plat::Currency v) { amount(Field(rec(), "szMrchPodAmt"), v); }
void CHostTarget::SetFdStampAmt(plat::Currency v) { amount(Field(rec(), "szFdStampAmt"), v); }

// --- Date and time setters -------------------------------------------------

void CHostTarget::SetDate(plat::Date v) {
    StoreDate6(Field(rec(), "szDate"), v);
    // The date is also kept as a value because the builder works out the weekday from it for the
    // next-day flag. Both must change together, or the flag would belong to another day than the
    // date sent.
    rec().dtDate = v;
}
void CHostTarget::SetEffDate(plat::Date v) { StoreDate6(Field(rec(), "szEffDate"), v); }
void CHostTarget::SetExpDate(plat::Date v) { StoreDate6(Field(rec(), "szExpDate"), v); }
void CHostTarget::SetOrigDate(plat::Date v) { StoreDate6(Field(rec(), "szOrigDate"), v); }
void CHostTarget::SetTime(plat::Date v) { StoreTime6(Field(rec(), "szTime"), v); }
void CHostTarget::SetPBLastBookDate(plat::Date v) { StoreDate8(Field(rec(), "szPBLastBookDate"), v); }

// --- Number setters --------------------------------------------------------

void CHostTarget::SetCommandID(std::int16_t v) {
    char text[16];
    // Pads to five characters: 42 gives "00042". The longest result, "-32768", fits the buffer
    // easily.
    std::snprintf(text, sizeof text, "%05d", v);
    StoreCut(Field(rec(), "szCommandID"), text);
}

// The builder tests two bits: 0x40000 marks a transfer, and with it 0x8 picks the last twelve of
// the account's sixteen characters instead of the first twelve.
void CHostTarget::SetTransFlags(std::int32_t v) { rec().lTransFlags = v; }

// 1 and 2 differ only in letter case, 'S' and 's'; any other code is stored as a blank.
void CHostTarget::SetSplitCode(std::int16_t v) { rec().chSplitCode = v == 1 ? 'S' : v == 2 ? 's' : ' '; }

// --- Text setters ----------------------------------------------------------

void CHostTarget::SetBranchID(const plat::AutoString* text) {
    // Leaves the field's last position alone, so the terminator place is never filled with text.
    StoreFill(chars(Field(rec(), "szBranchID")), AnsiArgument(text).view());
}

void CHostTarget::SetCheckNum1(const plat::AutoString* text) {
    // The builder sends nine characters starting at the sixth, so where the number sits in this
    // field matters.
    StoreZeroFilled(Field(rec(), "szCheckNum1"), AnsiArgument(text).view());
}
void CHostTarget::SetCheckNum2(const plat::AutoString* text) {
    StoreZeroFilled(Field(rec(), "szCheckNum2"), AnsiArgument(text).view());
}

void CHostTarget::SetHoldDays(const plat::AutoString* text) {
    // Named rather than temporary because t points into it and is used in later statements.
    const AnsiArgument argument(text);
    std::string_view t = argument.view();
    // Capped before storing, so "120" becomes "99" rather than being cut to its first digits; "45"
    // is stored as given.
    if (LeadingInteger(t) >= 100) t = "99";
    StoreCut(Field(rec(), "szHoldDays"), t);
}

void CHostTarget::SetJnlSequence(const plat::AutoString* text) {
    char digits[32];
    // Rewrites the number with at least four digits, so "42" becomes "0042". The builder sends the
    // field's first four characters, and reads them as a number when it has to add one.
    std::snprintf(digits, sizeof digits, "%04lld", static_cast<long long>(LeadingInteger(AnsiArgument(text).view())));
    StoreCut(Field(rec(), "szJnlSequence"), digits);
}

void CHostTarget::SetPassword(const plat::AutoString* text) {
    StoreCut(Field(rec(), "szPassword"), AnsiArgument(text).view());
}
void CHostTarget::SetReason(const plat::AutoString* text) {
    StoreFill(Field(rec(), "szReason"), AnsiArgument(text).view());
}
void CHostTarget::SetRefNum(const plat::AutoString* text) {
    StoreCut(Field(rec(), "szRefNum"), AnsiArgument(text).view());
}
void CHostTarget::SetRevSequence(const plat::AutoString* text) {
    // Stored as given, without the four-digit formatting of SetJnlSequence.
    StoreCut(Field(rec(), "szRevSequence"), AnsiArgument(text).view());
}
void CHostTarget::SetStationID(const plat::AutoString* text) {
    Overlay(Field(rec(), "szStationID"), AnsiArgument(text).view());
}

void CHostTarget::SetTellerAuthority(const plat::AutoString* text) {
    const AnsiArgument argument(text);
    std::string_view t = argument.view();
    // Only the first character counts; null or empty text stores NUL.
    rec().chTellerAuthority = t.empty() ? '\0' : t[0];
}

void CHostTarget::SetTellerID(const plat::AutoString* text) {
    StoreCut(Field(rec(), "szTellerID"), AnsiArgument(text).view());
}

void CHostTarget::SetTfrToType(const plat::AutoString* text) {
    // Stores a number in one byte, not a character: "5" gives the value 5, and 257 wraps to 1.
    rec().nTfrToType = static_cast<char>(static_cast<unsigned char>(LeadingInteger(AnsiArgument(text).view()) & 0xFF));
}

void CHostTarget::SetAccount(const plat::AutoString* text) {
    // The builder takes twelve of the first sixteen characters stored here, so the formatted
    // layout decides which digits reach the host.
    StoreCut(Field(rec(), "szAccount"), m_pHost->FormatAccount(AnsiArgument(text).view(), true).text());
}

void CHostTarget::SetGLDescription(const char* text) {
    // The field has no terminator; a longer text fills it.
    Overlay(Field(rec(), "szGLDescription"), text);
}

void CHostTarget::SetTransferAccount(const plat::AutoString* text) {
    // For a transfer the builder sends sixteen characters of this. With a transfer code, the
    // host-code entry gives a count instead: 12 puts the first twelve characters in the last
    // twelve columns.
    StoreCut(Field(rec(), "szTransferAccount"), m_pHost->FormatAccount(AnsiArgument(text).view(), true).text());
}

void CHostTarget::SetHoldSeqNo(const plat::AutoString* text) {
    StoreCut(Field(rec(), "szHoldSeqNo"), AnsiArgument(text).view());
}

void CHostTarget::SetHostLogin(const char* id, const char* password) {
    StoreCut(Field(rec(), "szHostLoginID"), id);
    StoreCut(Field(rec(), "szHostLoginPassword"), password);
}

void CHostTarget::SetPBType(const plat::AutoString* text) {
    // Kept in a variable for the same reason as in SetHoldDays: the view must not outlast its
    // buffer.
    const AnsiArgument argument(text);
    std::string_view t = argument.view();
    rec().chPBType = t.empty() ? '\0' : t[0];
}

void CHostTarget::SetIRACode(const plat::AutoString* text) {
    // Always terminated, whatever the text's length.
    std::span<char> code = Field(rec(), "szIRACode");
    StoreFill(chars(code), AnsiArgument(text).view());
    // The fill above stops one short of the end, so this position has to be set separately.
    code.back() = '\0';
}

void CHostTarget::SetOrigHostResponse(const plat::AutoString* text) {
    // Passes a string of its own, because the argument's buffer is gone once this statement ends.
    m_pHost->SetOrigHostResponse(std::string(AnsiArgument(text).view()));
}

void CHostTarget::SetLastAccount(const plat::AutoString* text) {
    // The false flag must match the one in GetLastAccount, which formats the stored text again.
    StoreCut(Field(rec(), "szLastAccount"), m_pHost->FormatAccount(AnsiArgument(text).view(), false).text());
}

void CHostTarget::SetTellerFirstName(const plat::AutoString* text) {
    StoreCut(Field(rec(), "szTellerFirstName"), AnsiArgument(text).view());
}
void CHostTarget::SetTellerLastName(const plat::AutoString* text) {
    StoreCut(Field(rec(), "szTellerLastName"), AnsiArgument(text).view());
}

}  // namespace marten
