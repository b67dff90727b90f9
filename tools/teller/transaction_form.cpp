/*
 * Shows the transaction dialog and turns each press of a call button into a chain of calls on the
 * automation object: reset the record, set the fields that hold something, make the button's own
 * call, then ask for the balance. The calls go through one method that prints the JSON line and
 * remembers a failure for the exit status; a refused setter or a failed main call ends the chain
 * early. One table of fields drives the layout, the control kinds and the clearing. Results go to
 * the main window first and are copied from there into the form's status line.
 */
#include "transaction_form.h"

#include "call_runner.h"
#include "json_reader.h"

#include "ovedit/covedit.h"

#include "platform/base/currency.h"
#include "platform/base/date.h"

#include <chrono>
#include <cstdlib>

namespace teller {

namespace {

using plat::ControlTemplate;
using plat::WindowClass;

constexpr int kLabelX = 6;
constexpr int kFieldX = 72;
constexpr int kFieldWidth = 90;
constexpr int kRow = 16;
constexpr int kTop = 6;

struct FieldSpec {
    int id;
    const char* label;
    int kind;
};

// The masked edits and their kinds; the two flags are drop-down lists
// (kind 8) whose first item is the record's default.
constexpr FieldSpec kFields[] = {
    {field::Command, "&Command:", marten::ovedit::kind::Integer},
    {field::TellerId, "&Teller ID:", marten::ovedit::kind::Text},
    {field::Journal, "&Journal #:", marten::ovedit::kind::Text},
    {field::Account, "&Account:", marten::ovedit::kind::UpperText},
    {field::Amount, "A&mount:", marten::ovedit::kind::Currency},
    {field::ChecksIn, "C&hecks in:", marten::ovedit::kind::Currency},
    {field::CashOut, "Cash &out:", marten::ovedit::kind::Currency},
    {field::EffectiveDate, "&Effective date:", marten::ovedit::kind::Date},
    {field::BookType, "&Book type:", marten::ovedit::kind::DropDownList},
    {field::Reversal, "&Reversal:", marten::ovedit::kind::DropDownList},
};

struct ButtonSpec {
    int id;
    const char* text;
};

constexpr ButtonSpec kButtons[] = {
    {button::Post, "&Post"},           {button::Inquire, "&Inquire"},
    {button::InstantInquiry, "I&nstant Inquiry"}, {button::SignOn, "&Sign On"},
    {button::SignOff, "Sign O&ff"},    {button::PassbookUpdate, "Passbook &Update"},
    {button::Clear, "C&lear"},
};

constexpr int kButtonX = 180;
constexpr int kButtonWidth = 70;
constexpr int kFormWidth = kButtonX + kButtonWidth + 6;
// The 10 is the number of rows in kFields: 6 + 16 * 10 + 4 = 170, just below the tenth row, which
// runs from 150 to 162. A field added to the table needs a higher number here, or its row runs
// into the status line.
constexpr int kStatusTop = kTop + kRow * 10 + 4;

plat::DialogTemplate formTemplate() {
    plat::DialogTemplate t;
    t.caption = "Transaction";
    t.cx = kFormWidth;
    t.cy = kStatusTop + 20;
    t.factory = marten::makeOVEditControl;
    int y = kTop;
    for (const FieldSpec& f : kFields) {
        t.controls.push_back(ControlTemplate{WindowClass::Static, -1, f.label, 0, kLabelX, y + 2, kFieldX - kLabelX - 2, 10});
        const bool list = f.kind == marten::ovedit::kind::DropDownList;
        // In a Windows dialog a combo box's height includes its dropped-down list, so a list gets
        // 40 where an edit gets 12.
        t.controls.push_back(ControlTemplate{list ? WindowClass::ComboBox : WindowClass::Edit, f.id, "", 0, kFieldX, y,
                                             kFieldWidth, list ? 40 : 12, true, marten::kOVEditClassName});
        y += kRow;
    }
    y = kTop;
    for (const ButtonSpec& b : kButtons) {
        t.controls.push_back(ControlTemplate{WindowClass::Button, b.id, b.text, 0, kButtonX, y, kButtonWidth, 14});
        y += kRow + 4;
    }
    t.controls.push_back(ControlTemplate{WindowClass::Static, field::Status, "", plat::style::StaticNoPrefix, kLabelX,
                                         kStatusTop, kFormWidth - 2 * kLabelX, 12});
    return t;
}

// Must name the same fields that kFields gives the kind DropDownList: fieldText and clear choose
// the control class by this test, and a list missing here would be treated as an edit.
bool isList(int id) { return id == field::BookType || id == field::Reversal; }

// A call's result as its JSON line shows it, as text: "0", "250.0000", "true".
std::string resultText(const tellerctl::JsonNode& node) {
    switch (node.kind) {
    case tellerctl::JsonNode::Kind::Number: {
        const long long whole = static_cast<long long>(node.number);
        // A whole number is printed without a fraction, so 3.0 gives "3"; others get the six
        // decimals of std::to_string, so 2.5 gives "2.500000".
        return static_cast<double>(whole) == node.number ? std::to_string(whole) : std::to_string(node.number);
    }
    case tellerctl::JsonNode::Kind::String: return node.text;
    case tellerctl::JsonNode::Kind::Bool: return node.boolean ? "true" : "false";
    default: return "";
    }
}

}  // namespace

TransactionForm::TransactionForm(plat::Dispatch& object, tellerctl::TellerWindow& mainWindow, std::FILE* out)
    : plat::Dialog(formTemplate()), object_(object), mainWindow_(mainWindow), out_(out) {}

void TransactionForm::onInitDialog() {
    for (const FieldSpec& f : kFields) marten::SetOVEditKind(*this, f.id, f.kind, true);
    // The record's defaults first: an account statement, not a reversal.
    if (auto* books = controlAs<marten::COVEditList>(field::BookType)) {
        // The order of the items carries meaning, here and for the reversal below: fieldText sends
        // the position and not the word, so Statement goes out as "0" and Passbook as "1".
        books->addItem("Statement");
        books->addItem("Passbook");
        books->select(0);
    }
    if (auto* reversal = controlAs<marten::COVEditList>(field::Reversal)) {
        reversal->addItem("No");
        reversal->addItem("Yes");
        reversal->select(0);
    }
    showStatus("");
    plat::setFocus(control(field::Command));
}

void TransactionForm::onCommand(int id) {
    switch (id) {
    case button::Clear: clear(); return;
    case button::Post:
    case button::Inquire:
    case button::InstantInquiry:
    case button::SignOn:
    case button::SignOff:
    case button::PassbookUpdate: exchange(id); return;
    default: plat::Dialog::onCommand(id);
    }
}

// The main window is told before the call runs, and the output is flushed after it, so a reader of
// the output gets each line at once. A failure stays in anyFailed_ even where the caller ignores
// the outcome. A report without a readable result leaves the result text empty.
TransactionForm::CallOutcome TransactionForm::call(const std::string& member, std::vector<std::string> args) {
    tellerctl::CallText text{member, std::move(args)};
    mainWindow_.entering(text.member, text.args);
    const tellerctl::CallReport report = tellerctl::RunCall(object_, text);
    std::fprintf(out_, "%s\n", report.json.c_str());
    std::fflush(out_);
    CallOutcome outcome;
    outcome.failed = report.failed;
    anyFailed_ = anyFailed_ || report.failed;
    if (auto line = tellerctl::ParseJson(report.json); line)
        if (const tellerctl::JsonNode* result = line.value().field("result")) outcome.result = resultText(*result);
    return outcome;
}

// An empty return means not set, and setFields then sends nothing. An existing list never returns
// that: with no selection (-1) it counts as its first item and gives "0".
std::string TransactionForm::fieldText(int id) const {
    const plat::Window* w = control(id);
    if (!w) return "";
    if (isList(id)) {
        const auto* list = dynamic_cast<const marten::COVEditList*>(w);
        return list ? std::to_string(std::max(list->selection(), 0)) : "";
    }
    const auto* edit = dynamic_cast<const marten::COVEdit*>(w);
    if (!edit || edit->text().empty()) return "";
    // The value as the member's argument reads it, not as the field shows it
    // ("$1,234.56", "12/25/26").
    const plat::Variant value = edit->GetValue();
    // A number field's empty value is 0 (0.00 for an amount): one left at
    // zero is not set, so the record keeps InitHost's blank.
    if (const auto* amount = value.get<plat::Currency>()) return amount->units == 0 ? "" : amount->toFixed4();
    if (const auto* date = value.get<plat::Date>()) return date->toIso();
    if (const auto* number = value.get<std::int32_t>()) return *number == 0 ? "" : std::to_string(*number);
    if (const auto* number = value.get<std::int16_t>()) return *number == 0 ? "" : std::to_string(*number);
    // A value of none of the types above goes as the field's text, so a "0" there is sent, while a
    // 0 in a number field is not.
    return edit->text();
}

bool TransactionForm::setFields() {
    // The reset must come first because empty fields are skipped below: an amount set for the
    // exchange before could otherwise stay in the record.
    if (call("InitHost", {}).failed) return false;
    struct Setter {
        int id;
        const char* member;
    };
    static constexpr Setter kSetters[] = {
        {field::TellerId, "SetTellerID"},   {field::Journal, "SetJnlSequence"}, {field::Command, "SetCommandID"},   {field::Account, "SetAccount"},
        {field::Amount, "SetTranAmt"},      {field::ChecksIn, "SetChecksInAmt"}, {field::CashOut, "SetCashOutAmt"},
        {field::EffectiveDate, "SetEffDate"}, {field::BookType, "SetBookType"}, {field::Reversal, "SetReversal"},
    };
    // The lists are sent even when untouched, so a form with only command 5 filled in calls
    // SetCommandID, SetBookType and SetReversal. The first refused value ends the chain.
    for (const Setter& s : kSetters) {
        const std::string value = fieldText(s.id);
        if (value.empty()) continue;
        if (call(s.member, {value}).failed) return false;
    }
    return true;
}

void TransactionForm::exchange(int buttonId) {
    std::string member;
    std::vector<std::string> args;
    switch (buttonId) {
    case button::Post: member = "Post", args = {"0"}; break;
    case button::Inquire: member = "Inquire", args = {"0", "1"}; break;
    case button::InstantInquiry: member = "InstantInquiry"; break;
    // The ID field holds text, and atoi makes a plain number of it: "0042" becomes "42", and an
    // empty field becomes "0".
    case button::SignOn: member = "TellerSignOn", args = {std::to_string(std::atoi(fieldText(field::TellerId).c_str()))}; break;
    case button::SignOff: member = "TellerSignOff", args = {"0"}; break;
    case button::PassbookUpdate: member = "PbUpdate", args = {"0"}; break;
    default: return;
    }
    if (!setFields()) {
        showStatus(member + " not sent: a field was refused");
        return;
    }
    // Only the button's own call is timed; the setters before it and GetBalance after it do not
    // count.
    const auto started = std::chrono::steady_clock::now();
    const CallOutcome done = call(member, args);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    if (done.failed) {
        showStatus(member + " failed");
        return;
    }
    // A failed balance shows as "-" and leaves the exchange standing, though call() still counts
    // it, so the program ends with status 1. With result 0, balance 250.0000 and 12 ms, a Post
    // reads "Post    Status 0    Balance 250.0000    Response 12 ms".
    const CallOutcome balance = call("GetBalance", {});
    std::string text = member + "    Status " + (done.result.empty() ? std::string("-") : done.result);
    text += "    Balance " + (balance.failed ? std::string("-") : balance.result);
    text += "    Response " + std::to_string(took) + " ms";
    showStatus(text);
}

void TransactionForm::clear() {
    for (const FieldSpec& f : kFields) {
        if (isList(f.id)) {
            if (auto* list = controlAs<marten::COVEditList>(f.id)) list->select(0);
        } else if (auto* edit = controlAs<marten::COVEdit>(f.id)) {
            // A new formatter resets the text to the kind's empty value; one
            // for the kind the edit has already is never made, so the edit
            // passes through another kind on the way.
            const int other = f.kind == marten::ovedit::kind::Text ? marten::ovedit::kind::PlainText
                                                                   : marten::ovedit::kind::Text;
            edit->SetKind(other);
            edit->SetKind(f.kind);
        }
    }
    // Resets the object's record along with the form. The outcome is not looked at here, but a
    // failure still counts in the exit status.
    call("InitHost", {});
    plat::setFocus(control(field::Command));
}

void TransactionForm::showStatus(const std::string& exchangeText) {
    // The main window gets the new text before statusText() is read; the other way round the form
    // would show the line of the exchange before.
    mainWindow_.showExchange(exchangeText);
    if (plat::Window* status = control(field::Status)) status->setText(mainWindow_.statusText());
}

}  // namespace teller
