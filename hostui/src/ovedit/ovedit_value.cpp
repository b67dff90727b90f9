// The masked edit's value as an automation VARIANT, in and out, by kind.
#include "ovedit/ov_date_format.h"
#include "ovedit/ov_number_format.h"
#include "ovedit/ovedit_engine.h"

#include "platform/config/regional.h"

#include <cmath>
#include <cstdlib>

namespace marten::ovedit {

namespace {

// Answers nothing both when the conversion fails and when the result does not hold a T, so T must
// be the C++ type that goes with `type`, as std::int32_t goes with VarType::Long. The value is
// dereferenced first, so one passed by reference converts like a plain one.
template <class T>
std::optional<T> convert(const plat::Variant& value, plat::VarType type) {
    plat::Variant out;
    if (value.dereferenced().changeType(type, out) != plat::Status::Ok) return std::nullopt;
    if (const T* v = out.get<T>()) return *v;
    return std::nullopt;
}

}  // namespace

bool OVEditEngine::setValue(const plat::Variant& value) {
    using plat::VarType;
    std::string text;
    // Each case builds the new text in a local, so a failed conversion returns before text_ or the
    // selection has changed.
    switch (kind_) {
    case kind::Integer:
    case kind::DropDownList: {
        const auto v = convert<std::int32_t>(value, VarType::Long);
        if (!v) return false;
        text = std::to_string(*v);
        break;
    }
    case kind::Currency: {
        const auto v = convert<plat::Currency>(value, VarType::Currency);
        if (!v) return false;
        text = plat::formatNumber(*v, locale_.settings);
        break;
    }
    case kind::Date:
    case kind::Time: {
        const auto v = convert<plat::Date>(value, VarType::Date);
        if (!v) return false;
        // A date keeps its day in the whole part and its time in the fraction. The Date kind drops
        // the fraction, so 45000.75 is written as 45000; the Time kind passes the value whole and
        // leaves the choice to its pattern.
        text = kind_ == kind::Date ? writeDate(std::trunc(v->value), locale_.datePattern)
                                   : writeDate(v->value, locale_.timePattern);
        break;
    }
    case kind::Decimal: {
        const auto v = convert<double>(value, VarType::Double);
        if (!v) return false;
        // The cast is unchecked: it relies on kind_ and format_ changing together, as setKind
        // does.
        text = static_cast<COVDecimalFormat&>(*format_).printed(*v);
        break;
    }
    default: {
        const auto v = convert<plat::AutoString>(value, VarType::String);
        if (!v) return false;
        text = v->toAnsi();
        break;
    }
    }
    text_ = std::move(text);
    if (kind_ != kind::DropDownList) format_->format();
    // The old offsets may lie past the end of the new text, so the selection is set again.
    select(selection_.start, selection_.end);
    return true;
}

plat::Variant OVEditEngine::value() const {
    switch (kind_) {
    case kind::Integer: {
        // unformat rewrites the string its formatter was given. Working on a copy leaves the shown
        // text as it is and lets this method stay const.
        std::string bare = text_;
        COVIntegerFormat(bare, locale_).unformat();
        return plat::Variant(COVIntegerFormat::leadingInteger(bare));
    }
    case kind::DropDownList: return plat::Variant(COVIntegerFormat::leadingInteger(text_));
    case kind::Currency: {
        const auto v = plat::parseCurrency(text_, locale_.settings);
        // Text that does not parse gives an empty variant, not a zero amount, so a caller asking
        // it for a Currency must expect null.
        return v ? plat::Variant(*v) : plat::Variant();
    }
    case kind::Date:
    case kind::Time: {
        const auto v = kind_ == kind::Date ? parseDatePart(text_, locale_) : parseTimePart(text_, locale_);
        return v ? plat::Variant(plat::Date{*v}) : plat::Variant();
    }
    case kind::Decimal: {
        std::string bare = text_;
        COVDecimalFormat reader(bare, locale_);
        reader.unformat();
        return plat::Variant(reader.leadingDouble(bare));
    }
    default: return plat::Variant::fromAnsi(text_);
    }
}

}  // namespace marten::ovedit
