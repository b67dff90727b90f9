// The tellers that tellerctl's override verification knows: each one's ID,
// password and authority level, as the teller application's own teller file
// would hold them. Given by --verify ID:PASSWORD:LEVEL and --verify-file.
//
// The override dialog asks with the teller ID as four digits ("0007") and
// the password typed; the table answers the teller's level, or -1 when the
// ID is unknown or the password is wrong.
//
// Rule for callers: no message from here holds a password, so errors can go
// to the terminal as they are. Keep it that way.
#pragma once

#include "platform/base/result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tellerctl {

inline constexpr std::int32_t kNotAccepted = -1;

struct VerifyEntry {
    std::string tellerId;   // four digits, "0007"
    std::string password;
    std::int32_t level = 0;
};

class VerifyTable {
public:
    // Refuses a teller ID already in the table.
    plat::Result<void> add(VerifyEntry entry);
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    // The level for the ID and password, kNotAccepted when they do not match.
    std::int32_t answer(std::string_view tellerId, std::string_view password) const;

private:
    std::vector<VerifyEntry> entries_;
};

// "ID:PASSWORD:LEVEL". The password runs from the first ':' to the last, so
// it may hold ':' itself. The ID is a number from 1 to 9999 ("7" is "0007").
// An error quotes the ID or the level, with bytes outside printable ASCII
// as \xHH, and never the password.
plat::Result<VerifyEntry> ParseVerifyEntry(std::string_view text);

// Text of ID:PASSWORD:LEVEL lines (blank lines and lines starting with '#'
// skipped, a CR before the LF taken off) into `table`; an error starts with
// "SOURCE:LINE: ".
plat::Result<void> ParseVerifyText(std::string_view text, const std::string& source, VerifyTable& table);

// A file of ID:PASSWORD:LEVEL lines (blank lines and lines starting with '#'
// skipped) into `table`. The file must be a regular file that group and
// others cannot read, since it holds passwords.
plat::Result<void> LoadVerifyFile(const std::string& path, VerifyTable& table);

}  // namespace tellerctl
