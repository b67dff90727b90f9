/*
 * Checks one typed word against the parameter type a member declares and turns it into a Variant,
 * or into an error that quotes the word. ConvertWord switches on the type; the integer cases share
 * a range-checked parser, while amounts and dates go to the platform's own parsers. Nothing is
 * kept between calls. A by-reference type yields a plain value here, and the caller has to give it
 * storage to point at.
 */
#include "argument_conversion.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace tellerctl {

namespace {

plat::Error expected(std::string_view what, std::string_view word) {
    return plat::Error::plain("expected " + std::string(what) + ", got \"" + std::string(word) + "\"");
}

// Accepts the word only if strtoll reads all of it and the value lies within lo to hi, both
// included; out is left alone on failure. errno is cleared first because a stale error would look
// like an overflow.
bool parseInteger(std::string_view word, long long lo, long long hi, long long& out) {
    std::string text(word);
    // On "" strtoll stops at once with end already at the text's end, so the word would pass as 0.
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// An optional sign, digits, and an optional '.' with up to four decimals.
bool looksLikeAmount(std::string_view word) {
    std::size_t i = !word.empty() && (word[0] == '-' || word[0] == '+') ? 1 : 0;
    std::size_t digits = 0, decimals = 0;
    bool point = false;
    for (; i < word.size(); ++i) {
        if (word[i] == '.' && !point) point = true;
        else if (word[i] >= '0' && word[i] <= '9') ++(point ? decimals : digits);
        else return false;
    }
    return digits + decimals > 0 && decimals <= 4;
}

}  // namespace

plat::Result<plat::Variant> ConvertWord(std::string_view word, plat::VarType type) {
    using plat::VarType;
    long long n = 0;
    switch (type) {
    case VarType::Short:
    case VarType::ShortRef:
        if (!parseInteger(word, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max(), n))
            return expected("a short integer (-32768 to 32767)", word);
        return plat::Variant(static_cast<std::int16_t>(n));
    case VarType::Long:
    case VarType::LongRef:
        if (!parseInteger(word, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), n))
            return expected("a long integer", word);
        return plat::Variant(static_cast<std::int32_t>(n));
    case VarType::Bool:
        if (word == "1" || word == "true") return plat::Variant(plat::Bool::of(true));
        if (word == "0" || word == "false") return plat::Variant(plat::Bool::of(false));
        return expected("0, 1, true or false", word);
    case VarType::Currency: {
        // 1.23456 leaves 7 - 1 - 1 = 5 characters after the point and is refused here, before
        // parsing.
        std::size_t point = word.find('.');
        if (point != std::string_view::npos && word.size() - point - 1 > 4)
            return expected("an amount with at most four decimals, such as -1234.56", word);
        auto c = plat::Currency::parseInvariant(word);
        // A word of the right shape that the parser refused is taken to be out of range and gets
        // the limits: 922337203685477.5808 has four decimals yet is one step too large.
        if (!c && looksLikeAmount(word))
            return expected("an amount from -922337203685477.5808 to 922337203685477.5807", word);
        if (!c) return expected("an amount such as -1234.56", word);
        return plat::Variant(*c);
    }
    case VarType::Date: {
        auto d = plat::Date::parseIso(word);
        if (!d) return expected("a date YYYY-MM-DD, YYYY-MM-DDTHH:MM:SS or HH:MM:SS", word);
        return plat::Variant(*d);
    }
    case VarType::Double: {
        std::string text(word);
        char* end = nullptr;
        errno = 0;
        double d = std::strtod(text.c_str(), &end);
        // strtod also reads "inf" and "nan", which isfinite turns away; errno catches 1e999.
        if (text.empty() || errno != 0 || end != text.c_str() + text.size() || !std::isfinite(d))
            return expected("a number", word);
        return plat::Variant(d);
    }
    case VarType::String:
    case VarType::StringRef:
    case VarType::Any:
        return plat::Variant::fromUtf8(word);
    default:
        return plat::Error::plain("tellerctl cannot pass a " + std::string(plat::varTypeName(type)) + " argument");
    }
}

}  // namespace tellerctl
