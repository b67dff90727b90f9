// The "drives" of the Server Path window's drive list and the directories of
// its directory list, as this platform has them.
//
// A drive is a mount point: a directory where a file system is mounted, read
// from the system's mount table (/proc/self/mounts). The kernel's own
// file systems (proc, sysfs, cgroups, ...) hold no product files and are left
// out. A branch's file server is usually a network mount (nfs, cifs), which
// is listed like any other.
#pragma once

#include <string>
#include <vector>

namespace setup {

// The mount points of a mount table, "/" first, each once, the rest by name.
std::vector<std::string> MountPoints(const std::string& mountTable = "/proc/self/mounts");

// The names of the directories in a directory, by name; symbolic links to
// directories count (a server is often reached through one). Empty when the
// directory cannot be read.
std::vector<std::string> Subdirectories(const std::string& directory);

// The directory above one ("/srv/corvid" gives "/srv"); "/" stays "/".
std::string ParentDirectory(const std::string& directory);

}  // namespace setup
