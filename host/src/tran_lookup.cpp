#include "tran_lookup.h"

#include "record_conversions.h"
#include "settings.h"

#include "support/audit_log.h"

#include <cstdio>

namespace marten {

namespace {

constexpr int kTraceLevel = 2;
constexpr const char* kTransactionLog = "ovtrans.log";

template <class... Args>
std::string formatted(const char* format, Args... args) {
    int size = std::snprintf(nullptr, 0, format, args...);
    if (size <= 0) return std::string();
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

}  // namespace

std::int64_t CommandKey(std::string_view commandText) { return LeadingInteger(commandText) - kCommandBase; }

std::string TranLookupText(std::int64_t key, const CHostCodeEntry* entry) {
    const auto number = static_cast<long long>(key);
    if (!entry)
        return formatted("     In TranLookup - TransactionID %lld not found in translation map for host codes!", number);
    return formatted("     In TranLookup - Cmd ID # %04lld  %s\n     Host Tran Code = %s  Host Misc Code = %s", number,
                     entry->strDescription.c_str(), entry->strHostCode.c_str(), entry->strMiscCode.c_str());
}

const CHostCodeEntry* LookupCommand(const CHostCodeMap& map, std::string_view commandText, support::CTraceLog& trace) {
    const std::int64_t key = CommandKey(commandText);
    const CHostCodeEntry* entry = map.Find(key);
    // The text is made only when someone reads it: a lookup precedes every
    // posting, and the trace is usually off.
    const bool traced = trace.Mode() != 0 && kTraceLevel <= trace.Verbosity();
    const bool logged = TransactionLoggingSetting();
    if (!traced && !logged) return entry;
    const std::string text = TranLookupText(key, entry);
    if (traced) trace.LineText(kTraceLevel, support::CTraceLog::kPlain, text);
    if (logged) {
        // One log object per line, as every writer of the transaction log
        // does; each starts the file afresh on the first write of a day.
        support::CAuditLog(kTransactionLog, false).TextLine("     MARTEN.DLL - ");
        support::CAuditLog(kTransactionLog, false).TextLine(text);
    }
    return entry;
}

}  // namespace marten
