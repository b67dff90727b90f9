#include "tran_record.h"

#include <cstring>

namespace marten {

namespace {

// The two '0'-filled stretches of the record are contiguous runs of single
// characters, so each is cleared with one fill; these checks keep a field
// from being added or widened without the fill following.
constexpr std::size_t kFirstRunBegin = offsetof(TranRecord, szDate);
constexpr std::size_t kFirstRunEnd = offsetof(TranRecord, szHoldSeqNo) + sizeof(TranRecord::szHoldSeqNo);
static_assert(kFirstRunEnd - kFirstRunBegin ==
              7 * 5 + 5 + 3 + 5 + 1 + 5 + 5 + 6 + 13 * 8 + 3 + 13 * 4 + 21 * 2 + 61 + 15 * 2 + 13 + 17 * 2 + 1 +
                  24 + 13 * 3 + 1 + 13 * 3 + 21 + 4,
              "the first reset run must hold exactly the '0'-filled text fields");

constexpr std::size_t kSecondRunBegin = offsetof(TranRecord, szBalance);
constexpr std::size_t kSecondRunEnd = offsetof(TranRecord, szOverrideID) + 4;   // its terminator is kept
static_assert(kSecondRunEnd - kSecondRunBegin == 24 + 1 + 50 + 4,
              "the second reset run must hold the balance, its sign, the name and the override ID");

}  // namespace

TranRecord::TranRecord() {
    std::memset(static_cast<void*>(this), 0, offsetof(TranRecord, dtDate));
    dtDate.reset();
    lResponseTime = 0;
    lTransFlags = 0;
    Reset();
    bAllToHost = 1;
    chPBType = 'S';
}

void TranRecord::Reset() {
    chSplitCode = ' ';
    nTraining = nReversal = nReentry = nNewDay = nNewAccount = nBookType = nNoBook = nPbUpdateAll = 0;
    char* base = reinterpret_cast<char*>(this);
    std::memset(base + kFirstRunBegin, '0', kFirstRunEnd - kFirstRunBegin);
    bRevOfOride = bPenalty = bSatPoster = bSunPoster = 0;
    std::memset(base + kSecondRunBegin, '0', kSecondRunEnd - kSecondRunBegin);
    std::memset(szTaxID, 0, sizeof szTaxID);
    bBalancePrinted = 0;
}

}  // namespace marten
