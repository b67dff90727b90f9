// What the host database costs: the start-up load of a 10,000-row host.mdb
// into the translation map, and the lookup before every posting. Each is
// timed in turn with a yardstick in the same iteration: a plain SQLite read
// of the same rows, and a bare unordered_map find of the same keys.
#include "host/host_code_load.h"
#include "tran_lookup.h"

#include "support/trace_log.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 10000;
constexpr int kBank = 7;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A scratch Windows and product directory with a host.mdb of kRows rows:
// nine in ten generic commands, the rest bank 7's overrides and removals and
// another bank's rows.
struct Scratch {
    std::string dir;
    std::string db;
    int commands = 0;   // what the map holds for bank 7

    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "host_db_bench.XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        setenv("CORVID_WINDOWS_DIR", dir.c_str(), 1);
        db = dir + "/host.mdb";
        sqlite3* h = nullptr;
        sqlite3_open(db.c_str(), &h);
        sqlite3_exec(h,
                     "CREATE TABLE HostCodes (nHostID INTEGER, nBankID INTEGER, lCommandID INTEGER,"
                     " strHostCode TEXT, strMiscCode TEXT, strMiscCode1 TEXT, strMiscCode2 TEXT,"
                     " strTransferCode TEXT, strDescription TEXT, nAcctOrHold INTEGER, bRemoved BOOLEAN);"
                     "BEGIN",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO HostCodes VALUES (0, ?1, ?2, ?3, '01', '', '', '00', ?4, 0, ?5)", -1,
                           &insert, nullptr);
        const int generic = kRows * 9 / 10;
        for (int i = 0; i < kRows; ++i) {
            const int bank = i < generic ? 0 : (i % 3 == 0 ? 8 : kBank);
            const int command = i < generic ? i : (i - generic) * 5;
            const bool removed = bank == kBank && i % 3 == 1;
            const std::string code = std::to_string(1000 + i % 9000);
            // The first command is the sign-on, which a file must have to load.
            const std::string name = i == 0 ? std::string("Sign-On") : "Transaction " + std::to_string(i);
            sqlite3_bind_int(insert, 1, bank);
            sqlite3_bind_int(insert, 2, command);
            sqlite3_bind_text(insert, 3, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 5, removed ? 1 : 0);
            sqlite3_step(insert);
            sqlite3_reset(insert);
            if (removed) --commands;
        }
        commands += generic;
        sqlite3_finalize(insert);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

// The yardstick: the same rows, columns and order read with SQLite alone
// into strings, with no checks and no map.
int plainRead(const std::string& path, std::vector<std::string>& codes) {
    sqlite3* h = nullptr;
    const std::string uri = "file:" + path + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) return -1;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h,
                       "SELECT nHostID, nBankID, lCommandID, strHostCode, strMiscCode, strMiscCode1, strMiscCode2,"
                       " strTransferCode, strDescription, nAcctOrHold, bRemoved FROM HostCodes"
                       " ORDER BY nBankID, nHostID, rowid",
                       -1, &s, nullptr);
    int rows = 0;
    long long numbers = 0;
    codes.clear();
    while (sqlite3_step(s) == SQLITE_ROW) {
        std::string text;
        for (int c : {3, 4, 5, 6, 7, 8}) text += reinterpret_cast<const char*>(sqlite3_column_text(s, c));
        codes.push_back(std::move(text));
        numbers += sqlite3_column_int(s, 0) + sqlite3_column_int(s, 1) + sqlite3_column_int(s, 2) +
                   sqlite3_column_int(s, 9) + sqlite3_column_int(s, 10);
        ++rows;
    }
    sqlite3_finalize(s);
    sqlite3_close(h);
    benchmark::DoNotOptimize(numbers);
    return rows;
}

void BM_LoadHostCodesAgainstPlainRead(benchmark::State& state) {
    const Scratch& s = scratch();
    double loadSeconds = 0, plainSeconds = 0;
    std::vector<std::string> codes;
    for (auto _ : state) {
        marten::CHostCodeMap map;
        auto start = Clock::now();
        marten::HostCodeLoad load = marten::LoadHostCodes(s.db, {0, kBank}, map);
        const double a = secondsSince(start);
        if (!load.ok() || load.rowsRead != kRows || static_cast<int>(map.Size()) != s.commands ||
            !map.Find(kRows * 9 / 10 - 1)) {
            state.SkipWithError(("the load did not give the map expected: " + load.detail).c_str());
            return;
        }
        start = Clock::now();
        const int rows = plainRead(s.db, codes);
        const double b = secondsSince(start);
        if (rows != kRows || codes.size() != static_cast<std::size_t>(kRows)) {
            state.SkipWithError("the plain read did not read every row");
            return;
        }
        loadSeconds += a;
        plainSeconds += b;
        state.SetIterationTime(a);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = loadSeconds / n * 1e3;
    state.counters["plain_ms"] = plainSeconds / n * 1e3;
    state.counters["ratio"] = plainSeconds > 0 ? loadSeconds / plainSeconds : 0;
}
BENCHMARK(BM_LoadHostCodesAgainstPlainRead)->UseManualTime()->Unit(benchmark::kMillisecond);

// Lookups of a block of 1,000 command texts, about half of them known,
// through LookupCommand (trace and transaction log off, as at a teller's
// counter), then the same keys in a bare unordered_map. The time shown is
// the block's; the counters give one lookup of each.
void BM_TranLookupAgainstBareFind(benchmark::State& state) {
    constexpr int kBlock = 1000;
    const Scratch& s = scratch();
    marten::CHostCodeMap map;
    if (!marten::LoadHostCodes(s.db, {0, kBank}, map).ok()) {
        state.SkipWithError("the load failed");
        return;
    }
    std::unordered_map<std::int32_t, std::unique_ptr<marten::CHostCodeEntry>> bare;
    for (const auto& [key, entry] : map.Sorted()) bare.emplace(key, std::make_unique<marten::CHostCodeEntry>(*entry));
    std::vector<std::string> texts;
    std::vector<std::int32_t> keys;
    int known = 0;
    for (int i = 0; i < kBlock; ++i) {
        const std::int32_t key = (i * 7919) % (2 * kRows);   // spread over known and unknown commands
        char text[8];
        std::snprintf(text, sizeof text, "%05d", key + 1024);
        texts.emplace_back(text, 5);
        keys.push_back(key);
        if (map.Find(key)) ++known;
    }
    support::CTraceLog trace;
    trace.SetMode(0);

    double lookupSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        int found = 0;
        auto start = Clock::now();
        for (const std::string& t : texts) found += marten::LookupCommand(map, t, trace) != nullptr;
        const double a = secondsSince(start);
        int bareFound = 0;
        start = Clock::now();
        for (std::int32_t k : keys) bareFound += bare.find(k) != bare.end();
        const double b = secondsSince(start);
        if (found != known || bareFound != known) {
            state.SkipWithError("the lookups did not find the known commands");
            return;
        }
        lookupSeconds += a;
        bareSeconds += b;
        state.SetIterationTime(a);
    }
    const double calls = static_cast<double>(state.iterations()) * kBlock;
    state.counters["lookup_ns"] = lookupSeconds / calls * 1e9;
    state.counters["bare_find_ns"] = bareSeconds / calls * 1e9;
    state.counters["ratio"] = bareSeconds > 0 ? lookupSeconds / bareSeconds : 0;
}
BENCHMARK(BM_TranLookupAgainstBareFind)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
