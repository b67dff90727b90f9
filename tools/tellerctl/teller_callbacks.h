// tellerctl's own routines for the callbacks a class takes through
// SetCallback, standing in for the teller application's. Each one reports its
// call as a JSON line, so a person or a test sees what the server asked for.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace plat {
class Menu;
class MenuMap;
}

namespace tellerctl {

class VerifyTable;

// What the teller application's screen shows of the callbacks (the main
// window, teller_window.h): the lines printed and the on-line state, told
// after the callback's line is written.
class TellerScreen {
public:
    virtual ~TellerScreen() = default;
    virtual void printed(std::string_view text) = 0;
    virtual void onLineChanged(bool online) = 0;
};

// nullptr: no screen. The screen must outlive its setting.
void SetTellerScreen(TellerScreen* screen);

// Where callback lines go (standard output unless set).
void SetCallbackOutput(std::FILE* out);

// The authority level the override verification routine answers for any
// teller ID and password, while it has no table.
void SetVerifierAuthority(std::int32_t level);

// The tellers the override verification routine knows; an empty table (the
// default) leaves it answering the authority level above. The table must
// outlive the calls; the routine's JSON line shows the ID and the answer,
// never the password.
void SetVerifierTable(const VerifyTable& table);

// The routine for a callback index 0..6 (4 and 5 are stored and never called;
// they get a routine that only reports).
void* CallbackRoutine(int index);

// The teller application's menu object (platform/ui/menu_object.h), which
// leads to the main menu, at the start of a block the server may read and
// write without harm: tellerctl passes it for every long* it does not supply
// otherwise (BuildHostMenus, OnTransaction).
std::int32_t* MenuObject();

// The teller application's main menu, which the menu handle callback (3)
// returns: six menus, the sixth (position 5, "&Host") holding the on-line
// item and the logging item, unchecked, as a teller application starts.
inline constexpr int kExitCommand = 1100;
inline constexpr int kCopyCommand = 1110;
inline constexpr int kPasteCommand = 1111;
inline constexpr int kVoidCommand = 1120;
inline constexpr int kLoansCommand = 1130;
inline constexpr int kJournalCommand = 1140;
inline constexpr int kTotalsCommand = 1141;
inline constexpr int kOnLineCommand = 1441;
inline constexpr int kLoggingCommand = 1458;
// The menus' identifiers in the menu map, 1 (&File) to 6 (&Host): the n-th
// menu of the bar has identifier n.
inline constexpr int kMenuCount = 6;
plat::Menu& MainMenu();

// The teller application's menu map, which the host menu callback (6)
// returns: the six menus under their identifiers, and the popups the server
// enters.
plat::MenuMap& MenuMap();

}  // namespace tellerctl
