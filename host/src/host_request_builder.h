// Filling the request to the native host from the transaction record and the
// host-code entry of the exchange.
//
// BuildRequestHeader writes the part every exchange shares (sign-on,
// sign-off, shut-down and the passbook update send it alone; inquiries build
// their bodies on it); BuildRequest writes the whole request of a posted
// transaction. Both are pure functions over the record: the engine gathers
// what they read into RequestInputs, and makes the comm transport's
// SetCommDescription call from what they return. Neither fails: a field the
// teller application never set goes out as the record holds it ('0' after a
// reset), and the record's text fields are copied by width, as they are.
#pragma once

#include "host/host_code_entry.h"
#include "host_messages.h"
#include "tran_record.h"

#include <cstdint>
#include <optional>
#include <string>

namespace marten {

struct RequestInputs {
    const TranRecord& rec;
    const CHostCodeEntry* pCurrentEntry = nullptr;   // none: host code '0's, no description
    std::int32_t lResponseTime = 0;                   // tenths of a second of the previous posting
    bool bSaturdayNoNextDay = false;
    bool bSundayNoNextDay = false;
    bool bDayTimeProcessorSetting = false;
    bool bHostFilesUpdated = false;
    char chOverrideKind = 'N';                        // 'N', 'T' or 'S'; BuildRequest sends it and sets it to 'N'
};

// What the comm transport logs the exchange under: the transaction's name and
// its override tag (0 none, 1 teller override, 2 supervisor override).
struct CommDescription {
    std::string strDescription;
    int nOverrideKind = 0;

    bool operator==(const CommDescription&) const = default;
};

// 1 for 'T', 2 for 'S', 0 for anything else.
int OverrideKindCode(char overrideKind);

// Clears the request and writes positions 0 to 47. Answers the description
// for SetCommDescription, or nothing when there is no current entry (then no
// call is made).
std::optional<CommDescription> BuildRequestHeader(CHostRequest& request, const RequestInputs& in);

// The header, then the rest of a posted transaction; consumes the override
// kind (in.chOverrideKind becomes 'N'). Answers what BuildRequestHeader
// answered, with the override kind as it was before it was consumed.
std::optional<CommDescription> BuildRequest(CHostRequest& request, RequestInputs& in);

// The body of a passbook update, on a header already built: the account (its
// last twelve characters), the book present ('N'), and the passbook balance
// with its sign as a posting sends it.
void BuildPassbookUpdateBody(CHostRequest& request, const TranRecord& rec);

// An amount field as the setters write it (12 characters of hundredths,
// '0'-filled on the left, a '-' kept after the fill), read back; nothing when
// the field holds anything else.
std::optional<plat::Currency> ReadAmountText(std::span<const char> field);

}  // namespace marten
