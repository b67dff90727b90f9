// Test fixture piece: a menu as one line, so that a test states a whole
// menu in one expectation: "text#id" for a command ("+" after it when
// checked), "-" for a separator, "text{...}" for a popup, ", " between.
#pragma once

#include "platform/ui/menu.h"

#include <string>

namespace marten::testing {

inline std::string MenuText(const plat::Menu& menu) {
    std::string out;
    for (int i = 0; i < menu.itemCount(); ++i) {
        const plat::MenuItem& item = *menu.itemAt(i);
        if (i) out += ", ";
        if (item.flags & plat::menuflag::Separator) out += "-";
        else if (item.popup) out += item.text + "{" + MenuText(*item.popup) + "}";
        else out += item.text + "#" + std::to_string(item.id) + (item.checked ? "+" : "");
    }
    return out;
}

}  // namespace marten::testing
