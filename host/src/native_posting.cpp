// Posting a transaction: the posting exchange (posting_exchange.h) run over
// the engine's line and teller, and the files it leaves for the help desk.
#include "native_host.h"

#include "native_line.h"
#include "native_teller.h"
#include "simulation_events.h"

#include "support/dump_file.h"

#include <string>

namespace marten {

std::int32_t CNativeHost::Post() {
    if (!TranLookup()) return kHostNoCode;
    if (lStatus == kHostOffLine || !pRequest || !pReply || !pLastResponse) return COfflineHost::Post();
    CNativeLine line(*this, CNativeLine::Path::Direct);
    CNativeTeller teller(*this);
    const PostingResult result = RunPosting(ExchangeRecords(), ExchangeRules(), line, teller);
    return result.bOnLineStatus ? COfflineHost::Post() : result.nStatus;
}

PostingRecords CNativeHost::ExchangeRecords() {
    return PostingRecords{rec_, *pRequest, *pReply, *pLastResponse, chOverrideKind, lStatus};
}

PostingRules CNativeHost::ExchangeRules() const { return PostingRules{bShowHostAccept, nPassbookPageLimit}; }

std::int16_t CNativeHost::GetSimEvent() { return FirstPostingEvent(rec_); }

void CNativeHost::TracePassbookPage(const CHostReply& reply) {
    // Kept beside the trace while the trace is on: the pages as the host
    // sent them, for the help desk.
    if (m_trace.Mode() == 0) return;
    std::string page(reply.GetData(), static_cast<std::size_t>(reply.GetLength()));
    page += "\r\n";
    if (auto written = support::WriteDumpFile(TraceDirectoryFile("pbtrace.txt"), page, support::DumpMode::Append);
        !written)
        m_trace.LineText(1, support::CTraceLog::kPlain, written.error().message);
}

void CNativeHost::DumpInvalidReply(const CHostReply& reply) {
    // The last invalid reply, whole, for the help desk.
    const std::string_view bytes(reply.GetData(), static_cast<std::size_t>(reply.GetLength()));
    if (auto written = support::WriteDumpFile(TraceDirectoryFile("trandump.txt"), bytes, support::DumpMode::Replace);
        !written)
        m_trace.LineText(1, support::CTraceLog::kPlain, written.error().message);
}

std::string CNativeHost::TraceDirectoryFile(const char* name) const {
    const std::string& dir = m_trace.Directory();
    return dir.empty() ? std::string(name) : dir + "/" + name;
}

}  // namespace marten
