// One host-code translation, as kept in memory: what the host wants for a
// teller command (its transaction code and companion codes), copied from a
// row of the site's host-code table. The command number is the translation
// map's key; a row's "removed" mark is not kept.
#pragma once

#include <cstdint>
#include <string>

namespace marten {

class CHostCodeEntry {
public:
    std::int32_t nHostID = 0;          // host type the row is for; 0 = any
    std::int32_t nBankID = 0;          // bank the row is for; 0 = any
    std::string strHostCode;           // the host's transaction code: its first 4 characters are sent
    std::string strMiscCode;           // additional host codes
    std::string strMiscCode1;
    std::string strMiscCode2;
    std::string strTransferCode;       // two-digit transfer code; a zero value means none
    std::string strDescription;        // the transaction's name; names the special entries too
    std::int32_t nAcctOrHold = 0;      // with a transfer code: transfer-account characters sent; else 1 = a hold
};

}  // namespace marten
