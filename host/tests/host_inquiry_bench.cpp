// An instant inquiry's own work above the comm transport's: the checking
// inquiry of a transaction of the sample site data, answered at once by an
// in-process transport with a page of the host's screen, its answer handed
// to a teller that only checks it (no dialog), against the same two
// transport calls made by hand, in turn in one run (A, B, A, B). The clock
// is driven: no wait screen, no tick. Each inquiry must come back with the
// host usable and its reply shown once under the inquiry's name, with the
// request carrying the inquiry's host code; each hand exchange must see the
// same reply.
#include "comm_driver.h"
#include "native_host.h"

#include "interfaces/comm_members.h"
#include "platform/base/clock.h"
#include "platform/automation/dispatch.h"
#include "platform/automation/variant.h"
#include "support/product_path.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace marten;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Keeps the host code of the last send, and answers every read with one page.
class InquiringHost : public plat::Dispatch {
public:
    std::string reply;
    char lastCode[4] = {};
    InquiringHost() {
        reply = "A0000521000 101010LDEPOSIT INQUIRY   Ledger balance 5,210.00~E";
        reply.resize(CHostReply::kLength, ' ');
    }
    std::string_view className() const override { return "InquiringHost"; }
    std::span<const plat::MemberInfo> members() const override { return {}; }
    plat::Status invoke(plat::DispId id, plat::InvokeKind, std::span<plat::Variant> args, plat::Variant* result,
                        plat::ErrorInfo*) override {
        if (id == comm::kSend) {
            const plat::AutoString* sent = args[0].get<plat::AutoString>();
            const std::string text = sent ? sent->toAnsi() : std::string();
            if (text.size() >= 9) std::memcpy(lastCode, text.data() + 5, 4);
        }
        if (id == comm::kRead) {
            char* buffer = static_cast<char*>(args[0].get<plat::Address>()->pointer);
            std::memcpy(buffer, reply.data(), reply.size());
            buffer[reply.size()] = '\0';
        }
        if (result) *result = plat::Variant(std::int32_t{0});
        return plat::Status::Ok;
    }
};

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

struct Workstation {
    fs::path root;
    Workstation() {
        std::string pattern = (fs::temp_directory_path() / "host_inquiry_bench.XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::create_directories(root / "product");
        fs::copy_file(CORVID_SAMPLE_HOST_DB, root / "product/host.mdb");
        std::ofstream(root / "corvid.ini") << "[Settings]\nCorvid Path=" << (root / "product").string() << "\n";
        setenv("CORVID_WINDOWS_DIR", root.c_str(), 1);
        support::FindProductPath();
    }
    ~Workstation() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

void BM_InstantInquiryAgainstTheBareExchange(benchmark::State& state) {
    static Workstation workstation;
    plat::ManualClock clock;
    plat::setClock(&clock);
    plat::DispatchPtr hostObject{new InquiringHost};
    InquiringHost& host = static_cast<InquiringHost&>(*hostObject);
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
    constexpr int kBlock = 200;
    double inquirySeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            // The transaction being entered: the inquiry leaves its own command.
            std::memcpy(rec.szCommandID, "01051", 6);
            const long before = teller.shown;
            std::memset(host.lastCode, 0, sizeof host.lastCode);
            if (engine.InstantInquiryWith(teller, false) != 0 || teller.shown != before + 1 || teller.wrong ||
                std::memcmp(host.lastCode, "5901", 4) != 0) {
                state.SkipWithError("an inquiry did not send its code or show its answer once");
                return;
            }
        }
        auto t1 = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            std::int16_t scratch = 0;
            reply.Clear();
            if (comm.Send(request.GetData(), CHostRequest::kLength, &scratch) != 0 ||
                comm.Read(reply.GetData(), CHostReply::kLength, &scratch, "~E", true) != 0 ||
                reply.ReplyStatus() != 'A') {
                state.SkipWithError("the bare exchange did not see the page");
                return;
            }
        }
        auto t2 = Clock::now();
        inquirySeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());   // a block of inquiries
    }
    const double runs = static_cast<double>(state.iterations()) * kBlock;
    state.counters["inquiry_us"] = inquirySeconds / runs * 1e6;
    state.counters["bare_exchange_us"] = bareSeconds / runs * 1e6;
    state.counters["ratio"] = inquirySeconds / bareSeconds;
    plat::setClock(nullptr);
}
BENCHMARK(BM_InstantInquiryAgainstTheBareExchange)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
