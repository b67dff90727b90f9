/*
 * Turns the mount table and the directories on disk into sorted lists from which a directory
 * browser can be filled. The functions keep no state and report no errors: an unreadable directory
 * gives an empty list, an unreadable mount table just "/". MountPoints gives full paths,
 * Subdirectories bare names that the caller joins to the directory, and ParentDirectory works on
 * the text alone.
 */
#include "drive_list.h"

#include <dirent.h>
#include <mntent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace setup {

namespace {

// Matched by exact type name; a type not listed here is kept, so a tmpfs mount still shows as a
// drive.
constexpr std::array<std::string_view, 24> kKernelFileSystems{
    "autofs",  "binfmt_misc", "bpf",     "cgroup",   "cgroup2",  "configfs", "debugfs", "devpts",
    "devtmpfs", "efivarfs",   "fusectl", "hugetlbfs", "mqueue",  "nsfs",     "proc",    "pstore",
    "rpc_pipefs", "securityfs", "selinuxfs", "sysfs", "tracefs", "ramfs",    "rootfs",  "none",
};

bool kernelOwn(std::string_view type) {
    return std::find(kKernelFileSystems.begin(), kKernelFileSystems.end(), type) != kKernelFileSystems.end();
}

}  // namespace

std::vector<std::string> MountPoints(const std::string& mountTable) {
    std::vector<std::string> points;
    if (std::FILE* table = ::setmntent(mountTable.c_str(), "r")) {
        // getmntent_r with a buffer of our own: a line longer than it is cut, not overrun.
        mntent entry {};
        char buffer[4096];
        while (::getmntent_r(table, &entry, buffer, sizeof buffer))
            if (entry.mnt_dir && entry.mnt_dir[0] == '/' && !kernelOwn(entry.mnt_type ? entry.mnt_type : ""))
                points.emplace_back(entry.mnt_dir);
        ::endmntent(table);
    }
    std::sort(points.begin(), points.end());
    // unique drops only neighbouring duplicates, so the sort has to come first. A directory
    // mounted over twice has two lines in the table.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // "/" sorts first already; without a table it is still there to start from.
    if (points.empty() || points.front() != "/") points.insert(points.begin(), "/");
    return points;
}

std::vector<std::string> Subdirectories(const std::string& directory) {
    std::vector<std::string> names;
    DIR* d = ::opendir(directory.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        const std::string path = directory == "/" ? "/" + name : directory + "/" + name;
        // stat follows a symbolic link, so a link to a directory counts, while a dangling link
        // fails here and is left out.
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) names.push_back(name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

std::string ParentDirectory(const std::string& directory) {
    std::string d = directory;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    // "/srv/corvid/" has lost its end slash by now, so the last one is at 4 and the answer is
    // "/srv"; "/srv" has it at 0 and gives "/".
    const std::size_t slash = d.rfind('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return d.substr(0, slash);
}

}  // namespace setup
