// Where this workstation's remote supervisor override exchange lives: the
// mailbox directory on the branch's file server and the four file names of
// this station in it, as the supervisor's station expects them.
//
// Read from [Settings] of corvid.ini in the Windows directory: `Mailbox Path`
// (127 characters), else `File Server Directory` (127), and `Station` (11,
// default "1"). Rule: a caller that gets nothing back writes nothing; the
// supervisor's station cannot read a request, message or answer name longer
// than 29 characters, so such a mailbox is refused like a missing one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace marten::remote {

inline constexpr std::size_t kMailboxSettingChars = 127;
inline constexpr std::size_t kStationSettingChars = 11;
inline constexpr std::size_t kLongestMailboxFileName = 29;

struct MailboxNames {
    std::string directory;   // ends with '/'
    std::string request;     // directory + "RSO-REQ." + station
    std::string message;     // directory + "RSO-MSG." + station
    std::string answer;      // directory + "RSO-ANS." + station
    std::string picture;     // directory + station + ".bmp"
    // Where the request and the message are written before they are renamed
    // into place: names the supervisor's station does not look at.
    std::string requestAside;
    std::string messageAside;
};

// The names for a mailbox directory and station as the settings give them;
// nothing when the directory is empty or a name would be too long.
std::optional<MailboxNames> MailboxNamesFor(std::string directory, const std::string& station);

// The names from corvid.ini's settings.
std::optional<MailboxNames> ReadMailboxNames();

}  // namespace marten::remote
