// The automation string: UTF-16 code units with an explicit length.
//
// Automation clients hand strings across as AutoString; the system's records
// and the host speak single-byte Windows-1252. fromAnsi/toAnsi convert between
// the two: characters that Windows-1252 cannot hold become '?'. Embedded NULs
// are kept: the length, not a terminator, says where a string ends.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace plat {

class AutoString {
public:
    AutoString() = default;
    explicit AutoString(std::u16string units) : units_(std::move(units)) {}

    static AutoString fromAnsi(std::string_view windows1252);
    static AutoString fromUtf8(std::string_view utf8);   // invalid sequences become U+FFFD

    std::string toAnsi() const;    // Windows-1252; unmappable characters become '?'
    // The same text written into `buffer`, for a caller that only reads it:
    // a buffer of length() bytes always holds it; a shorter one holds its
    // start. The view is of what was written.
    std::string_view toAnsi(std::span<char> buffer) const;
    std::string toUtf8() const;

    const std::u16string& units() const { return units_; }
    std::size_t length() const { return units_.size(); }
    bool empty() const { return units_.empty(); }

    bool operator==(const AutoString&) const = default;

private:
    std::u16string units_;
};

}  // namespace plat
