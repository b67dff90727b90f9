/*
 * Works out the shape of a tax number from its text at each keystroke and stores none, so the two
 * can't disagree. The shape decides where digits and hyphens may go and which length validation
 * asks for. The character test writes accepted characters into the text itself and moves caret_ to
 * its end, where the caller picks it up.
 */
#include "ovedit/ov_tax_id_format.h"

#include <algorithm>
#include <cctype>

namespace marten::ovedit {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(const std::string& t) { return std::all_of(t.begin(), t.end(), isDigit); }

std::string lower(std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
}

constexpr std::string_view kNone = "none";

}  // namespace

COVTaxIdFormat::COVTaxIdFormat(std::string& text, const EditLocale& locale) : COVFormat(text, locale) {
    upper_ = "XXX-XX-XXXX";
    lower_ = "XX-XXXXXXX";
    maxLength_ = 11;
    secondLength_ = 10;
}

COVTaxIdFormat::Shape COVTaxIdFormat::shape() const {
    if (!text_.empty() && !isDigit(text_[0]) && text_[0] != '-') return Shape::None;
    const std::size_t hyphen = text_.find('-');
    if (hyphen == 3) return Shape::SocialSecurity;
    if (hyphen == 2) return Shape::Taxpayer;
    return Shape::Unknown;
}

CharVerdict COVTaxIdFormat::characterTest(char c, std::size_t position) {
    if (!lengthAllows(position)) return CharVerdict::refuse();
    const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
    if (letter) {
        // The word is checked as it grows: "n", "no", "non", "none".
        const std::string grown = lower(text_.substr(0, position) + c);
        // "no" and 'n' give "non", the first three letters of the word. A fifth letter fails
        // because substr() stops at "none", which is shorter than the grown text.
        if (!none_ || position != text_.size() || kNone.substr(0, grown.size()) != grown) return CharVerdict::refuse();
        text_ += c;
        caret_ = text_.size();
        return CharVerdict::accept();
    }
    if ((!isDigit(c) && c != '-') || position != text_.size()) return CharVerdict::refuse();
    const Shape s = shape();
    if (s == Shape::None) return CharVerdict::refuse();
    if (c == '-') {
        const bool decides = s == Shape::Unknown && (text_.size() == 2 || text_.size() == 3) && allDigits(text_);
        const bool second = s == Shape::SocialSecurity && text_.size() == 6;
        if (!decides && !second) return CharVerdict::refuse();
        text_ += '-';
    } else if (s == Shape::Unknown) {
        if (text_.size() >= 9) return CharVerdict::refuse();
        text_ += c;
    } else if (s == Shape::SocialSecurity) {
        // "123-45" and a '6' become "123-45-6". If the teller typed the hyphen, the text is
        // already seven long and gets no second one.
        if (text_.size() == 6) text_ += '-';
        text_ += c;
    } else {
        // Two digits, a hyphen and seven digits make ten; the general length rule alone would let
        // in an eleventh character.
        if (text_.size() >= 10) return CharVerdict::refuse();
        text_ += c;
    }
    caret_ = text_.size();
    return CharVerdict::accept();
}

void COVTaxIdFormat::format() {
    if (text_.size() == 9 && allDigits(text_)) text_.insert(2, 1, '-');
}

int COVTaxIdFormat::validate() {
    // Empty passes unless a caller has set a lower bound starting with 'N'.
    if (text_.empty()) return COVFormat::validate();
    switch (shape()) {
    case Shape::None: return lower(text_) == kNone ? range::Valid : range::TooLong;
    case Shape::SocialSecurity: return text_.size() == 11 ? range::Valid : range::TooLong;
    case Shape::Taxpayer: return text_.size() == 10 ? range::Valid : range::TooLong;
    case Shape::Unknown: break;
    }
    // Nine plain digits pass, so validation doesn't depend on format() having put the hyphen in.
    return text_.size() == 9 && allDigits(text_) ? range::Valid : range::TooLong;
}

}  // namespace marten::ovedit
