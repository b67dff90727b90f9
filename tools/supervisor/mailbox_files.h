// The mailbox directory as the supervisor sees it: which stations have a
// request waiting, reading the teller's files, taking a request and leaving
// an answer.
//
// Rules the teller relies on: a request is taken by removing its file, and
// only then answered; an answer is written aside in the mailbox and renamed
// into place, so the teller never reads half of one. Files whose station
// suffix is not a station name (isStationName) are not requests: a teller
// writing its own files aside may leave such names for a moment.
#pragma once

#include "platform/base/result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace supervisor {

// A file of a directory: "dir/name", one '/' between.
std::string inDirectory(const std::string& dir, const std::string& name);

std::string requestPath(const std::string& mailbox, const std::string& station);   // M/RSO-REQ.S
std::string messagePath(const std::string& mailbox, const std::string& station);   // M/RSO-MSG.S
std::string answerPath(const std::string& mailbox, const std::string& station);    // M/RSO-ANS.S
std::string picturePath(const std::string& mailbox, const std::string& station);   // M/S.bmp

// The stations with a request file in the mailbox, oldest request first.
plat::Result<std::vector<std::string>> waitingStations(const std::string& mailbox);

// The first `limit` bytes of a file and how large the whole file is. A file
// that is not there is an errno error ENOENT.
struct FilePrefix {
    std::vector<std::uint8_t> bytes;
    std::uint64_t size = 0;
};
plat::Result<FilePrefix> readFilePrefix(const std::string& path, std::size_t limit);

// Which version of a file is in place: a rewrite, or a new file renamed over
// it, changes the stamp.
struct FileStamp {
    bool exists = false;
    std::uint64_t inode = 0, size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp stampOf(const std::string& path);

// Removes the request file: true when this call took it, false when it was
// already gone (the teller cancelled, or another supervisor took it).
plat::Result<bool> takeRequest(const std::string& mailbox, const std::string& station);

// Writes the answer aside in the mailbox and renames it into place.
plat::Result<void> placeAnswer(const std::string& mailbox, const std::string& station,
                               const std::array<std::uint8_t, 98>& record);

}  // namespace supervisor
