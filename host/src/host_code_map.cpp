/*
 * Keeps one entry per command, choosing between generic rows and the installation's own, and a
 * slot for each specially named entry. A slot points at an entry in the map or, for a row without
 * a command, at one it owns. The installation must be set before rows are added. Pointers handed
 * out by the lookups last until that entry is removed or replaced, or the map is cleared.
 */
#include "host/host_code_map.h"

#include <algorithm>
#include <limits>

namespace marten {

namespace {

// Indexed by the value of SpecialEntry, so the order must match the enumeration's. Descriptions
// are compared exactly, case included.
constexpr std::array<std::string_view, kSpecialEntryCount> kSpecialNames = {
    "Sign-On", "Sign-Off", "NextPage", "ShutDown", "PassbookUpdate", "CDPassbookUpdate",
};

constexpr std::int32_t kNotACommand = -1;

}  // namespace

std::string_view SpecialEntryName(SpecialEntry which) { return kSpecialNames[static_cast<std::size_t>(which)]; }

std::optional<SpecialEntry> SpecialEntryNamed(std::string_view description) {
    for (std::size_t i = 0; i < kSpecialNames.size(); ++i)
        if (description == kSpecialNames[i]) return static_cast<SpecialEntry>(i);
    return std::nullopt;
}

bool CHostCodeMap::IsOwn(const CHostCodeEntry& row) const {
    // An installation number of 0 is one that was never set; it must not
    // make every row for "any host type" or "any bank" the installation's.
    return (m_installation.nHostID != 0 && row.nHostID == m_installation.nHostID) ||
           (m_installation.nBankID != 0 && row.nBankID == m_installation.nBankID);
}

void CHostCodeMap::Add(const HostCodeRow& row) {
    const bool generic = IsGeneric(row.entry);
    if (!generic && !IsOwn(row.entry)) return;

    auto existing = m_entries.find(row.lCommandID);
    // Overwriting in place keeps the entry's address, so a special slot pointing at it sees the
    // new values. If a generic row for command 12 came first, the own row overwrites it; if it
    // comes second, it finds 12 taken and is dropped below.
    if (!generic && existing != m_entries.end()) {
        // The installation's own row wins over what is there, whichever was
        // read first.
        if (row.bRemoved) remove(row.lCommandID);
        else *existing->second = row.entry;
        return;
    }
    if (row.bRemoved || existing != m_entries.end()) return;   // the first row for a command stays

    if (auto special = SpecialEntryNamed(row.entry.strDescription)) {
        SpecialSlot& slot = m_specials[static_cast<std::size_t>(*special)];
        // Frees what an earlier row without a command left here; both branches below then set
        // slot.entry anew.
        slot.owned.reset();
        if (row.lCommandID == kNotACommand) {
            slot.owned = std::make_unique<CHostCodeEntry>(row.entry);
            slot.entry = slot.owned.get();
        } else {
            auto& stored = m_entries[row.lCommandID] = std::make_unique<CHostCodeEntry>(row.entry);
            slot.entry = stored.get();
        }
        return;
    }
    if (row.lCommandID == kNotACommand) return;
    m_entries.emplace(row.lCommandID, std::make_unique<CHostCodeEntry>(row.entry));
}

void CHostCodeMap::remove(std::int32_t key) {
    auto found = m_entries.find(key);
    if (found == m_entries.end()) return;
    // Slots only borrow these entries, so they are cleared before the erase frees the entry.
    for (SpecialSlot& slot : m_specials)
        if (slot.entry == found->second.get()) slot.entry = nullptr;
    m_entries.erase(found);
}

const CHostCodeEntry* CHostCodeMap::Find(std::int64_t key) const {
    // Checked before narrowing: 4294967297 would otherwise turn into 1 and find command 1's entry.
    if (key < std::numeric_limits<std::int32_t>::min() || key > std::numeric_limits<std::int32_t>::max())
        return nullptr;
    auto found = m_entries.find(static_cast<std::int32_t>(key));
    return found == m_entries.end() ? nullptr : found->second.get();
}

const CHostCodeEntry* CHostCodeMap::Special(SpecialEntry which) const {
    return m_specials[static_cast<std::size_t>(which)].entry;
}

std::vector<std::pair<std::int32_t, const CHostCodeEntry*>> CHostCodeMap::Sorted() const {
    std::vector<std::pair<std::int32_t, const CHostCodeEntry*>> out;
    out.reserve(m_entries.size());
    for (const auto& [key, entry] : m_entries) out.emplace_back(key, entry.get());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

void CHostCodeMap::Clear() {
    m_entries.clear();
    for (SpecialSlot& slot : m_specials) slot = SpecialSlot{};
}

}  // namespace marten
