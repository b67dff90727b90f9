/*
 * Loads a host database into a translation map for one installation and prints what that map
 * holds. A failed load ends the run before anything reaches the report stream; otherwise the
 * summary, the commands, the special entries and the menu report follow in that order. The exit
 * status depends on the load and the special entries alone, so nothing in the menu report changes
 * it.
 */
#include "check_report.h"

#include "shown_text.h"

#include "menu_report.h"

#include "host/host_code_load.h"
#include "host/host_code_set.h"

#include "platform/data/database.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace hostdb {

namespace {


std::string orDash(const std::string& text) { return text.empty() ? "-" : shown(text); }

// Fills up but never cuts: "AB" at width 4 gains two spaces, while a longer text stays whole and
// pushes the later columns to the right.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string installationText(const marten::HostInstallation& i) {
    std::string text = "host type " + std::to_string(i.nHostID) + ", bank " + std::to_string(i.nBankID);
    if (i.nHostID == 0 && i.nBankID == 0) text += " (generic rows only)";
    return text;
}

}  // namespace

int CheckHostDb(const std::string& path, marten::HostInstallation installation, std::ostream& out, std::ostream& err) {
    marten::CHostCodeMap map;
    marten::HostCodeLoad load = marten::LoadHostCodes(path, installation, map);
    if (!load.ok()) {
        err << "hostdb: " << shown(load.detail) << "\n";
        if (load.rowsRead) err << "hostdb: " << load.rowsRead << " rows were read before the error\n";
        err << "The host module would say:\n" << load.Message() << "\n";
        return kCheckUnusable;
    }
    std::vector<std::string> tables;
    // A second opening, just for the table names: if it fails the list stays empty and the check
    // goes on.
    if (auto db = plat::Database::open(path); db) tables = db.value().tableNames().valueOr({});

    out << path << ": " << load.rowsRead << " rows in " << marten::CHostCodeSet::kTable;
    if (tables.size() > 1) {
        out << "; tables";
        for (const std::string& t : tables) out << " " << shown(t);
    }
    out << "\ninstallation: " << installationText(installation) << "\n";
    out << "translation map: " << map.Size() << (map.Size() == 1 ? " command\n" : " commands\n");
    out << "     ID  COMMAND  HOST  MISC  MISC1  MISC2  TRANSFER  ACCT/HOLD  HOST/BANK  DESCRIPTION\n";
    for (const auto& [key, e] : map.Sorted()) {
        char numbers[64];
        // The sum is widened first, so a key near the top of its range cannot overflow here; key 5
        // prints as command 1029.
        std::snprintf(numbers, sizeof numbers, "%7d  %7lld  ", key, static_cast<long long>(key) + 1024);
        out << numbers << padded(orDash(e->strHostCode), 4) << "  " << padded(orDash(e->strMiscCode), 4) << "  "
            << padded(orDash(e->strMiscCode1), 5) << "  " << padded(orDash(e->strMiscCode2), 5) << "  "
            << padded(orDash(e->strTransferCode), 8) << "  " << padded(std::to_string(e->nAcctOrHold), 9) << "  "
            << padded(std::to_string(e->nHostID) + "/" + std::to_string(e->nBankID), 9) << "  "
            << shown(e->strDescription) << "\n";
    }
    out << "special entries:\n";
    std::string missing;
    for (std::size_t i = 0; i < marten::kSpecialEntryCount; ++i) {
        const auto which = static_cast<marten::SpecialEntry>(i);
        const std::string name(marten::SpecialEntryName(which));
        const marten::CHostCodeEntry* e = map.Special(which);
        if (!e) {
            missing += (missing.empty() ? "" : ", ") + name;
            continue;
        }
        // Entries are matched by address, not by code, so a special entry that merely shares a
        // command's host code still reads as "not a command".
        std::string where = "not a command";
        for (const auto& [key, entry] : map.Sorted())
            if (entry == e) where = "command " + std::to_string(key + 1024);
        out << "  " << padded(name, 17) << " " << padded(orDash(e->strHostCode), 4) << "  " << where << "\n";
    }
    out << "missing special entries: " << (missing.empty() ? "none" : missing) << "\n";
    ReportHostMenus(path, out);
    // The whole report is out by now; a missing entry adds this message and changes the status.
    if (!missing.empty()) {
        err << "hostdb: " << path << " has no " << missing
            << " entry; those exchanges would be sent without a host code\n";
        return kCheckSpecialsMissing;
    }
    return kCheckGood;
}

}  // namespace hostdb
