// strftime-style patterns for the workstation's dates and times.
//
// The regional settings describe dates and times as letter pictures
// ("M/d/yy", "h:mm:ss tt"); the system formats with strftime conventions
// ("%m/%d/%y", "%I:%M:%S %p"). The audit log's title lines, the masked edit
// control and the start-date dialog take their patterns from here, always for
// the user's default locale. The *FromPicture functions are the conversions
// alone, for any picture and separator.
// Rule: the conversion is made for the pictures Windows offers; a picture with
// literal text or mixed separators goes through the same steps and may give a
// pattern that no one should rely on (strftime prints an unknown "%x" as is).
#pragma once

#include "platform/base/clock.h"

#include <string>
#include <string_view>

namespace support {

// The user's short-date pattern. fourDigitYear turns a "yy" year into "%Y";
// yearFirst moves the year field to the front unless it is there already.
// Every caller in the system leaves both off.
std::string LocaleDatePattern(bool fourDigitYear = false, bool yearFirst = false);

// The user's time pattern; twentyFourHour gives "%H:%M:%S" with the locale's
// separator instead. Every caller in the system leaves it off.
std::string LocaleTimePattern(bool twentyFourHour = false);

// The conversions behind the two above. Only the first character of the
// separator counts; an empty one inserts nothing.
std::string DatePatternFromPicture(std::string_view picture, std::string_view separator,
                                   bool fourDigitYear = false, bool yearFirst = false);
std::string TimePatternFromPicture(std::string_view picture, std::string_view separator,
                                   bool twentyFourHour = false);

// when written with a strftime pattern (in the C locale: "AM"/"PM" for %p).
// Empty when the result would exceed 255 characters.
std::string FormatDateTime(const std::string& pattern, const plat::LocalDateTime& when);

}  // namespace support
