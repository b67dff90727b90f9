// The formatters of the masked edit: one object per kind of field that says
// which characters the field takes, how its text shows when the field is left
// and how it is bared again for editing, and whether it is in range.
//
// COVFormat is the base (the length rule, no formatting) and the text kinds'
// formatter; the number, date, time, tax-number and postal-code kinds derive
// from it. A formatter works on the control's text string, which it is bound
// to at construction and edits in place. Rules: the string outlives the
// formatter; nothing here touches a window or sounds the bell: a refusal is
// answered as a verdict, and the control beeps.
#pragma once

#include "ovedit/edit_locale.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace marten::ovedit {

// What the character test answers: accept, refuse, or special (the date
// kind's '+' and '-'); a refusal beeps `beeps` times (0: silently).
struct CharVerdict {
    enum Code { Accept = 0, Refuse = 1, Special = 2 };
    Code code = Accept;
    int beeps = 0;
    static CharVerdict accept() { return {Accept, 0}; }
    static CharVerdict refuse(int beeps = 1) { return {Refuse, beeps}; }
    static CharVerdict special() { return {Special, 0}; }
};

// The codes validate() answers.
namespace range {
inline constexpr int Valid = 0;
inline constexpr int OutOfRange = 2;
inline constexpr int EmptyNotAllowed = 3;
inline constexpr int TooLong = 4;   // also a tax number shorter than its shape
inline constexpr int NotCurrency = 5;
inline constexpr int NotDate = 9;
inline constexpr int NotTime = 10;
}  // namespace range

class COVFormat {
public:
    COVFormat(std::string& text, const EditLocale& locale);
    virtual ~COVFormat() = default;
    COVFormat(const COVFormat&) = delete;
    COVFormat& operator=(const COVFormat&) = delete;

    // The operations, in the order of the operation table.
    virtual bool keyDownHook(std::uint32_t /*key*/, std::size_t /*selectionStart*/) { return false; }
    // `c` about to be typed at `position` of the text, the selection already
    // taken out of it.
    virtual CharVerdict characterTest(char c, std::size_t position);
    virtual void format() {}
    virtual void unformat() {}
    virtual std::size_t caretAdjust(std::size_t position) { return position; }
    virtual int validate();
    virtual void setUpperBound(const std::string& bound);
    virtual std::string upperBound() const { return upper_; }
    virtual void setLowerBound(const std::string& bound);
    virtual std::string lowerBound() const { return lower_; }
    virtual void reset();
    std::size_t currentLength() const { return text_.size(); }

    // The range message validate()'s failure shows when the range message is
    // on; empty for a formatter without one.
    virtual std::string rangeMessageText() const { return {}; }

    std::size_t maximumLength() const { return maxLength_; }
    void setMaximumLength(std::size_t chars) { maxLength_ = chars; }
    int decimals() const { return decimals_; }
    void setDecimals(int decimals) { decimals_ = decimals; }
    bool grouping() const { return grouping_; }
    void setGrouping(bool on) { grouping_ = on; }
    bool rangeMessage() const { return rangeMessage_; }
    void setRangeMessage(bool on) { rangeMessage_ = on; }
    const EditLocale& locale() const { return locale_; }

protected:
    // The length rule every kind starts from.
    bool lengthAllows(std::size_t position) const;

    std::string& text_;
    EditLocale locale_;
    std::string upper_;
    std::string lower_ = "Y";
    int decimals_ = 0;
    std::size_t maxLength_ = 65535;
    int secondLength_ = 0;
    bool grouping_ = true;
    bool rangeMessage_ = false;
};

// Plain and upper-case text, the drop-down list and any kind without its own.
class COVTextFormat : public COVFormat {
public:
    using COVFormat::COVFormat;
};

// Postal codes: five digits or five and four; only the length is checked.
class COVZipFormat : public COVFormat {
public:
    COVZipFormat(std::string& text, const EditLocale& locale);
};

}  // namespace marten::ovedit
