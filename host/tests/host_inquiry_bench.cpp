// An instant inquiry's own work above the comm transport's: the checking
// inquiry of a transaction of the sample site data, answered at once by an
// in-process transport with a page of the host's screen, its answer handed
// to a teller that only checks it (no dialog), against the same two
// transport calls made by hand, in turn in one run (A, B, A, B). The clock
// is driven: no wait screen, no tick. Each inquiry must come back with the
// host usable and its reply shown once under the inquiry's name, with the
// request carrying the inquiry's host code; each hand exchange must see the
// same reply.
#include "canned_host.h"
#include "comm_driver.h"
#include "native_host.h"
#include "sample_site_directory.h"

#include "platform/base/clock.h"
#include "support/product_path.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace marten;

// Counts the answers shown, and what they were shown under.
class CheckingTeller : public InquiryTeller {
public:
    long shown = 0;
    bool wrong = false;
    void ShowInquiryReply(const CHostReply& reply, const InquiryShown& s) override {
        ++shown;
        if (reply.ReplyStatus() != 'A' || s.strCaption != "Checking Inquiry" || !s.bInstant) wrong = true;
    }
    RejectionAnswer AskAboutRejection(const CHostReply&, bool) override { return {}; }
    void ShowAccept(const CHostReply&) override { wrong = true; }
    void StartPassbookPrint() override { wrong = true; }
    void PrintPassbookPage(const CHostReply&) override { wrong = true; }
    void TracePassbookPage(const CHostReply&) override { wrong = true; }
    void ReportPassbookPageLimit() override { wrong = true; }
    void FinishPassbookPrint() override { wrong = true; }
    void ShowInvalidReply(const CHostReply&) override { wrong = true; }
    void ShowHostMessage(CHostReply&) override { wrong = true; }
    std::optional<std::string> AskLoanInquiry(const std::optional<std::string>&) override {
        wrong = true;
        return std::nullopt;
    }
    std::optional<DepositInquiryAnswer> AskDepositInquiry(std::string_view, const std::string&) override {
        wrong = true;
        return std::nullopt;
    }
};


void BM_InstantInquiryAgainstTheBareExchange(benchmark::State& state) {
    static bench::SampleSiteDirectory site("host_inquiry_bench");
    support::FindProductPath();
    plat::ManualClock clock;
    plat::setClock(&clock);
    plat::DispatchPtr hostObject{
        new bench::CannedHost("A0000521000 101010LDEPOSIT INQUIRY   Ledger balance 5,210.00~E")};
    auto& host = static_cast<bench::CannedHost&>(*hostObject);
    CommDriver comm;
    comm.Attach(hostObject);
    CNativeHost engine(&comm, nullptr);
    engine.LoadHostDatabase();
    if (!engine.HostDatabaseReady()) {
        state.SkipWithError("the sample host.mdb did not load");
        return;
    }
    TranRecord& rec = engine.Record();
    std::memcpy(rec.szAccount, "0000001234567890", 16);
    CheckingTeller teller;
    CHostRequest request;
    CHostReply reply;
    bench::TimeAgainstYardstick(
        state, 200, "inquiry",
        [&]() -> const char* {
            // The transaction being entered: the inquiry leaves its own command.
            std::memcpy(rec.szCommandID, "01051", 6);
            const long before = teller.shown;
            std::memset(host.lastCode, 0, sizeof host.lastCode);
            if (engine.InstantInquiryWith(teller, false) != 0 || teller.shown != before + 1 || teller.wrong ||
                std::memcmp(host.lastCode, "5901", 4) != 0)
                return "an inquiry did not send its code or show its answer once";
            return nullptr;
        },
        [&]() -> const char* {
            return bench::BareExchange(comm, request, reply, 'A') ? nullptr : "the bare exchange did not see the page";
        });
    plat::setClock(nullptr);
}
BENCHMARK(BM_InstantInquiryAgainstTheBareExchange)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
