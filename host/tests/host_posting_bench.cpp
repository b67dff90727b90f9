// A posting's own work above the comm transport's: Post over a deposit of
// the sample site data, answered at once by an in-process transport with an
// accept that has nothing to show, against the same two transport calls
// made by hand, in turn in one run (A, B, A, B). The clock is driven: no
// wait screen, no tick. Each posting must come back accepted with the
// reply's balance, and each hand exchange must see the same reply.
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



void BM_PostAnAcceptAgainstTheBareExchange(benchmark::State& state) {
    static bench::SampleSiteDirectory site("host_posting_bench");
    support::FindProductPath();
    plat::ManualClock clock;
    plat::setClock(&clock);
    plat::DispatchPtr hostObject{new bench::CannedHost("A0000123456 101010L~E")};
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
    bench::TimeAgainstYardstick(
        state, 200, "post",
        [&]() -> const char* {
            if (engine.Post() != 0 || std::strncmp(engine.Record().szBalance, "00001234.56", 11) != 0)
                return "a posting did not come back accepted with its balance";
            return nullptr;
        },
        [&]() -> const char* {
            return bench::BareExchange(comm, request, reply, 'A') ? nullptr : "the bare exchange did not see the accept";
        });
    plat::setClock(nullptr);
}
BENCHMARK(BM_PostAnAcceptAgainstTheBareExchange)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
