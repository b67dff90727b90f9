/*
 * Runs a modal dialog that asks for a file name and gives back the path typed, or nothing when the
 * dialog ends with another code than OK. The filter string is parsed into types whose names fill
 * the combo box. onOK checks the name and keeps it before it ends the dialog, so openFileDialog
 * can read it from the dialog object once runModal has returned.
 */
#include "platform/ui/file_dialog.h"

#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"

#include <filesystem>

namespace plat {

// Splits at every '|' first, then takes the parts in pairs of name and patterns.
// "Text|*.txt;*.log||" gives "Text", "*.txt;*.log" and two empty parts, hence one type with two
// patterns. A last name without a partner is dropped, and so is a type left with no pattern.
std::vector<FileType> parseFileFilter(std::string_view filter) {
    std::vector<std::string_view> parts;
    // The <= lets a filter that ends in '|' give a last, empty part.
    for (std::size_t at = 0; at <= filter.size();) {
        const std::size_t bar = filter.find('|', at);
        const std::size_t end = bar == std::string_view::npos ? filter.size() : bar;
        parts.push_back(filter.substr(at, end - at));
        if (bar == std::string_view::npos) break;
        at = bar + 1;
    }
    std::vector<FileType> types;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty()) break;   // the "||" that ends the filter
        FileType type{std::string(parts[i]), {}};
        std::string_view patterns = parts[i + 1];
        while (!patterns.empty()) {
            const std::size_t semi = patterns.find(';');
            const std::string_view one = patterns.substr(0, semi);
            if (!one.empty()) type.patterns.emplace_back(one);
            if (semi == std::string_view::npos) break;
            patterns.remove_prefix(semi + 1);
        }
        if (!type.patterns.empty()) types.push_back(std::move(type));
    }
    return types;
}

namespace {

DialogTemplate openTemplate(const std::string& caption) {
    DialogTemplate t;
    t.caption = caption;
    t.cx = 262;
    t.cy = 46;
    t.controls = {
        {WindowClass::Static, -1, "File &name:", 0, 7, 9, 50, 8},
        {WindowClass::Edit, file_dialog::kNameEdit, "", style::EditAutoScroll, 60, 7, 140, 12},
        {WindowClass::Static, -1, "Files of &type:", 0, 7, 27, 50, 8},
        {WindowClass::ComboBox, file_dialog::kTypeList, "", 0, 60, 25, 140, 50},
        {WindowClass::Button, kIdOk, "Open", style::DefaultButton, 206, 6, 50, 14},
        {WindowClass::Button, kIdCancel, "Cancel", 0, 206, 24, 50, 14},
    };
    return t;
}

class FileOpenDialog : public Dialog {
public:
    explicit FileOpenDialog(const FileDialogOptions& options)
        : Dialog(openTemplate(options.caption)), options_(options) {}
    std::string chosen;

protected:
    void onInitDialog() override {
        auto* types = controlAs<ComboBoxControl>(file_dialog::kTypeList);
        for (const FileType& type : parseFileFilter(options_.filter)) types->addItem(type.name);
        // Selecting also puts the type's name in the combo box's text; a filter without types
        // leaves nothing selected.
        if (!types->items().empty()) types->select(0);
        setFocus(control(file_dialog::kNameEdit));
    }

    void onOK() override {
        auto* name = controlAs<EditControl>(file_dialog::kNameEdit);
        const std::string path = name->text();
        if (path.empty()) return;   // nothing named yet: the dialog waits
        std::error_code error;
        // The overload with an error code answers false for a path that cannot be examined, where
        // the other would throw; both cases end in the same message.
        if (options_.fileMustExist && !std::filesystem::is_regular_file(path, error)) {
            messageBox({path + "\nFile not found.\nPlease verify the correct file name was given.",
                        options_.caption, MessageIcon::Warning});
            // Another try starts over the name that failed.
            setFocus(name);
            name->setSelection(0, path.size());
            return;
        }
        chosen = path;
        endDialog(kIdOk);
    }

private:
    FileDialogOptions options_;
};

}  // namespace

std::optional<std::string> openFileDialog(const FileDialogOptions& options) {
    FileOpenDialog dialog(options);
    if (dialog.runModal() != kIdOk) return std::nullopt;
    return dialog.chosen;
}

}  // namespace plat
