/*
 * Supplies what a formatter does when its kind overrides nothing: typing is limited by length
 * alone, and validation looks only at emptiness and length, both steered by the bound strings.
 */
#include "ovedit/ov_format.h"

namespace marten::ovedit {

COVFormat::COVFormat(std::string& text, const EditLocale& locale)
    : text_(text), locale_(locale), upper_(255, 'X') {}

bool COVFormat::lengthAllows(std::size_t position) const {
    return position < maxLength_ && text_.size() < maxLength_;
}

CharVerdict COVFormat::characterTest(char, std::size_t position) {
    return lengthAllows(position) ? CharVerdict::accept() : CharVerdict::refuse();
}

int COVFormat::validate() {
    // A text's lower bound starting with 'N' says the field must be filled.
    if (text_.empty() && !lower_.empty() && lower_[0] == 'N') return range::EmptyNotAllowed;
    if (text_.size() > upper_.size()) return range::TooLong;
    return range::Valid;
}

// The bound works as a picture here: its length, not its content, limits typing and validation, so
// "XXXXX" holds the field to five characters.
void COVFormat::setUpperBound(const std::string& bound) {
    upper_ = bound;
    maxLength_ = bound.size();
}

void COVFormat::setLowerBound(const std::string& bound) { lower_ = bound; }

void COVFormat::reset() { text_.clear(); }

COVZipFormat::COVZipFormat(std::string& text, const EditLocale& locale) : COVFormat(text, locale) {
    upper_ = "XXXXX-XXXX";
    lower_ = "XXXXX";
    maxLength_ = 10;
}

}  // namespace marten::ovedit
