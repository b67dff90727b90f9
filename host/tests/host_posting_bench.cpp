// A posting's own work above the comm transport's: Post over a deposit of
// the sample site data, answered at once by an in-process transport with an
// accept that has nothing to show, against the same two transport calls
// made by hand, in turn in one run (A, B, A, B). The clock is driven: no
// wait screen, no tick. Each posting must come back accepted with the
// reply's balance, and each hand exchange must see the same reply.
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

// Takes every send, and answers every read with one accept.
class AcceptingHost : public plat::Dispatch {
public:
    std::string reply;
    long sends = 0;
    AcceptingHost() {
        reply = "A0000123456 101010L~E";
        reply.resize(CHostReply::kLength, ' ');
    }
    std::string_view className() const override { return "AcceptingHost"; }
    std::span<const plat::MemberInfo> members() const override { return {}; }
    plat::Status invoke(plat::DispId id, plat::InvokeKind, std::span<plat::Variant> args, plat::Variant* result,
                        plat::ErrorInfo*) override {
        if (id == comm::kSend) ++sends;
        if (id == comm::kRead) {
            char* buffer = static_cast<char*>(args[0].get<plat::Address>()->pointer);
            std::memcpy(buffer, reply.data(), reply.size());
            buffer[reply.size()] = '\0';
        }
        if (result) *result = plat::Variant(std::int32_t{0});
        return plat::Status::Ok;
    }
};

struct Workstation {
    fs::path root;
    Workstation() {
        std::string pattern = (fs::temp_directory_path() / "host_posting_bench.XXXXXX").string();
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

void BM_PostAnAcceptAgainstTheBareExchange(benchmark::State& state) {
    static Workstation workstation;
    plat::ManualClock clock;
    plat::setClock(&clock);
    plat::DispatchPtr hostObject{new AcceptingHost};
    CommDriver comm;
    comm.Attach(hostObject);
    CNativeHost engine(&comm, nullptr);
    engine.LoadHostDatabase();
    if (!engine.HostDatabaseReady()) {
        state.SkipWithError("the sample host.mdb did not load");
        return;
    }
    TranRecord& rec = engine.Record();
    std::memcpy(rec.szCommandID, "01025", 6);
    std::memcpy(rec.szAccount, "0000001234567890", 16);
    std::memcpy(rec.szTranAmt, "000000012345", 12);
    CHostRequest request;
    CHostReply reply;
    constexpr int kBlock = 200;
    double postSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            if (engine.Post() != 0 || std::strncmp(engine.Record().szBalance, "00001234.56", 11) != 0) {
                state.SkipWithError("a posting did not come back accepted with its balance");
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
                state.SkipWithError("the bare exchange did not see the accept");
                return;
            }
        }
        auto t2 = Clock::now();
        postSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());   // a block of postings
    }
    const double runs = static_cast<double>(state.iterations()) * kBlock;
    state.counters["post_us"] = postSeconds / runs * 1e6;
    state.counters["bare_exchange_us"] = bareSeconds / runs * 1e6;
    state.counters["ratio"] = postSeconds / bareSeconds;
    plat::setClock(nullptr);
}
BENCHMARK(BM_PostAnAcceptAgainstTheBareExchange)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
