// The masked edit's engine under random kinds, locales and keystrokes:
// characters, the control's own keys, pastes, selections and moves of the
// focus, in any order.
//
// Checked after every step:
// - the selection lies within the text;
// - a keystroke never makes a text that was within the kind's maximum
//   length longer than it;
// - a refused keystroke leaves the text and the selection as they were;
// - a digit or separator typed into a date that stands in the locale's
//   layout (digits in the fields, the separator between them) keeps it in
//   that layout;
// - a field left (formatted), entered (bared) and left again shows the same
//   text, and its value put into a fresh field of the same kind shows that
//   text too.
#include "fuzz_check.h"
#include "ovedit/ov_date_format.h"
#include "ovedit/ov_tax_id_format.h"
#include "ovedit/ovedit_engine.h"

#include "platform/base/clock.h"
#include "platform/loop/keys.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

using marten::ovedit::EditLocale;
using marten::ovedit::OVEditEngine;
using marten::ovedit::Outcome;

EditLocale localeOf(int which) {
    plat::RegionalSettings s;
    if (which == 1) {
        s.decimalSeparator = ",", s.thousandSeparator = ".", s.negativeNumberStyle = 0;
        s.dateSeparator = ".", s.shortDatePicture = "dd.MM.yyyy", s.timePicture = "HH:mm:ss";
    } else if (which == 2) {
        s.thousandSeparator = " ", s.negativeNumberStyle = 3;
        s.dateSeparator = "-", s.shortDatePicture = "yyyy-MM-dd", s.timePicture = "HH:mm";
    }
    return EditLocale::of(s);
}

// The step's state, for failure messages.
std::string stateOf(const OVEditEngine& e) {
    return "kind " + std::to_string(e.kind()) + " text " + fuzzcheck::escaped(e.text()) + " [" +
           std::to_string(e.selection().start) + "," + std::to_string(e.selection().end) + "]";
}

bool plainAscii(const std::string& t) {
    for (char c : t)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
    return true;
}

// A date text is laid out as the keystroke rules lay it: no longer than the
// layout, the separator where one goes and digits everywhere else.
bool inDateLayout(const std::string& t, const EditLocale& locale) {
    using marten::ovedit::DateLayout;
    const DateLayout layout = DateLayout::of(marten::ovedit::dateOrderOf(locale.datePattern));
    if (t.size() > DateLayout::kLength) return false;
    for (std::size_t k = 0; k < t.size(); ++k) {
        const bool separatorAt = k == layout.slots[1].start - 1 || k == layout.slots[2].start - 1;
        if (separatorAt ? t[k] != locale.dateSeparator : (t[k] < '0' || t[k] > '9')) return false;
    }
    return true;
}

void checkRoundTrip(OVEditEngine& e) {
    e.leave();
    const std::string shown = e.text();
    e.enter();
    e.leave();
    CHECK(e.text() == shown, "left again: " + fuzzcheck::escaped(shown) + " became " + stateOf(e));
    if (e.kind() == marten::ovedit::kind::DropDownList || !plainAscii(shown)) return;
    const plat::Variant value = e.value();
    if (value.isEmpty()) return;
    OVEditEngine fresh(e.locale());
    fresh.setKind(e.kind());
    CHECK(fresh.setValue(value), "value " + value.describe() + " of " + stateOf(e));
    CHECK(fresh.text() == shown, "value " + value.describe() + " shows " + fuzzcheck::escaped(fresh.text()) +
                                     ", the field " + fuzzcheck::escaped(shown));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static plat::ManualClock today{plat::LocalDateTime{2026, 7, 25, 14, 30, 5, 0, 7}};
    plat::setClock(&today);
    FuzzedDataProvider in(data, size);
    static constexpr std::array<int, 13> kKinds = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 32, 77};
    OVEditEngine e(localeOf(in.ConsumeIntegralInRange(0, 2)));
    e.setKind(kKinds[in.ConsumeIntegralInRange<std::size_t>(0, kKinds.size() - 1)]);
    if (auto* tax = dynamic_cast<marten::ovedit::COVTaxIdFormat*>(&e.format())) tax->setNoneOption(in.ConsumeBool());
    static constexpr std::array<std::uint32_t, 6> kKeys = {plat::vk::Left, plat::vk::Right, plat::vk::Home,
                                                           plat::vk::End,  plat::vk::Back,  plat::vk::Delete};
    while (in.remaining_bytes() > 0) {
        const std::string before = e.text();
        const marten::ovedit::Selection sel = e.selection();
        const std::size_t max = e.format().maximumLength();
        switch (in.ConsumeIntegralInRange(0, 9)) {
        case 6: e.keyDown(kKeys[in.ConsumeIntegralInRange<std::size_t>(0, kKeys.size() - 1)], in.ConsumeBool()); break;
        case 7: e.paste(in.ConsumeRandomLengthString(24)); break;
        case 8: {
            const auto a = in.ConsumeIntegral<std::uint8_t>(), b = in.ConsumeIntegral<std::uint8_t>();
            e.select(a, b);
            break;
        }
        case 9:
            if (in.ConsumeBool()) e.enter();
            else e.leave();
            break;
        default: {
            const char c = in.ConsumeIntegral<char>();
            const Outcome outcome = e.typeChar(c);
            if (outcome != Outcome::Accepted) {
                CHECK(e.text() == before && e.selection() == sel,
                      "refused " + fuzzcheck::escaped(std::string(1, c)) + " changed " +
                          fuzzcheck::escaped(before) + " to " + stateOf(e));
            }
            const bool steps = (c == '+' || c == '-') && before.size() >= 8;
            const bool dateKey = (c >= '0' && c <= '9') || c == e.locale().dateSeparator;
            if (e.kind() == marten::ovedit::kind::Date && outcome == Outcome::Accepted && dateKey && !steps &&
                sel.start == sel.end && inDateLayout(before, e.locale()))
                CHECK(inDateLayout(e.text(), e.locale()), "typed " + fuzzcheck::escaped(std::string(1, c)) + " into " +
                                                             fuzzcheck::escaped(before) + ": " + stateOf(e));
            if (before.size() <= max)
                CHECK(e.text().size() <= max, "typed " + fuzzcheck::escaped(std::string(1, c)) + " past " +
                                                  std::to_string(max) + ": " + stateOf(e));
            break;
        }
        }
        CHECK(e.selection().start <= e.selection().end && e.selection().end <= e.text().size(), stateOf(e));
    }
    checkRoundTrip(e);
    plat::setClock(nullptr);
    return 0;
}
