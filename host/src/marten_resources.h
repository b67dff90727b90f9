// Marten's bitmaps, as resources of the module found by number.
//
// The build embeds the files of host/res/ (drawn by tools/artwork); each
// becomes a bitmap resource as a resource compiler would bind it: the file's
// bytes without its 14-byte file header. 144 is the start-up picture (90 x
// 90, 8 bits a pixel); 149 to 153 are 9 x 9 glyphs at 4 bits a pixel, which
// nothing loads. The application object holds their registration for the
// module's life.
#pragma once

#include "platform/automation/module_resources.h"

#include <vector>

namespace marten {

inline constexpr int kStartupBitmap = 144;

std::vector<plat::ModuleResource> MartenBitmaps();

}  // namespace marten
