// One passbook line as the host engine hands it over, and what the stand-in
// makes of it: the log's JSON lines and the balance after the line.
#pragma once

#include "platform/base/currency.h"
#include "platform/base/date.h"

#include <cstdint>
#include <optional>
#include <string>

namespace siskin {

struct PassbookLine {
    std::int16_t nLineCode = 0;
    plat::Date dtEntry;
    plat::Currency curBalance;   // the passbook balance before this line
    plat::Currency curAmount;
    std::int16_t nKind = 0;      // a character code: 'D', 'W', 'I', ...
    bool bNegative = false;
};

// The entry date as YYYY-MM-DD; nullopt for no date (0, the automation
// "no date", also within that day) and for a value outside the dates
// automation holds (years 100 to 9999, finite).
std::optional<std::string> EntryDateText(plat::Date date);

// The balance after the line, as the engine keeps it: a withdrawal that is
// not negative, and a deposit or interest that is, take the amount off;
// everything else adds it. nullopt when the result leaves the currency range.
std::optional<plat::Currency> BalanceAfter(const PassbookLine& line);

// The kind as one character when the code fits a byte (a negative code is the
// signed byte it came from), else nullopt.
std::optional<unsigned char> KindByte(std::int16_t kind);

// {"call":"PrintLine","code":N,"date":"YYYY-MM-DD","balance":"1234.5600",
//  "amount":"12.3400","kind":"D","negative":false}. No date is null; a kind
// that is no byte is its number.
std::string PrintLineJson(const PassbookLine& line);
std::string FinishPrintJson();

}  // namespace siskin
