// Runs one call on an automation object and describes it as a JSON line.
//
// A property is read by its name alone and written by its name and a value;
// a method takes one word per parameter. Parameters that are addresses (a
// long*: a reply buffer, a routine, the teller application's menu object) are
// supplied by tellerctl itself, whatever word stands in their place.
#pragma once

#include "call_syntax.h"

#include "platform/automation/dispatch.h"

#include <string>

namespace tellerctl {

struct CallReport {
    std::string json;   // the line to print
    bool failed = false;
};

CallReport RunCall(plat::Dispatch& object, const CallText& call);

// Whether a parameter is supplied by tellerctl rather than typed.
bool IsClientSupplied(const plat::MemberInfo& member, std::size_t param);

// "Read takes 7 arguments (buffer, length, ...), got 6": the names when the
// class's table gives them.
std::string ArityError(const plat::MemberInfo& member, std::size_t given);

// The --list line of a member, with "names" when the table gives them.
std::string DescribeMember(const plat::MemberInfo& member);

// Registers tellerctl's routines with a class that takes callbacks.
void RegisterCallbacks(plat::Dispatch& object);

}  // namespace tellerctl
