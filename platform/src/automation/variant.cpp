/*
 * Converts automation values from one type to another and describes them as text. changeType is
 * the centre: it first follows a reference to the value behind it, returns early when the type
 * already fits, and otherwise picks a conversion by target type. Numeric targets share numberOf
 * for stored numbers and parseNumber for text, and toInteger adds rounding and a range check. Text
 * is tried in an invariant form before the user's regional settings. Failures come back as a
 * status: TypeMismatch when there is no conversion, Overflow when the value is out of range.
 */
#include "platform/automation/variant.h"

#include "platform/automation/dispatch.h"
#include "platform/config/regional.h"

#include "base/text_compare.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>

namespace plat {

namespace {

using detail::equalsNoCase;

struct TypeName {
    VarType type;
    std::string_view name;
};

constexpr std::array kTypeNames{
    TypeName{VarType::Empty, "empty"},      TypeName{VarType::Short, "short"},
    TypeName{VarType::Long, "long"},        TypeName{VarType::Double, "double"},
    TypeName{VarType::Currency, "CY"},      TypeName{VarType::Date, "DATE"},
    TypeName{VarType::String, "BSTR"},      TypeName{VarType::Dispatch, "IDispatch*"},
    TypeName{VarType::Bool, "BOOL"},        TypeName{VarType::Any, "VARIANT"},
    TypeName{VarType::Address, "address"},  TypeName{VarType::ShortRef, "short*"},
    TypeName{VarType::LongRef, "long*"},    TypeName{VarType::StringRef, "BSTR*"},
    TypeName{VarType::Void, "void"},
};

// Rounds half to even, as automation rounds a double into an integer.
double roundHalfEven(double v) {
    // So 2.5 gives 2 and 3.5 gives 4.
    double r = std::nearbyint(v);   // the default rounding mode is to nearest, ties to even
    return r;
}

// Empty counts as 0 and a true Bool as -1, whatever nonzero value it stores. Strings, objects,
// addresses and references give nothing, which leaves callers to try text parsing or report a
// mismatch.
std::optional<double> numberOf(const Variant& v) {
    if (v.isEmpty()) return 0.0;
    if (auto p = v.get<std::int16_t>()) return *p;
    if (auto p = v.get<std::int32_t>()) return *p;
    if (auto p = v.get<double>()) return *p;
    if (auto p = v.get<Bool>()) return p->value ? -1.0 : 0.0;
    if (auto p = v.get<Currency>()) return p->toDouble();
    if (auto p = v.get<Date>()) return p->value;
    return std::nullopt;
}

// Strips spaces and tabs only, so a line break at either end stays. Text made up of nothing else
// becomes empty.
std::string trimmed(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// A number text: invariant first (what programs write), then the locale.
std::optional<double> parseNumber(const std::string& text) {
    std::string t = trimmed(text);
    if (t.empty()) return std::nullopt;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // spoil the test below.
    errno = 0;
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    // The whole text must be used up: "12abc" stops early and goes on to the regional parser, as
    // do "inf" and "1e999".
    if (end == t.c_str() + t.size() && errno == 0 && std::isfinite(d)) return d;
    if (auto c = parseCurrency(t, userRegionalSettings())) return c->toDouble();
    return std::nullopt;
}


Status toInteger(const Variant& in, double lo, double hi, double& out) {
    std::optional<double> n = numberOf(in);
    if (!n) {
        const AutoString* s = in.get<AutoString>();
        if (!s) return Status::TypeMismatch;
        n = parseNumber(s->toAnsi());
        if (!n) return Status::TypeMismatch;
    }
    double r;
    if (auto c = in.get<Currency>()) {
        // Currency rounds half to even on its exact value, not its double.
        std::int64_t whole = c->units / Currency::kScale;
        // Division truncates toward zero and the remainder keeps the sign, hence the two mirrored
        // tests. 25000 units split into 2 and 5000 and stay 2, as 2 is even; 35000 become 4, and
        // -15000 become -2.
        std::int64_t frac = c->units % Currency::kScale;
        if (frac > 5000 || (frac == 5000 && (whole & 1))) ++whole;
        if (frac < -5000 || (frac == -5000 && (whole & 1))) --whole;
        r = static_cast<double>(whole);
    } else {
        r = roundHalfEven(*n);
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(r >= lo && r <= hi)) return Status::Overflow;
    out = r;
    return Status::Ok;
}

std::string textOf(double d) {
    char buf[64];
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3.
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

}  // namespace

std::string_view varTypeName(VarType type) {
    for (const auto& row : kTypeNames)
        if (row.type == type) return row.name;
    return "unknown";
}

VarType Variant::type() const {
    // The order must match the alternatives of value_, since the index picks the type. A new
    // alternative needs its row at the same position.
    static constexpr VarType kByIndex[] = {
        VarType::Empty,  VarType::Short,    VarType::Long,    VarType::Double,   VarType::Bool,
        VarType::Currency, VarType::Date,   VarType::String,  VarType::Dispatch, VarType::Address,
        VarType::ShortRef, VarType::LongRef, VarType::StringRef,
    };
    return kByIndex[value_.index()];
}

// A null reference becomes an Empty value. Values that are not references are returned as a copy.
Variant Variant::dereferenced() const {
    if (auto p = get<std::int16_t*>()) return *p ? Variant(**p) : Variant();
    if (auto p = get<std::int32_t*>()) return *p ? Variant(**p) : Variant();
    if (auto p = get<AutoString*>()) return *p ? Variant(**p) : Variant();
    return *this;
}

Status Variant::changeType(VarType target, Variant& out) const {
    // This is a separate copy, so out may be the very variant being converted. On failure out is
    // left unchanged.
    const Variant in = dereferenced();
    if (target == VarType::Any) {
        out = in;
        return Status::Ok;
    }
    if (in.type() == target) {
        out = in;
        return Status::Ok;
    }
    // Objects and addresses have already passed if the target was their own type or Any. From here
    // on they convert to nothing, not even Empty.
    if (in.get<Address>() || in.get<DispatchPtr>()) return Status::TypeMismatch;

    switch (target) {
    case VarType::Empty:
        out = Variant();
        return Status::Ok;
    case VarType::Short: {
        double r = 0;
        Status s = toInteger(in, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max(), r);
        if (s == Status::Ok) out = Variant(static_cast<std::int16_t>(r));
        return s;
    }
    case VarType::Long: {
        double r = 0;
        Status s = toInteger(in, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), r);
        if (s == Status::Ok) out = Variant(static_cast<std::int32_t>(r));
        return s;
    }
    case VarType::Double: {
        std::optional<double> n = numberOf(in);
        if (!n) {
            // Text is parsed only here, since numberOf gives nothing for a string.
            if (auto s = in.get<AutoString>()) n = parseNumber(s->toAnsi());
        }
        if (!n) return Status::TypeMismatch;
        out = Variant(*n);
        return Status::Ok;
    }
    case VarType::Bool: {
        // The words are tried before numbers, without regard to case. Other text must parse as a
        // number, so "0" is false, "2.5" is true and empty text is a mismatch.
        if (auto s = in.get<AutoString>()) {
            std::string t = trimmed(s->toAnsi());
            if (equalsNoCase(t, "true") || equalsNoCase(t, "#TRUE#")) { out = Variant(Bool::of(true)); return Status::Ok; }
            if (equalsNoCase(t, "false") || equalsNoCase(t, "#FALSE#")) { out = Variant(Bool::of(false)); return Status::Ok; }
            std::optional<double> n = parseNumber(t);
            if (!n) return Status::TypeMismatch;
            out = Variant(Bool::of(*n != 0));
            return Status::Ok;
        }
        // Testing the stored units avoids a detour through double.
        if (auto c = in.get<Currency>()) { out = Variant(Bool::of(c->units != 0)); return Status::Ok; }
        std::optional<double> n = numberOf(in);
        if (!n) return Status::TypeMismatch;
        out = Variant(Bool::of(*n != 0));
        return Status::Ok;
    }
    case VarType::Currency: {
        if (auto s = in.get<AutoString>()) {
            std::string t = s->toAnsi();
            std::optional<Currency> c = Currency::parseInvariant(trimmed(t));
            if (!c) c = parseCurrency(t, userRegionalSettings());
            if (!c) return Status::TypeMismatch;
            out = Variant(*c);
            return Status::Ok;
        }
        if (auto p = in.get<std::int16_t>()) { out = Variant(Currency::fromUnits(*p * Currency::kScale)); return Status::Ok; }
        // Widening comes before the multiplication, because a large Long times the scale does not
        // fit in 32 bits. Integers skip the double path and so stay exact.
        if (auto p = in.get<std::int32_t>()) { out = Variant(Currency::fromUnits(std::int64_t{*p} * Currency::kScale)); return Status::Ok; }
        std::optional<double> n = numberOf(in);
        if (!n) return Status::TypeMismatch;
        std::optional<Currency> c = Currency::fromDouble(*n);
        // The source is known to be a number here, so a failed conversion is reported as a range
        // problem, not a type problem.
        if (!c) return Status::Overflow;
        out = Variant(*c);
        return Status::Ok;
    }
    case VarType::Date: {
        if (auto s = in.get<AutoString>()) {
            std::string t = trimmed(s->toAnsi());
            std::optional<Date> d = Date::parseIso(t);
            if (!d) d = parseDateTime(t, userRegionalSettings());
            if (!d) return Status::TypeMismatch;
            out = Variant(*d);
            return Status::Ok;
        }
        // The number is taken directly as the date value, so an Empty variant becomes date 0.
        std::optional<double> n = numberOf(in);
        if (!n) return Status::TypeMismatch;
        // The range automation dates cover: years 100 to 9999.
        if (!(*n >= -657434.0 && *n < 2958466.0)) return Status::Overflow;
        out = Variant(Date{*n});
        return Status::Ok;
    }
    case VarType::String: {
        // Currency follows the user's regional settings, while dates are written in ISO form and
        // doubles with textOf, so only the currency text is tied to those settings.
        std::string text;
        if (in.isEmpty()) text = "";
        else if (auto p = in.get<std::int16_t>()) text = std::to_string(*p);
        else if (auto p = in.get<std::int32_t>()) text = std::to_string(*p);
        else if (auto p = in.get<double>()) text = textOf(*p);
        else if (auto p = in.get<Bool>()) text = p->value ? "True" : "False";
        else if (auto p = in.get<Currency>()) text = formatNumber(*p, userRegionalSettings());
        else if (auto p = in.get<Date>()) text = p->toIso();
        else return Status::TypeMismatch;
        out = Variant::fromAnsi(text);
        return Status::Ok;
    }
    // Reference, object, address and void targets end up here, since no value is converted into
    // them.
    default:
        return Status::TypeMismatch;
    }
}

std::string Variant::describe() const {
    std::string name(varTypeName(type()));
    Variant asText;
    if (auto p = get<AutoString>()) return name + " \"" + p->toUtf8() + "\"";
    // Currency is shown in a fixed form rather than through changeType, which would bring in the
    // regional settings.
    if (auto p = get<Currency>()) return name + " " + p->toFixed4();
    if (auto p = get<Bool>()) return name + " " + std::to_string(p->value);
    // For pointer-like values the type name is enough. Returning here also keeps changeType from
    // following a reference.
    if (type() == VarType::Address || type() == VarType::Dispatch || type() == VarType::ShortRef ||
        type() == VarType::LongRef || type() == VarType::StringRef)
        return name;
    if (changeType(VarType::String, asText) == Status::Ok) return name + " " + asText.get<AutoString>()->toUtf8();
    return name;
}

std::ostream& operator<<(std::ostream& out, const Variant& value) { return out << value.describe(); }

}  // namespace plat
