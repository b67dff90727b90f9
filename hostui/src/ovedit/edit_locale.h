// The regional settings a masked edit works with, brought to the one-character
// separators and the strftime patterns its rules use.
//
// Made once per formatter from the platform's regional settings (the user's
// default locale unless a test gives others). Rule: a separator setting longer
// than one character counts by its first character only; an empty one falls
// back to the en-US character.
#pragma once

#include "platform/config/regional.h"

#include <string>

namespace marten::ovedit {

struct EditLocale {
    plat::RegionalSettings settings;
    char decimal = '.';
    char thousand = ',';
    int negativeStyle = 1;
    char dateSeparator = '/';
    std::string datePattern = "%m/%d/%y";
    std::string timePattern = "%I:%M:%S %p";

    static EditLocale of(const plat::RegionalSettings& settings);
    static EditLocale user();
};

}  // namespace marten::ovedit
