// Tax numbers in the masked edit: a social security number (XXX-XX-XXXX) or
// a taxpayer identification number (XX-XXXXXXX), or with the "none" option
// the word "none".
//
// The teller's first '-' decides the shape: after three digits a social
// security number, after two a taxpayer number. Until then up to nine digits
// go in plain, and the field is taken as a taxpayer number. A social security
// number's second hyphen is put in by the control. Digits and hyphens are
// typed at the end of the text only. Rule: the text never holds more than 11
// characters.
#pragma once

#include "ovedit/ov_format.h"

#include <cstddef>
#include <string>

namespace marten::ovedit {

class COVTaxIdFormat : public COVFormat {
public:
    enum class Shape { Unknown, SocialSecurity, Taxpayer, None };

    COVTaxIdFormat(std::string& text, const EditLocale& locale);
    // Edits the text itself: an accepted character has been placed (and the
    // hyphen the shape asks for with it) when the answer is Accept.
    CharVerdict characterTest(char c, std::size_t position) override;
    // Nine digits typed without a hyphen show as a taxpayer number.
    void format() override;
    int validate() override;

    bool noneOption() const { return none_; }
    void setNoneOption(bool on) { none_ = on; }
    Shape shape() const;
    // Where the caret stands after the last accepted character.
    std::size_t caret() const { return caret_; }

private:
    bool none_ = false;
    std::size_t caret_ = 0;
};

}  // namespace marten::ovedit
