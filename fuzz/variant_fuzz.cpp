// The automation variant's conversions, from any value of any type to every
// type, as a member's arguments go through them.
//
// The first byte picks the source type, the rest its value (raw bits for the
// numbers, so NaN, infinities and the extremes come up; text for strings,
// as Windows-1252 or as UTF-8). By-reference sources point at such a value,
// or at nothing.
//
// Checked:
// - a conversion succeeds with the type asked for, or fails with type
//   mismatch or overflow and leaves the output as it was;
// - a by-reference source converts as the value it points at;
// - the integer conversions agree: a short is the same long, and a long in
//   the short range is the same short;
// - every value that converts to a number, currency, BOOL or date comes back
//   from its own text (the String conversion) as the same value: exactly for
//   integers, currency and BOOL, to the second for dates, to the printed
//   precision for doubles;
// - a string's single-byte text made in a caller's buffer, as setters make
//   it, is its text, or the start of it in a buffer too short, never more.
#include "fuzz_check.h"
#include "platform/automation/variant.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

using plat::Status;
using plat::Variant;
using plat::VarType;

constexpr VarType kTargets[] = {VarType::Empty,  VarType::Short,    VarType::Long,   VarType::Double,
                                VarType::Bool,   VarType::Currency, VarType::Date,   VarType::String,
                                VarType::Any,    VarType::Dispatch, VarType::Address};

// What a by-reference source points at; kept alive for the input's checks.
struct Referents {
    std::int16_t shortValue = 0;
    std::int32_t longValue = 0;
    plat::AutoString text;
};

Variant makeSource(int kind, FuzzedDataProvider& input, Referents& refs) {
    switch (kind) {
    case 0: return Variant();
    case 1: return Variant(input.ConsumeIntegral<std::int16_t>());
    case 2: return Variant(input.ConsumeIntegral<std::int32_t>());
    case 3: return Variant(input.ConsumeFloatingPoint<double>());
    case 4: return Variant(plat::Bool{input.ConsumeIntegral<std::int32_t>()});
    case 5: return Variant(plat::Currency::fromUnits(input.ConsumeIntegral<std::int64_t>()));
    case 6: return Variant(plat::Date{input.ConsumeFloatingPoint<double>()});
    case 7: return Variant::fromAnsi(input.ConsumeRemainingBytesAsString());
    case 8: return Variant::fromUtf8(input.ConsumeRemainingBytesAsString());
    case 9:
        refs.shortValue = input.ConsumeIntegral<std::int16_t>();
        return input.ConsumeBool() ? Variant(&refs.shortValue) : Variant(static_cast<std::int16_t*>(nullptr));
    case 10:
        refs.longValue = input.ConsumeIntegral<std::int32_t>();
        return input.ConsumeBool() ? Variant(&refs.longValue) : Variant(static_cast<std::int32_t*>(nullptr));
    case 11: {
        const bool null = input.ConsumeBool();
        refs.text = plat::AutoString::fromAnsi(input.ConsumeRemainingBytesAsString());
        return null ? Variant(static_cast<plat::AutoString*>(nullptr)) : Variant(&refs.text);
    }
    case 12: return Variant(plat::Address{&refs});
    default: return Variant(plat::DispatchPtr());
    }
}

// A marker the output must keep when a conversion fails.
const Variant kUntouched = Variant(std::int16_t{4321});

std::optional<Variant> to(const Variant& v, VarType type) {
    Variant out = kUntouched;
    const Status s = v.changeType(type, out);
    if (s != Status::Ok) {
        CHECK(s == Status::TypeMismatch || s == Status::Overflow, v.describe());
        CHECK(out == kUntouched, v.describe());
        return std::nullopt;
    }
    if (type == VarType::Any) CHECK(out == v.dereferenced(), v.describe());
    else CHECK(out.type() == type, v.describe() + " to " + std::string(plat::varTypeName(type)));
    return out;
}

// Converted to its text and back, the value is the same.
std::optional<Variant> viaText(const Variant& value, VarType type) {
    const auto text = to(value, VarType::String);
    CHECK(text.has_value(), value.describe());
    return to(*text, type);
}

void checkRoundTrips(const Variant& v) {
    const auto asShort = to(v, VarType::Short);
    const auto asLong = to(v, VarType::Long);
    if (asShort) {
        CHECK(asLong && *asLong->get<std::int32_t>() == *asShort->get<std::int16_t>(), v.describe());
        CHECK(viaText(*asShort, VarType::Short) == asShort, asShort->describe());
    }
    if (asLong) {
        const std::int32_t l = *asLong->get<std::int32_t>();
        if (l >= INT16_MIN && l <= INT16_MAX) CHECK(asShort.has_value(), v.describe());
        CHECK(viaText(*asLong, VarType::Long) == asLong, asLong->describe());
    }
    if (const auto asBool = to(v, VarType::Bool)) {
        // A BOOL passed in may hold any non-zero value for TRUE; its text says True.
        const auto again = viaText(*asBool, VarType::Bool);
        CHECK(again && static_cast<bool>(*again->get<plat::Bool>()) == static_cast<bool>(*asBool->get<plat::Bool>()),
              asBool->describe());
    }
    if (const auto asCurrency = to(v, VarType::Currency)) {
        CHECK(viaText(*asCurrency, VarType::Currency) == asCurrency, asCurrency->describe());
    }
    // Only dates automation can hold (years 100 to 9999) have a text that reads back.
    const auto asDate = to(v, VarType::Date);
    if (asDate && asDate->get<plat::Date>()->value >= -657434.0 && asDate->get<plat::Date>()->value < 2958466.0) {
        const auto again = viaText(*asDate, VarType::Date);
        CHECK(again.has_value(), asDate->describe());
        CHECK(again->get<plat::Date>()->toCivil() == asDate->get<plat::Date>()->toCivil(), asDate->describe());
    }
    if (const auto asDouble = to(v, VarType::Double)) {
        const double d = *asDouble->get<double>();
        const auto again = viaText(*asDouble, VarType::Double);
        // 15 digits, as automation prints a double: next to the largest
        // double the text rounds past it and reads as an overflow.
        if (std::isfinite(d) && std::fabs(d) < 1e308) {
            CHECK(again.has_value(), asDouble->describe());
            const double e = *again->get<double>();
            CHECK(std::fabs(e - d) <= std::fabs(d) * 1e-14, asDouble->describe());
        }
    }
}

void checkTextInABuffer(const Variant& v) {
    const plat::AutoString* text = v.get<plat::AutoString>();
    if (!text) return;
    const std::string whole = text->toAnsi();
    for (const std::size_t room : {text->length(), text->length() / 2}) {
        std::string buffer(room + 1, '#');
        const std::string_view written = text->toAnsi(std::span<char>(buffer.data(), room));
        CHECK(written == std::string_view(whole).substr(0, room), v.describe());
        CHECK(buffer[room] == '#', v.describe());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Conversions of strings and currency read the regional settings from the
    // Windows directory: an empty one of the target's own gives the defaults.
    setenv("CORVID_WINDOWS_DIR", fuzzcheck::scratchDirectory().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    FuzzedDataProvider input(data + 1, size - 1);
    Referents refs;
    const Variant v = makeSource(data[0] % 14, input, refs);
    for (const VarType type : kTargets) {
        const auto direct = to(v, type);
        if (v.dereferenced() != v) CHECK(to(v.dereferenced(), type) == direct, v.describe());
    }
    checkRoundTrips(v);
    checkTextInABuffer(v);
    return 0;
}
