// tellerctl's own routines for the callbacks a class takes through
// SetCallback, standing in for the teller application's. Each one reports its
// call as a JSON line, so a person or a test sees what the server asked for.
#pragma once

#include <cstdint>
#include <cstdio>

namespace plat {
class Menu;
}

namespace tellerctl {

class VerifyTable;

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

// The teller application's menu object, as far as tellerctl has one: a block
// the server may read and write without harm.
std::int32_t* MenuObject();

// The teller application's main menu, which the menu handle callback (3)
// returns: six menus, the sixth (position 5, "&Host") holding the on-line
// item and the logging item, unchecked, as a teller application starts.
inline constexpr int kExitCommand = 1100;
inline constexpr int kOnLineCommand = 1441;
inline constexpr int kLoggingCommand = 1458;
plat::Menu& MainMenu();

}  // namespace tellerctl
