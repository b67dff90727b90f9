/*
 * Turns a directory and a station into the paths of one station's override files. The settings
 * reader only fetches the two strings; the closing slash, the length limit and the refusal of an
 * empty directory are applied in the function that builds the names, whichever way it is reached.
 */
#include "remote_override/mailbox_names.h"

#include "platform/config/profile.h"

namespace marten::remote {

namespace {

constexpr const char* kSettingsFile = "corvid.ini";
constexpr const char* kSection = "Settings";
constexpr const char* kDefaultStation = "1";

}  // namespace

std::optional<MailboxNames> MailboxNamesFor(std::string directory, const std::string& station) {
    if (directory.empty()) return std::nullopt;
    if (directory.back() != '/') directory += '/';
    MailboxNames names;
    names.request = directory + "RSO-REQ." + station;
    names.message = directory + "RSO-MSG." + station;
    names.answer = directory + "RSO-ANS." + station;
    // The prefixes take eight characters, so the directory with its slash and the station share
    // 21: 12 + 8 + 9 = 29 still passes, one more is refused.
    for (const std::string* name : {&names.request, &names.message, &names.answer})
        if (name->size() > kLongestMailboxFileName) return std::nullopt;
    names.picture = directory + station + ".bmp";
    names.requestAside = directory + ".RSO-REQ." + station + ".part";
    names.messageAside = directory + ".RSO-MSG." + station + ".part";
    // Moved last, since each name above is built from directory.
    names.directory = std::move(directory);
    return names;
}

std::optional<MailboxNames> ReadMailboxNames() {
    std::string directory = plat::getProfileString(kSettingsFile, kSection, "Mailbox Path", "", kMailboxSettingChars);
    if (directory.empty())
        directory = plat::getProfileString(kSettingsFile, kSection, "File Server Directory", "", kMailboxSettingChars);
    const std::string station =
        plat::getProfileString(kSettingsFile, kSection, "Station", kDefaultStation, kStationSettingChars);
    return MailboxNamesFor(std::move(directory), station);
}

}  // namespace marten::remote
