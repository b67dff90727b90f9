/*
 * Fills the host code map from the database in one pass. The map is emptied and told the
 * installation's numbers, then each row is read and handed to it, and the map itself decides what
 * to keep. The result carries the kind of failure, a detail text and the number of rows read. Rows
 * added before a failure stay in the map, so the result must be checked before the map is used.
 */
#include "host/host_code_load.h"

#include "host/host_code_set.h"

#include "platform/data/database.h"

namespace marten {

namespace {

HostCodeLoad failed(const plat::Error& error, std::size_t rows) {
    return {plat::isNotFound(error) ? HostDbFailure::NotFound : HostDbFailure::Invalid, error.message, rows};
}

}  // namespace

const char* HostCodeLoad::Message() const {
    switch (failure) {
    case HostDbFailure::None: return nullptr;
    case HostDbFailure::NotFound: return kHostDbNotFoundMessage;
    case HostDbFailure::Invalid: return kHostDbInvalidMessage;
    }
    return kHostDbInvalidMessage;
}

HostCodeLoad LoadHostCodes(const std::string& path, HostInstallation installation, CHostCodeMap& map) {
    map.Clear();
    // Must precede the first Add, which compares each row with these numbers.
    map.SetInstallation(installation);
    auto database = plat::Database::open(path);
    if (!database) return failed(database.error(), 0);
    auto set = CHostCodeSet::Open(database.value());
    if (!set) return failed(set.error(), 0);
    std::size_t rows = 0;
    while (true) {
        auto more = set.value().MoveNext();
        if (!more) return failed(more.error().within(path), rows);
        if (!more.value()) break;
        // Tested once a further row has been read, so a table of exactly kMaxHostCodeRows rows
        // still loads.
        if (rows == kMaxHostCodeRows)
            return {HostDbFailure::Invalid,
                    path + ": " + CHostCodeSet::kTable + " has more than " + std::to_string(kMaxHostCodeRows) +
                        " rows, the most a host database may hold",
                    rows};
        map.Add(set.value().Row());
        ++rows;
    }
    // Every teller's day starts with a sign-on; without its entry the host
    // could not be used.
    if (!map.Special(SpecialEntry::SignOn))
        return {HostDbFailure::Invalid,
                path + ": " + CHostCodeSet::kTable + " has no Sign-On entry (a row whose strDescription is \"" +
                    std::string(SpecialEntryName(SpecialEntry::SignOn)) + "\") for host type " +
                    std::to_string(installation.nHostID) + ", bank " + std::to_string(installation.nBankID),
                rows};
    return {HostDbFailure::None, std::string(), rows};
}

}  // namespace marten
