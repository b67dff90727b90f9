// tellerctl's own lines: those whose first non-blank character is ':'. They
// are never member calls.
//
//     :wait MS     run the message loop for MS milliseconds of the layer's
//                  clock, so that what a host sends arrives between two calls
//     :echo TEXT   print {"echo":"TEXT"}, a mark in the output; TEXT is the
//                  rest of the line, or one quoted string with its escapes
//     :menus       print the teller application's menu bar (menu_json.h)
#pragma once

#include "call_runner.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tellerctl {

bool IsScriptCommand(std::string_view line);

// Runs a ':' line. The report's json is empty when the line prints nothing;
// an error line names `where` the line was.
CallReport RunScriptCommand(std::string_view line, const std::string& where);

// Runs the message loop for ms milliseconds of the layer's clock.
void RunMessageLoopFor(std::uint32_t ms);

}  // namespace tellerctl
