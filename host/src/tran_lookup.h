// Finding a teller command's host codes before it is sent.
//
// The engine's TranLookup calls LookupCommand with the record's command
// number; the result becomes the entry the request is built from (null: the
// command has no host code and nothing is sent). Each lookup is traced and,
// with "Transaction Logging" on, appended to the transaction log ovtrans.log
// in the product directory.
#pragma once

#include "host/host_code_map.h"

#include "support/trace_log.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace marten {

// The teller command numbers start at 1024; the map is keyed by the number
// minus that.
inline constexpr std::int64_t kCommandBase = 1024;

// The key of a command text: its leading integer minus 1024 ("1024" gives 0,
// "1000" gives -24, text without a number gives -1024).
std::int64_t CommandKey(std::string_view commandText);

// The lookup's trace text for key, found as entry or not found (null).
std::string TranLookupText(std::int64_t key, const CHostCodeEntry* entry);

// The entry for commandText (the record's szCommandID, by its width), or
// null. Writes the trace text to trace and, when the setting is on, the two
// transaction-log lines.
const CHostCodeEntry* LookupCommand(const CHostCodeMap& map, std::string_view commandText, support::CTraceLog& trace);

}  // namespace marten
