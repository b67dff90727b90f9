#include "platform/ui/clipboard.h"

namespace plat {

namespace {

std::string& clipboard() {
    static auto* text = new std::string;   // lives as long as windows may paste
    return *text;
}

}  // namespace

void setClipboardText(std::string text) { clipboard() = std::move(text); }
const std::string& clipboardText() { return clipboard(); }

}  // namespace plat
