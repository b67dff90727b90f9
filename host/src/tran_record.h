// The transaction record: the fields the teller application fills through the
// automation setters and the request message is cut from.
//
// Text fields are fixed-width byte arrays; their width includes the position
// of a terminator where there is one. A reset fills most of them with '0'
// characters, terminator positions included, so readers take them by width and
// never up to a terminator. Single-byte text is Windows-1252.
#pragma once

#include "record_layout.h"

#include "platform/base/date.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace marten {

struct TranRecord {
    char chSplitCode;
    std::int16_t nTraining;
    std::int16_t nReversal;
    std::int16_t nReentry;
    std::int16_t nNewDay;
    std::int16_t nNewAccount;
    std::int16_t nBookType;
    std::int16_t nNoBook;
    std::int16_t nPbUpdateAll;

    // From here to szHoldSeqNo a reset writes '0' into every position.
    char szDate[7];
    char szEffDate[7];
    char szExpDate[7];
    char szOrigDate[7];
    char szTime[7];
    char szBranchID[5];
    char szStationID[3];
    char szTellerID[5];
    char chTellerAuthority;
    char szJnlSequence[5];
    char szRevSequence[5];
    char szCommandID[6];
    char szCurrentCashAmt[13];
    char szTranAmt[13];
    char szCashInAmt[13];
    char szCashOutAmt[13];
    char szOnUsIn[13];
    char szOtherIn[13];
    char szChecksInAmt[13];
    char szHoldAmt[13];
    char szHoldDays[3];
    char szFeeAmt[13];
    char szStashAmt[13];
    char szStopAmt[13];
    char szPbBalance[13];
    char szTellerFirstName[21];
    char szTellerLastName[21];
    char szReason[61];
    char szCheckNum1[15];
    char szCheckNum2[15];
    char szRefNum[13];
    char szAccount[17];
    char szTransferAccount[17];
    char nTfrToType;
    char szGLDescription[24];
    char szPassword[13];
    char szBondInterest[13];
    char szBondAmt[13];
    char bDayTimeProcessor;
    char szFdStampAmt[13];
    char szCCDraftsAmt[13];
    char szMrchPodAmt[13];
    char szIRACode[21];
    char szHoldSeqNo[4];

    char bAllToHost;
    char bRevOfOride;
    char bPenalty;
    char bSatPoster;
    char bSunPoster;
    char szHostLoginID[13];
    char szHostLoginPassword[13];
    char chPBType;
    char szPBLastBookDate[9];

    // Filled back from replies.
    char szBalance[24];
    char chBalanceSign;
    char szCustomerName[50];
    char szOverrideID[5];
    char szTaxID[12];
    std::int32_t bBalancePrinted;

    char szLastAccount[17];
    std::optional<plat::Date> dtDate;   // empty until SetDate gives one
    std::int32_t lResponseTime;
    std::int32_t lTransFlags;

    // The state at construction: everything zero, then reset, then the few
    // fields a reset leaves alone get their first values.
    TranRecord();

    // InitHost: clears the transaction's fields and keeps the session's
    // (bAllToHost, the host login, chPBType, szPBLastBookDate, szLastAccount,
    // dtDate, lResponseTime, lTransFlags).
    void Reset();
};

