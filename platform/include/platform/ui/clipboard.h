// The clipboard: one text for the whole process, which edit controls cut and
// copy to and paste from (a display may mirror it to the system's later).
//
// Rule: user-interface thread only. What is put there stays until replaced,
// so a secret never belongs there (a password edit never copies).
#pragma once

#include <string>

namespace plat {

void setClipboardText(std::string text);
const std::string& clipboardText();   // "" when nothing was put there

}  // namespace plat
