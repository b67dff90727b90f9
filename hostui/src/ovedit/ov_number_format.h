// The number kinds of the masked edit: whole numbers, currency and decimal
// numbers, with the locale's decimal and thousands separators.
//
// Editing shows the bare number (digits, one decimal separator, a leading
// '-'); leaving the field shows it grouped, with its decimals and, for
// currency and decimals, the negative style. Rule: un-format reads any text a
// teller may have pasted; format may be given any text as well and leaves a
// number that un-format gives back.
#pragma once

#include "ovedit/ov_format.h"

#include <cstdint>
#include <string>

namespace marten::ovedit {

class COVNumberFormat : public COVFormat {
public:
    COVNumberFormat(std::string& text, const EditLocale& locale);
    void unformat() override;
    void setUpperBound(const std::string& bound) override;
    void setLowerBound(const std::string& bound) override;
    bool negativesAllowed() const { return negatives_; }

protected:
    // The whole-number test: the length rule (refused with two beeps),
    // digits, a '-' at the front while negatives are allowed, and '.'.
    CharVerdict integerTest(char c, std::size_t position) const;
    // The thousands separator between groups of three of the integer part.
    std::string grouped(const std::string& bare) const;
    virtual double boundValue(const std::string& bound) const = 0;

    char decimalSep_;
    char thousandSep_;
    double upperValue_ = 0, lowerValue_ = 0;
    bool upperSet_ = false, lowerSet_ = false;
    bool negatives_ = true;
};

class COVIntegerFormat : public COVNumberFormat {
public:
    COVIntegerFormat(std::string& text, const EditLocale& locale);
    CharVerdict characterTest(char c, std::size_t position) override;
    void format() override;
    int validate() override;
    void setUpperBound(const std::string& bound) override;
    void setLowerBound(const std::string& bound) override;
    void reset() override { text_ = "0"; }
    std::string rangeMessageText() const override;
    // The leading integer of a text, as C reads it, held to 32 bits.
    static std::int32_t leadingInteger(const std::string& text);

protected:
    double boundValue(const std::string& bound) const override;
};

// Currency and decimals share the separator rules and the display steps.
class COVFractionFormat : public COVNumberFormat {
public:
    COVFractionFormat(std::string& text, const EditLocale& locale);
    CharVerdict characterTest(char c, std::size_t position) override;

protected:
    // Rounds or pads the bare text to the wanted decimals, groups it and
    // writes a negative in the locale's style.
    void display(std::string bare);
    virtual bool beepsAfterSeparator() const = 0;
    int negativeStyle_;
};

class COVCurrencyFormat : public COVFractionFormat {
public:
    COVCurrencyFormat(std::string& text, const EditLocale& locale);
    void format() override;
    int validate() override;
    void reset() override;
    std::string rangeMessageText() const override;

protected:
    double boundValue(const std::string& bound) const override;
    bool beepsAfterSeparator() const override { return false; }
};

class COVDecimalFormat : public COVFractionFormat {
public:
    COVDecimalFormat(std::string& text, const EditLocale& locale);
    void format() override;
    int validate() override;
    void reset() override;
    std::string rangeMessageText() const override;
    // The text as strtod reads it, the locale's separator taken for '.'.
    double leadingDouble(const std::string& text) const;
    // "%*.*f" with the maximum length and the decimals, bared again.
    std::string printed(double value) const;

protected:
    double boundValue(const std::string& bound) const override { return leadingDouble(bound); }
    bool beepsAfterSeparator() const override { return true; }
};

}  // namespace marten::ovedit