// The record's fields as data, in record order: what a reset writes into
// each, and where each sits for the setters, the request builder and the
// tests. dtDate is a value, not bytes, and a reset keeps it: it is not listed.
#define MARTEN_TRAN_FILLED(f, fill) FilledField(#f, offsetof(TranRecord, f), sizeof(TranRecord::f), fill)
#define MARTEN_TRAN_KEPT(f) KeptField(#f, offsetof(TranRecord, f), sizeof(TranRecord::f))
inline constexpr RecordLayout kTranRecordLayout{sizeof(TranRecord), std::array{
    MARTEN_TRAN_FILLED(chSplitCode, ' '),
    MARTEN_TRAN_FILLED(nTraining, 0),
    MARTEN_TRAN_FILLED(nReversal, 0),
    MARTEN_TRAN_FILLED(nReentry, 0),
    MARTEN_TRAN_FILLED(nNewDay, 0),
    MARTEN_TRAN_FILLED(nNewAccount, 0),
    MARTEN_TRAN_FILLED(nBookType, 0),
    MARTEN_TRAN_FILLED(nNoBook, 0),
    MARTEN_TRAN_FILLED(nPbUpdateAll, 0),
    MARTEN_TRAN_FILLED(szDate, '0'),
    MARTEN_TRAN_FILLED(szEffDate, '0'),
    MARTEN_TRAN_FILLED(szExpDate, '0'),
    MARTEN_TRAN_FILLED(szOrigDate, '0'),
    MARTEN_TRAN_FILLED(szTime, '0'),
    MARTEN_TRAN_FILLED(szBranchID, '0'),
    MARTEN_TRAN_FILLED(szStationID, '0'),
    MARTEN_TRAN_FILLED(szTellerID, '0'),
    MARTEN_TRAN_FILLED(chTellerAuthority, '0'),
    MARTEN_TRAN_FILLED(szJnlSequence, '0'),
    MARTEN_TRAN_FILLED(szRevSequence, '0'),
    MARTEN_TRAN_FILLED(szCommandID, '0'),
    MARTEN_TRAN_FILLED(szCurrentCashAmt, '0'),
    MARTEN_TRAN_FILLED(szTranAmt, '0'),
    MARTEN_TRAN_FILLED(szCashInAmt, '0'),
    MARTEN_TRAN_FILLED(szCashOutAmt, '0'),
    MARTEN_TRAN_FILLED(szOnUsIn, '0'),
    MARTEN_TRAN_FILLED(szOtherIn, '0'),
    MARTEN_TRAN_FILLED(szChecksInAmt, '0'),
    MARTEN_TRAN_FILLED(szHoldAmt, '0'),
    MARTEN_TRAN_FILLED(szHoldDays, '0'),
    MARTEN_TRAN_FILLED(szFeeAmt, '0'),
    MARTEN_TRAN_FILLED(szStashAmt, '0'),
    MARTEN_TRAN_FILLED(szStopAmt, '0'),
    MARTEN_TRAN_FILLED(szPbBalance, '0'),
    MARTEN_TRAN_FILLED(szTellerFirstName, '0'),
    MARTEN_TRAN_FILLED(szTellerLastName, '0'),
    MARTEN_TRAN_FILLED(szReason, '0'),
    MARTEN_TRAN_FILLED(szCheckNum1, '0'),
    MARTEN_TRAN_FILLED(szCheckNum2, '0'),
    MARTEN_TRAN_FILLED(szRefNum, '0'),
    MARTEN_TRAN_FILLED(szAccount, '0'),
    MARTEN_TRAN_FILLED(szTransferAccount, '0'),
    MARTEN_TRAN_FILLED(nTfrToType, '0'),
    MARTEN_TRAN_FILLED(szGLDescription, '0'),
    MARTEN_TRAN_FILLED(szPassword, '0'),
    MARTEN_TRAN_FILLED(szBondInterest, '0'),
    MARTEN_TRAN_FILLED(szBondAmt, '0'),
    MARTEN_TRAN_FILLED(bDayTimeProcessor, '0'),
    MARTEN_TRAN_FILLED(szFdStampAmt, '0'),
    MARTEN_TRAN_FILLED(szCCDraftsAmt, '0'),
    MARTEN_TRAN_FILLED(szMrchPodAmt, '0'),
    MARTEN_TRAN_FILLED(szIRACode, '0'),
    MARTEN_TRAN_FILLED(szHoldSeqNo, '0'),
    MARTEN_TRAN_KEPT(bAllToHost),
    MARTEN_TRAN_FILLED(bRevOfOride, 0),
    MARTEN_TRAN_FILLED(bPenalty, 0),
    MARTEN_TRAN_FILLED(bSatPoster, 0),
    MARTEN_TRAN_FILLED(bSunPoster, 0),
    MARTEN_TRAN_KEPT(szHostLoginID),
    MARTEN_TRAN_KEPT(szHostLoginPassword),
    MARTEN_TRAN_KEPT(chPBType),
    MARTEN_TRAN_KEPT(szPBLastBookDate),
    MARTEN_TRAN_FILLED(szBalance, '0'),
    MARTEN_TRAN_FILLED(chBalanceSign, '0'),
    MARTEN_TRAN_FILLED(szCustomerName, '0'),
    // Its terminator position is left alone.
    PartlyFilledField("szOverrideID", offsetof(TranRecord, szOverrideID), sizeof(TranRecord::szOverrideID), '0',
                      sizeof(TranRecord::szOverrideID) - 1),
    MARTEN_TRAN_FILLED(szTaxID, '\0'),
    MARTEN_TRAN_FILLED(bBalancePrinted, 0),
    MARTEN_TRAN_KEPT(szLastAccount),
    MARTEN_TRAN_KEPT(lResponseTime),
    MARTEN_TRAN_KEPT(lTransFlags),
}};
#undef MARTEN_TRAN_FILLED
#undef MARTEN_TRAN_KEPT

static_assert(kTranRecordLayout.IsOrderedWithoutOverlap(), "the record's fields must not overlap");
// The request is cut from two stretches of text fields that a reset fills
// with '0'. Every position of them must be a listed field, or a field added
// to the record without a line here would keep the last transaction's value.
static_assert(kTranRecordLayout.IsContiguous("szDate", "szHoldSeqNo"), "a gap among the '0'-filled text fields");
static_assert(kTranRecordLayout.IsContiguous("szBalance", "szTaxID"), "a gap among the reply's fields");

// A field of the record by its name, checked when the program is compiled:
// Field(rec, "szTranAmt") is the 13 bytes of the transaction amount.
struct TranField {
    consteval TranField(const char* name) : index(kTranRecordLayout.IndexOf(name)) {}
    std::size_t index;
};

inline std::span<char> Field(TranRecord& rec, TranField field) {
    return kTranRecordLayout.Bytes(reinterpret_cast<char*>(&rec), field.index);
}
inline std::span<const char> Field(const TranRecord& rec, TranField field) {
    return kTranRecordLayout.Bytes(reinterpret_cast<const char*>(&rec), field.index);
}

// A field's text read by width: up to its first NUL or its end.
inline std::string_view FieldText(std::span<const char> field) {
    std::size_t n = 0;
    while (n < field.size() && field[n] != '\0') ++n;
    return {field.data(), n};
}
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
    return FieldText(std::span<const char>(field, N));
}

}  // namespace marten
