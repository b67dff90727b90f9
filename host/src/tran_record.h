// The transaction record: the fields the teller application fills through the
// automation setters and the request message is cut from.
//
// Text fields are fixed-width byte arrays; their width includes the position
// of a terminator where there is one. A reset fills most of them with '0'
// characters, terminator positions included, so readers take them by width and
// never up to a terminator. Single-byte text is Windows-1252.
#pragma once

#include "platform/date.h"

#include <cstddef>
#include <cstdint>
#include <optional>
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

    // From here to szHoldSeqNo the reset writes '0' into every position.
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

// A field's text read by width: up to its first NUL or its end.
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n] != '\0') ++n;
    return {field, n};
}

}  // namespace marten
