// The teller's transaction form: the fields of one transaction, each a
// masked edit of its kind (or a drop-down list for a flag), the buttons that
// hand it to the host object, and a status line with what the last exchange
// came to.
//
// Each button starts a fresh record (InitHost), sets the filled fields into
// the object, calls its member and then asks GetBalance; every call goes
// through tellerctl's call runner, so each prints the JSON line tellerctl
// prints for it. The form runs modal over the main window "Corvid" (the
// layer's dialogs are modal); closing it ends the teller's session.
//
// Rule: the object, the main window and the output outlive the form.
#pragma once

#include "teller_window.h"

#include "platform/automation/dispatch.h"
#include "platform/ui/dialog.h"

#include <cstdio>
#include <string>
#include <vector>

namespace teller {

// Control ids: a UI script focuses the fields by them.
namespace field {
inline constexpr int Command = 1201;
inline constexpr int TellerId = 1202;
inline constexpr int Account = 1203;
inline constexpr int Amount = 1204;
inline constexpr int ChecksIn = 1205;
inline constexpr int CashOut = 1206;
inline constexpr int EffectiveDate = 1207;
inline constexpr int BookType = 1208;
inline constexpr int Reversal = 1209;
inline constexpr int Journal = 1210;
inline constexpr int Status = 1300;
}  // namespace field

namespace button {
inline constexpr int Post = 1401;
inline constexpr int Inquire = 1402;
inline constexpr int InstantInquiry = 1403;
inline constexpr int SignOn = 1404;
inline constexpr int SignOff = 1405;
inline constexpr int PassbookUpdate = 1406;
inline constexpr int Clear = 1407;
}  // namespace button

class TransactionForm : public plat::Dialog {
public:
    TransactionForm(plat::Dispatch& object, tellerctl::TellerWindow& mainWindow, std::FILE* out);

    // Whether a call the form made failed (its JSON line says why).
    bool anyFailed() const { return anyFailed_; }

protected:
    void onInitDialog() override;
    void onCommand(int id) override;

private:
    struct CallOutcome {
        bool failed = false;
        std::string result;   // the result as the JSON line shows it, "" for none
    };
    CallOutcome call(const std::string& member, std::vector<std::string> args);
    // InitHost and the filled fields; false when a field holds no value its
    // member takes (the call's line tells which).
    bool setFields();
    void exchange(int buttonId);
    void clear();
    std::string fieldText(int id) const;
    void showStatus(const std::string& exchangeText);

    plat::Dispatch& object_;
    tellerctl::TellerWindow& mainWindow_;
    std::FILE* out_;
    bool anyFailed_ = false;
};

}  // namespace teller
