// The platform's folders are rooms with a direction: a room includes only the
// rooms below it that its concern needs, so that a display, a data source or
// an automation piece can change without the rooms beneath it knowing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What each room may include besides itself.
const std::map<std::string, std::set<std::string>> kUses = {
    {"base", {}},
    {"config", {"base"}},
    {"automation", {"base", "config"}},
    {"loop", {"base"}},
    {"data", {"base"}},
    {"paint", {"base"}},
    {"ui", {"base", "loop", "paint"}},
    {"headless", {"base", "config", "loop", "paint", "ui"}},
    {"x11", {"base", "config", "loop", "paint", "ui", "headless"}},
};

// The room an include names: "platform/<room>/..." from anywhere, or
// "<room>/..." for a private header; empty for a system or outside header.
std::string roomOfInclude(const std::string& included) {
    std::string path = included;
    if (path.rfind("platform/", 0) == 0) path.erase(0, 9);
    const auto slash = path.find('/');
    if (slash == std::string::npos) return {};
    const std::string room = path.substr(0, slash);
    return kUses.count(room) ? room : std::string{};
}

struct Crossing {
    std::string file, included;
};

TEST(PlatformRooms, EachRoomIncludesOnlyTheRoomsItUses) {
    const fs::path root = CORVID_PLATFORM_DIR;
    const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    std::vector<Crossing> wrong;
    std::vector<std::string> roomless;
    for (const fs::path& base : {root / "include" / "platform", root / "src"}) {
        ASSERT_TRUE(fs::is_directory(base)) << base;
        for (const auto& entry : fs::recursive_directory_iterator(base)) {
            if (!entry.is_regular_file()) continue;
            const fs::path relative = fs::relative(entry.path(), base);
            const std::string room = relative.begin()->string();
            if (!kUses.count(room) || relative.begin() == std::prev(relative.end())) {
                roomless.push_back(entry.path().string());
                continue;
            }
            std::ifstream in(entry.path());
            std::smatch m;
            for (std::string line; std::getline(in, line);) {
                if (!std::regex_search(line, m, include)) continue;
                const std::string to = roomOfInclude(m[1]);
                if (!to.empty() && to != room && !kUses.at(room).count(to))
                    wrong.push_back({entry.path().string(), m[1]});
            }
        }
    }
    for (const auto& w : wrong) ADD_FAILURE() << w.file << " includes " << w.included << ", a room it does not use";
    for (const auto& f : roomless) ADD_FAILURE() << f << " stands in no room of the platform";
}

}  // namespace
