// The size both of Setup's windows share (the Server Path window takes the
// main window's size and place), in dialog units of the dialog font.
#pragma once

namespace setup {

inline constexpr int kFormCx = 280;
inline constexpr int kFormCy = 160;

// The title the error boxes name ("call your Corvid representative"): the
// program's own, fixed.
inline constexpr const char* kApplicationTitle = "Corvid";

// Every message box of the copy carries this title.
inline constexpr const char* kFileCopyTitle = "File Copy";

}  // namespace setup
