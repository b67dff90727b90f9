// tellerctl's call syntax and the conversion of typed words into automation
// arguments, on any line.
//
// Checked:
// - a call that reads, written out again with every word quoted, reads back
//   as the same member and arguments;
// - each word that converts to a type converts back from the text of its
//   value to the same value (integers, BOOL, currency, dates, doubles);
// - the conversions agree with each other: a long in the short range is a
//   short, a short is a long, a currency is a double, and a word that is a
//   currency for tellerctl is the same currency for the variant conversion a
//   member's argument goes through.
#include "argument_conversion.h"
#include "call_syntax.h"
#include "fuzz_check.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using plat::Currency;
using plat::Date;
using plat::Variant;
using plat::VarType;

std::string quotedWord(std::string_view word) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : word) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') out += {'\\', c};
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (u < 0x20 || u >= 0x7f) out += {'\\', 'x', kHex[u >> 4], kHex[u & 15]};
        else out += c;
    }
    return out + "\"";
}

void checkRoundTrip(const tellerctl::CallText& call) {
    if (call.member.empty() && call.args.empty()) return;
    std::string line = quotedWord(call.member);
    for (const std::string& arg : call.args) line += " " + quotedWord(arg);
    auto again = tellerctl::ParseCall(line);
    CHECK(again.ok(), line);
    CHECK(again.value().member == call.member && again.value().args == call.args, line);
}

std::optional<Variant> convert(std::string_view word, VarType type) {
    auto v = tellerctl::ConvertWord(word, type);
    if (!v) {
        CHECK(!v.error().message.empty());
        return std::nullopt;
    }
    CHECK(v.value().type() == type || (type == VarType::Any && v.value().type() == VarType::String));
    return v.value();
}

void checkWord(std::string_view word) {
    const auto asShort = convert(word, VarType::Short);
    const auto asLong = convert(word, VarType::Long);
    if (asShort) {
        const std::int16_t s = *asShort->get<std::int16_t>();
        CHECK(asLong && *asLong->get<std::int32_t>() == s);
        CHECK(convert(std::to_string(s), VarType::Short) == asShort);
    }
    if (asLong) {
        const std::int32_t l = *asLong->get<std::int32_t>();
        CHECK(asShort.has_value() == (l >= INT16_MIN && l <= INT16_MAX));
        CHECK(convert(std::to_string(l), VarType::Long) == asLong);
    }

    const auto asBool = convert(word, VarType::Bool);
    CHECK(asBool.has_value() == (word == "0" || word == "1" || word == "true" || word == "false"));

    const auto asCurrency = convert(word, VarType::Currency);
    const auto asDouble = convert(word, VarType::Double);
    if (asCurrency) {
        const Currency c = *asCurrency->get<Currency>();
        CHECK(convert(c.toFixed4(), VarType::Currency) == asCurrency, c.toFixed4());
        CHECK(asDouble.has_value());
        const double d = *asDouble->get<double>();
        CHECK(std::fabs(d - c.toDouble()) <= std::fabs(d) * 1e-15 + 1e-12, c.toFixed4());
        Variant member;
        CHECK(Variant::fromUtf8(word).changeType(VarType::Currency, member) == plat::Status::Ok);
        CHECK(member == *asCurrency, member.describe() + " for " + fuzzcheck::escaped(word));
    }
    if (asDouble) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", *asDouble->get<double>());
        CHECK(convert(text, VarType::Double) == asDouble, text);
    }

    if (const auto asDate = convert(word, VarType::Date)) {
        const Date d = *asDate->get<Date>();
        const auto again = convert(d.toIso(), VarType::Date);
        CHECK(again && again->get<Date>()->value == d.value, d.toIso());
    }

    const auto asString = convert(word, VarType::String);
    CHECK(asString.has_value());
    const plat::AutoString& s = *asString->get<plat::AutoString>();
    CHECK(plat::AutoString::fromUtf8(s.toUtf8()) == s);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The variant conversion reads the regional settings from the Windows
    // directory: an empty one of the target's own gives the en-US defaults.
    setenv("CORVID_WINDOWS_DIR", fuzzcheck::scratchDirectory().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    auto call = tellerctl::ParseCall(line);
    if (!call) {
        CHECK(!call.error().message.empty());
        checkWord(line);
        return 0;
    }
    checkRoundTrip(call.value());
    std::size_t checked = 0;
    for (const std::string& arg : call.value().args) {
        if (++checked > 8) break;
        checkWord(arg);
    }
    if (call.value().args.empty()) checkWord(call.value().member);
    return 0;
}
