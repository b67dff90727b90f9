// The request builder and the reply parser against a hand-written copy of
// the same bytes, in turn in one run (A, B, A, B).
//
// One pair is what a posting with a passbook page costs the engine outside
// the comm transport: BuildRequest over a full record, then the reply's
// kind, ParseAccept and the page's eleven lines with the running balance.
// The yardstick copies the same fields with memcpy and snprintf at fixed
// offsets into a 191-byte buffer and reads the reply's balance and lines
// straight off their offsets. Both check their result every pair.
#include "host_reply_parser.h"
#include "host_request_builder.h"
#include "record_conversions.h"
#include "simulation_replies.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace marten;
using Clock = std::chrono::steady_clock;

struct Fixture {
    TranRecord rec;
    CHostCodeEntry entry;
    CHostReply reply;
    std::string expected;             // the request both must build
    std::int64_t expectedBalance = 0; // the running balance both must reach

    Fixture() {
        entry.strHostCode = "1100";
        entry.strDescription = "Savings Deposit";
        entry.strTransferCode = "00";
        entry.nAcctOrHold = 1;
        rec.nBookType = 1;
        rec.nReversal = 1;
        Overlay(Field(rec, "szBranchID"), "0012");
        Overlay(Field(rec, "szStationID"), "W07");
        Overlay(Field(rec, "szTellerID"), "T123");
        Overlay(Field(rec, "szJnlSequence"), "0041");
        Overlay(Field(rec, "szRevSequence"), "0038");
        Overlay(Field(rec, "szDate"), "122826");
        Overlay(Field(rec, "szTime"), "093015");
        Overlay(Field(rec, "szAccount"), "0000001234567890");
        Overlay(Field(rec, "szCurrentCashAmt"), "000000100000");
        Overlay(Field(rec, "szTranAmt"), "000000123456");
        Overlay(Field(rec, "szCashInAmt"), "000000010000");
        Overlay(Field(rec, "szOnUsIn"), "000000020000");
        Overlay(Field(rec, "szOtherIn"), "000000030000");
        Overlay(Field(rec, "szCashOutAmt"), "000000000100");
        Overlay(Field(rec, "szPbBalance"), "00000-123456");
        Overlay(Field(rec, "szHoldDays"), "07");
        Overlay(Field(rec, "szOverrideID"), "0007");
        Overlay(Field(rec, "szCheckNum1"), "00000123456789");
        for (const SimReply& r : SimulationReplies())
            if (r.nEvent == 23) std::memcpy(reply.GetData(), r.strText.data(), r.strText.size());
        expected = "CORVD1100YNNNNN0120001" "0012W0T1230041122826093015" "001234567890" "0000123456" "0000010000"
                   "0000020000" "0000030000" "0000000100" "0000123456-" "07" "0000000000000000" "0007" "0038"
                   "123456789" + std::string(35, '0');
    }
};

// The engine's way: the builder and the parser.
bool ThroughTheLayouts(Fixture& f, CHostRequest& request, TranRecord& rec) {
    RequestInputs in{.rec = f.rec, .pCurrentEntry = &f.entry, .lResponseTime = 12};
    BuildRequest(request, in);
    if (std::memcmp(request.GetData(), f.expected.data(), CHostRequest::kLength) != 0) return false;
    if (KindOf(f.reply) != ReplyKind::Passbook || !ParseAccept(f.reply, rec)) return false;
    plat::Currency balance;
    const int lines = PassbookLineCount(f.reply);
    for (int i = 0; i < lines; ++i) {
        const auto line = ReadPassbookLine(PassbookLineText(f.reply, i));
        if (!line) return false;
        balance = NextPassbookBalance(balance, *line);
    }
    return balance.units == f.expectedBalance && rec.szBalance[8] == '.';
}

