/*
 * Zeroes a new record's bytes up to dtDate, an optional, then applies the layout's reset and two
 * first values.
 */
#include "tran_record.h"

#include <cstring>

namespace marten {

TranRecord::TranRecord() {
    std::memset(static_cast<void*>(this), 0, offsetof(TranRecord, dtDate));
    dtDate.reset();
    lResponseTime = 0;
    lTransFlags = 0;
    Reset();
    bAllToHost = 1;
    chPBType = 'S';
}

void TranRecord::Reset() { kTranRecordLayout.Clear(reinterpret_cast<char*>(this)); }

}  // namespace marten
