// Loading a CDIB by the name of its file, or from the file the teller picks.
#include "hostui/dib.h"

#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

#include <fstream>

namespace hostui {

bool CDIB::Load(std::string_view name) {
    std::string path(name);
    if (path.empty()) {
        auto chosen = plat::openFileDialog({std::string(kDibFileFilter), true});
        if (!chosen) return false;
        path = std::move(*chosen);
    }
    // Opened for reading only; the image is read at once, so no other
    // writer can change it under the load.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        plat::messageBox({"Failed to open file", "Marten"});
        return false;
    }
    if (!Load(static_cast<std::istream&>(file))) {
        plat::messageBox({"Failed to load file", "Marten"});
        return false;
    }
    return true;
}

}  // namespace hostui