// The yardstick: the same bytes by hand at fixed offsets.
bool ByHand(Fixture& f, char* out, TranRecord& rec) {
    const TranRecord& r = f.rec;
    std::memset(out, '0', CHostRequest::kLength);
    std::memcpy(out, "CORVD", 5);
    std::memcpy(out + 5, f.entry.strHostCode.data(), 4);
    std::memcpy(out + 9, "YNNNNN", 6);
    char rsp[4];
    std::snprintf(rsp, sizeof rsp, "%03d", 12);
    std::memcpy(out + 15, rsp, 3);
    std::memcpy(out + 18, "0001", 4);
    std::memcpy(out + 22, r.szBranchID, 4);
    std::memcpy(out + 26, r.szStationID, 2);
    std::memcpy(out + 28, r.szTellerID, 4);
    std::memcpy(out + 32, r.szJnlSequence, 4);
    std::memcpy(out + 36, r.szDate, 6);
    std::memcpy(out + 42, r.szTime, 6);
    std::memcpy(out + 48, r.szAccount + 4, 12);
    std::memcpy(out + 60, r.szTranAmt + 2, 10);
    std::memcpy(out + 70, r.szCashInAmt + 2, 10);
    std::memcpy(out + 80, r.szOnUsIn + 2, 10);
    std::memcpy(out + 90, r.szOtherIn + 2, 10);
    std::memcpy(out + 100, r.szCashOutAmt + 2, 10);
    std::memcpy(out + 110, r.szPbBalance + 2, 10);
    out[113] = '0';
    out[120] = '-';
    std::memcpy(out + 121, r.szHoldDays, 2);
    std::memcpy(out + 139, r.szOverrideID, 4);
    std::memcpy(out + 143, r.szRevSequence, 4);
    std::memcpy(out + 147, r.szCheckNum1 + 5, 9);
    if (std::memcmp(out, f.expected.data(), CHostRequest::kLength) != 0) return false;
    const char* d = f.reply.GetData();
    if (d[0] != 'P') return false;
    std::memcpy(rec.szBalance, d + 1, 8);
    rec.szBalance[8] = '.';
    std::memcpy(rec.szBalance + 9, d + 9, 2);
    rec.szBalance[11] = '\0';
    rec.chBalanceSign = d[11];
    const int lines = (d[19] - '0') * 10 + (d[20] - '0');
    std::int64_t balance = 0;
    for (int i = 0; i < lines; ++i) {
        const char* l = d + 21 + 22 * i;
        std::int64_t amount = 0;
        for (int k = 11; k < 21; ++k) amount = amount * 10 + (l[k] - '0');
        const bool negative = l[21] == '-';
        const bool off = (l[0] == 'W' && !negative) || ((l[0] == 'D' || l[0] == 'I') && negative);
        balance += off ? -amount * 100 : amount * 100;
    }
    return balance == f.expectedBalance;
}

void BM_BuildAndParseAgainstHandCopy(benchmark::State& state) {
    constexpr int kBlock = 1000;
    Fixture f;
    CHostRequest request;
    char out[CHostRequest::kLength];
    TranRecord rec;
    // The running balance of the page, once, by the parser's own rule.
    {
        plat::Currency balance;
        for (int i = 0; i < PassbookLineCount(f.reply); ++i)
            balance = NextPassbookBalance(balance, *ReadPassbookLine(PassbookLineText(f.reply, i)));
        f.expectedBalance = balance.units;
    }
    double layoutSeconds = 0, handSeconds = 0;
    for (auto _ : state) {
        bool ok = true;
        auto start = Clock::now();
        for (int i = 0; i < kBlock; ++i) ok = ThroughTheLayouts(f, request, rec) && ok;
        const double a = std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        for (int i = 0; i < kBlock; ++i) ok = ByHand(f, out, rec) && ok;
        const double b = std::chrono::duration<double>(Clock::now() - start).count();
        if (!ok) {
            state.SkipWithError("a request or a reply came out wrong");
            return;
        }
        benchmark::DoNotOptimize(out);
        layoutSeconds += a;
        handSeconds += b;
        state.SetIterationTime(a);
    }
    const double pairs = static_cast<double>(state.iterations()) * kBlock;
    state.counters["pair_ns"] = layoutSeconds / pairs * 1e9;
    state.counters["hand_ns"] = handSeconds / pairs * 1e9;
    state.counters["pairs_per_s"] = layoutSeconds > 0 ? pairs / layoutSeconds : 0;
    state.counters["ratio"] = handSeconds > 0 ? layoutSeconds / handSeconds : 0;
}
BENCHMARK(BM_BuildAndParseAgainstHandCopy)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
