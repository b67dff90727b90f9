/*
 * Keeps the text and selection of the masked edit and applies keys, cut, paste and focus changes
 * to them. The formatter for the current kind is bound to the same text string, so both sides edit
 * one copy. A typed character is judged with the selection taken out, then either placed or undone
 * in full. Entering the field bares the text, leaving it formats it, and refusals go back to the
 * caller as an outcome.
 */
#include "ovedit/ovedit_engine.h"

#include "ovedit/ov_date_format.h"
#include "ovedit/ov_number_format.h"
#include "ovedit/ov_tax_id_format.h"

#include "platform/loop/keys.h"

#include <algorithm>
#include <cctype>

namespace marten::ovedit {

int beepsOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::Beep: return 1;
    case Outcome::DoubleBeep: return 2;
    case Outcome::Accepted:
    case Outcome::Silent: break;
    }
    return 0;
}

namespace {

Outcome refusal(int beeps) {
    if (beeps >= 2) return Outcome::DoubleBeep;
    return beeps == 1 ? Outcome::Beep : Outcome::Silent;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::unique_ptr<COVFormat> makeFormat(int kind, std::string& text, const EditLocale& locale) {
    switch (kind) {
    case kind::Integer: return std::make_unique<COVIntegerFormat>(text, locale);
    case kind::Currency: return std::make_unique<COVCurrencyFormat>(text, locale);
    case kind::Date: return std::make_unique<COVDateFormat>(text, locale);
    case kind::Time: return std::make_unique<COVTimeFormat>(text, locale);
    case kind::TaxId: return std::make_unique<COVTaxIdFormat>(text, locale);
    case kind::Zip: return std::make_unique<COVZipFormat>(text, locale);
    case kind::Decimal: return std::make_unique<COVDecimalFormat>(text, locale);
    // Upper-case text lands here too: its formatter is the plain one, and the engine raises the
    // letters itself.
    default: return std::make_unique<COVTextFormat>(text, locale);
    }
}

// The formatter is built from the members, since the parameter has been moved from by then; text_
// and locale_ must therefore be declared ahead of format_.
OVEditEngine::OVEditEngine(EditLocale locale)
    : locale_(std::move(locale)), format_(makeFormat(kind::Text, text_, locale_)) {}

void OVEditEngine::setKind(int kind) {
    kind_ = kind;
    format_.reset();
    // The new formatter starts with its kind's default bounds, decimals and lengths, so callers
    // must set theirs after the kind, not before.
    format_ = makeFormat(kind, text_, locale_);
    // This is the formatter's reset(), not the pointer's: it replaces the old kind's text with the
    // new kind's blank, "" for plain text and "0" for whole numbers.
    format_->reset();
    selection_ = {};
}

void OVEditEngine::load(std::string text, Selection selection) {
    text_ = std::move(text);
    select(selection.start, selection.end);
}

// Keeps start <= end <= text size, which the erase and replace calls rely on. On a text of five
// characters, select(9, 2) gives 2 to 5.
void OVEditEngine::select(std::size_t start, std::size_t end) {
    start = std::min(start, text_.size());
    end = std::min(end, text_.size());
    selection_ = {std::min(start, end), std::max(start, end)};
}

void OVEditEngine::replaceSelection(const std::string& with) {
    text_.replace(selection_.start, selection_.end - selection_.start, with);
    selection_.start = selection_.end = selection_.start + with.size();
}

Outcome OVEditEngine::typeChar(char c) {
    if (kind_ == kind::DropDownList) return Outcome::Silent;
    select(selection_.start, selection_.end);
    if (c == '\b') {
        keyDown(plat::vk::Back, false);
        return Outcome::Accepted;
    }
    // Control characters are dropped without a beep. The unsigned cast keeps bytes above 0x7F from
    // counting as negative and being dropped with them.
    if (static_cast<unsigned char>(c) < 0x20) return Outcome::Silent;
    const Selection sel = selection_;
    // Saved before the selection is erased, so that a refusal can put back both the text and the
    // selection.
    const std::string before = text_;
    const bool selected = sel.start != sel.end;
    if (selected) text_.erase(sel.start, sel.end - sel.start);
    // Judging the text without its selection lets a full field be typed over.
    const CharVerdict verdict = format_->characterTest(c, sel.start);
    auto refuse = [&](int beeps) {
        text_ = before;
        selection_ = sel;
        return refusal(beeps);
    };
    if (verdict.code == CharVerdict::Refuse) return refuse(verdict.beeps);

    if (kind_ == kind::Date) {
        const char sep = locale_.dateSeparator;
        // In a text shorter than eight characters, '+' and '-' are treated as ordinary characters
        // by the steps below.
        if (verdict.code == CharVerdict::Special && before.size() >= 8) {
            // The step reads the whole date, whatever is selected of it.
            const auto stepped = stepDate(before, c == '+', locale_);
            if (!stepped) return refuse(1);
            text_ = *stepped;
            selection_ = {text_.size(), text_.size()};
            return Outcome::Accepted;
        }
        if (selected) {
            if (!isDigit(c)) return refuse(1);
            // The digit starts the date afresh, even when only part of it was selected: '3' typed
            // over the "02" of "01/02/2024" leaves "3".
            text_ = std::string(1, c);
            selection_ = {1, 1};
            return Outcome::Accepted;
        }
        const DateKeyResult r = dateEntryKey(text_, sel.start, c, sep, dateOrderOf(locale_.datePattern));
        if (!r.accepted) return refuse(r.beeps);
        text_ = r.text;
        selection_ = {r.caret, r.caret};
        return Outcome::Accepted;
    }
    if (kind_ == kind::TaxId) {
        // The formatter has already placed the character, so only the caret is fetched. The cast
        // holds because setKind() changes kind_ and format_ together.
        const std::size_t caret = static_cast<COVTaxIdFormat&>(*format_).caret();
        selection_ = {caret, caret};
        return Outcome::Accepted;
    }
    // The text goes back to its full state because replaceSelection() removes the selection and
    // inserts the character in one step.
    text_ = before;
    selection_ = sel;
    const char shown = kind_ == kind::UpperText ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    replaceSelection(std::string(1, shown));
    return Outcome::Accepted;
}

bool OVEditEngine::keyDown(std::uint32_t key, bool shift) {
    select(selection_.start, selection_.end);
    Selection& s = selection_;
    switch (key) {
    case plat::vk::Right: {
        // The end moves on; without Shift the caret collapses onto it.
        const std::size_t to = std::min(s.end + 1, text_.size());
        s = shift ? Selection{s.start, to} : Selection{to, to};
        return true;
    }
    case plat::vk::Left: {
        // Shift+Left moves the start and Shift+Right the end, so with Shift held the arrows only
        // widen the selection.
        const std::size_t to = s.start > 0 ? s.start - 1 : 0;
        s = shift ? Selection{to, s.end} : Selection{to, to};
        return true;
    }
    case plat::vk::Home: s = shift ? Selection{0, s.end} : Selection{0, 0}; return true;
    case plat::vk::End:
        s = shift ? Selection{s.start, text_.size()} : Selection{text_.size(), text_.size()};
        return true;
    case plat::vk::Back:
        if (kind_ == kind::DropDownList) return false;
        // With nothing selected, the character before the caret is selected first and then removed
        // like any selection; at position 0 nothing changes, yet the key counts as handled.
        if (s.start == s.end && s.start > 0) --s.start;
        replaceSelection("");
        return true;
    case plat::vk::Delete:
        if (kind_ == kind::DropDownList) return false;
        if (s.start == s.end && s.end < text_.size()) ++s.end;
        replaceSelection("");
        return true;
    default: return false;
    }
}

std::string OVEditEngine::cut() {
    select(selection_.start, selection_.end);
    std::string taken = text_.substr(selection_.start, selection_.end - selection_.start);
    replaceSelection("");
    return taken;
}

void OVEditEngine::paste(const std::string& clip) {
    select(selection_.start, selection_.end);
    // Only the first line of the clip goes in; without a line break, all of it does.
    std::string with = clip.substr(0, clip.find_first_of("\r\n"));
    const std::size_t keep = text_.size() - (selection_.end - selection_.start);
    const std::size_t max = format_->maximumLength();
    // With a maximum of 10 and 8 characters of which 3 are selected, 5 stay and 5 may come in. The
    // comparison keeps the unsigned subtraction from wrapping when the text is already over the
    // maximum; the paste then only removes the selection.
    with.resize(std::min(with.size(), keep < max ? max - keep : 0));
    if (kind_ == kind::UpperText)
        for (char& c : with) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    replaceSelection(with);
}

void OVEditEngine::enter() {
    format_->unformat();
    // Set after baring, which changes the length; with everything selected, the first key typed
    // replaces the old value.
    selection_ = {0, text_.size()};
}

void OVEditEngine::leave() {
    format_->format();
    // Formatting can shorten the text, as "007" to "7", so the old offsets are brought back inside
    // it.
    select(selection_.start, selection_.end);
}

}  // namespace marten::ovedit
