// The host-code translation map: teller command number (minus 1024) to the
// host's codes for it, and the six special entries the engine's own
// exchanges use (sign-on, sign-off, shut-down, next page, the two passbook
// updates).
//
// It is filled once at start-up from HostCodes, row by row in order of bank
// and host type (Add), and read by every posting (Find). One table serves
// many banks: generic rows (host type and bank both 0) apply everywhere; a
// row with a host type or bank number is the installation's own when that
// number is the installation's (a number of 0 in the installation's settings
// is "not set" and makes no row its own). The installation's own rows
// override or remove the generic ones whichever comes first; other banks'
// rows are skipped.
//
// The map owns every entry. Pointers from Find() and Special() stay valid
// until the entry is removed by a later row or the map is cleared or
// destroyed; a special entry whose command a row removes is gone too.
#pragma once

#include "host/host_code_entry.h"
#include "host/host_code_set.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace marten {

enum class SpecialEntry : std::uint8_t { SignOn, SignOff, NextPage, ShutDown, PassbookUpdate, CDPassbookUpdate };
constexpr std::size_t kSpecialEntryCount = 6;

// "Sign-On", "Sign-Off", "NextPage", "ShutDown", "PassbookUpdate",
// "CDPassbookUpdate": the descriptions that mark the special rows.
std::string_view SpecialEntryName(SpecialEntry which);
// The special entry a description names exactly, if any.
std::optional<SpecialEntry> SpecialEntryNamed(std::string_view description);

// Whose rows apply: the installation's host type and bank (0 = not set).
struct HostInstallation {
    std::int32_t nHostID = 0;
    std::int32_t nBankID = 0;
};

class CHostCodeMap {
public:
    explicit CHostCodeMap(HostInstallation installation = {}) : m_installation(installation) {}
    CHostCodeMap(const CHostCodeMap&) = delete;
    CHostCodeMap& operator=(const CHostCodeMap&) = delete;

    // Applies one row by the merge rules; rows must come in the order of
    // CHostCodeSet.
    void Add(const HostCodeRow& row);

    // The entry for a transaction identifier (command number minus 1024).
    const CHostCodeEntry* Find(std::int64_t key) const;
    const CHostCodeEntry* Special(SpecialEntry which) const;

    std::size_t Size() const { return m_entries.size(); }
    // Every command with its entry, by ascending key.
    std::vector<std::pair<std::int32_t, const CHostCodeEntry*>> Sorted() const;
    void Clear();

    const HostInstallation& Installation() const { return m_installation; }
    // For the rows added from now on.
    void SetInstallation(HostInstallation installation) { m_installation = installation; }
    // Whether a row with these numbers is generic, the installation's own, or
    // another installation's.
    bool IsGeneric(const CHostCodeEntry& row) const { return row.nHostID == 0 && row.nBankID == 0; }
    bool IsOwn(const CHostCodeEntry& row) const;

private:
    struct SpecialSlot {
        std::unique_ptr<CHostCodeEntry> owned;   // a special entry that is not a command
        const CHostCodeEntry* entry = nullptr;   // owned, or one of m_entries
    };

    void remove(std::int32_t key);

    HostInstallation m_installation;
    std::unordered_map<std::int32_t, std::unique_ptr<CHostCodeEntry>> m_entries;
    std::array<SpecialSlot, kSpecialEntryCount> m_specials;
};

}  // namespace marten
