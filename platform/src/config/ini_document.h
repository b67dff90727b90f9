// The text of an INI file as lines, read and edited the way profiles need it.
//
// Every line the caller does not edit comes back byte for byte, its own line
// ending included; new lines take the ending of the file's first line. Names
// compare without regard to (ASCII) case. Lines that are neither a section
// header, a key, a comment nor blank stay in place and are simply never
// matched. Names handed to the editing calls must already be valid (see
// profile.cpp); this class does not check them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::detail {

class IniDocument {
public:
    explicit IniDocument(std::string_view text);

    std::string text() const;

    // The first value of key in any section of that name, trimmed and with one
    // pair of matching quotes removed.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Changes the first such key, else adds it at the end of the first such
    // section (before its trailing blank lines), else adds the section at the
    // end of the file.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    // Every occurrence goes, so that the key reads as missing afterwards.
    // False when there was none.
    bool removeKey(std::string_view section, std::string_view key);
    bool removeSection(std::string_view section);

    // Section names in file order, each once, as first spelled.
    std::vector<std::string> sectionNames() const;

private:
    struct Line {
        std::string text;     // without its line ending
        std::string ending;   // "\n", "\r\n", or "" for a last line without one
    };

    std::optional<std::size_t> findKey(std::string_view section, std::string_view key) const;
    std::optional<std::size_t> findSection(std::string_view section) const;
    std::size_t sectionEnd(std::size_t header) const;
    void insertLine(std::size_t at, std::string text);

    std::vector<Line> lines_;
    std::string newline_ = "\n";
};

}  // namespace plat::detail
