// The file-open dialog: the teller names a file to read, by typing its path,
// with a drop-down of the file types the caller offers.
//
// It is a modal dialog of this layer ("Open": a "File name:" edit, a "Files
// of type:" drop-down list, Open and Cancel), so a desktop shows it and a UI
// script answers it (`type "/path/x.bmp"`, `press "Open"`). With
// fileMustExist, Open on a name that is no file shows a message box saying
// so and the dialog stays for another name.
//
// The filter is the class library's form: pairs of a name and its patterns
// (separated by ';'), all separated by '|', ended by "||":
// "Image files (*.BMP)|*.BMP|All files (*.*)|*.*||". There is no read-only
// box: every caller hides it. Single user-interface thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct FileDialogOptions {
    std::string filter;
    bool fileMustExist = true;
    std::string caption = "Open";
};

struct FileType {
    std::string name;
    std::vector<std::string> patterns;
    bool operator==(const FileType&) const = default;
};

// The filter's pairs, in order, up to the end mark (or the text's end); a
// name without patterns is left out.
std::vector<FileType> parseFileFilter(std::string_view filter);

// The path the teller chose, or nothing when the dialog was cancelled.
std::optional<std::string> openFileDialog(const FileDialogOptions& options);

// Control ids, as the system's own dialog numbers them.
namespace file_dialog {
inline constexpr int kNameEdit = 1152;
inline constexpr int kTypeList = 1136;
}  // namespace file_dialog

}  // namespace plat
