// What building the host menus costs: BuildHostMenusFromFile over a
// SubMenuItems table of 1,000 rows into a fresh bar of the teller
// application's six menus, timed in turn with a yardstick in the same
// iteration: the same 1,000 rows read through the same recordset, without
// building anything.
#include "host/host_menu_build.h"
#include "host/sub_menu_set.h"

#include "platform/data/database.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_map.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 1000;
constexpr int kPopups = 20;          // ten in each of menus 3 and 4
constexpr int kRowsPerPopup = 45;    // filling each: commands, a separator in ten
// The rest replace the bar's own items by text, or are removed.
constexpr int kOtherRows = kRows - kPopups - kPopups * kRowsPerPopup;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A scratch directory with a host.mdb whose SubMenuItems has kRows rows:
// popups in menus 3 and 4, each filled by the rows after it, and rows that
// replace items of menu 5 by their text, or are marked removed.
struct Scratch {
    std::string dir;
    std::string db;
    int placed = 0;   // rows that insert or replace an item

    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "host_menus_bench.XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        db = dir + "/host.mdb";
        sqlite3* h = nullptr;
        sqlite3_open(db.c_str(), &h);
        sqlite3_exec(h,
                     "CREATE TABLE SubMenuItems (nOrder INTEGER, nMenuID INTEGER, nMenuPos INTEGER,"
                     " nChildID INTEGER, nCommandID INTEGER, strMenuName TEXT, bIsPopup BOOLEAN,"
                     " bIsSeparator BOOLEAN, bRemoved BOOLEAN, strDescription TEXT); BEGIN",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO SubMenuItems VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, '')", -1, &insert,
                           nullptr);
        int order = 0;
        const auto row = [&](int menu, int position, int child, int command, const std::string& name, bool popup,
                             bool separator, bool removed) {
            const int values[] = {order++, menu, position, child, command};
            for (int i = 0; i < 5; ++i) sqlite3_bind_int(insert, i + 1, values[i]);
            sqlite3_bind_text(insert, 6, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 7, popup);
            sqlite3_bind_int(insert, 8, separator);
            sqlite3_bind_int(insert, 9, removed);
            sqlite3_step(insert);
            sqlite3_reset(insert);
            if (!removed) ++placed;
        };
        for (int p = 0; p < kPopups; ++p) {
            const int child = 100 + p;
            row(3 + p % 2, p / 2, child, 0, "&Popup " + std::to_string(p), true, false, false);
            for (int i = 0; i < kRowsPerPopup; ++i)
                row(child, i, 0, 2000 + p * kRowsPerPopup + i, "Command " + std::to_string(i) + ".", false,
                    i % 10 == 9, false);
        }
        for (int i = 0; i < kOtherRows; ++i)
            row(5, -1, 0, 3000 + i, "&Report " + std::to_string(i % 10), false, false, i % 4 == 3);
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

// The teller application's bar: six menus under 1 to 6, menu 5 with ten
// reports for the rows that replace by text.
struct Bar {
    plat::Menu bar;
    plat::MenuMap map;
    Bar() {
        for (int id = 1; id <= 6; ++id) {
            plat::Menu& menu = bar.appendPopup("&Menu " + std::to_string(id));
            map.set(static_cast<std::uint16_t>(id), menu);
        }
        for (int i = 0; i < 10; ++i) bar.subMenu(4)->appendCommand(1200 + i, "&Report " + std::to_string(i));
    }
};

// The yardstick: the same rows through the same recordset, nothing built.
int readOnly(const std::string& path) {
    auto database = plat::Database::open(path);
    if (!database) return -1;
    auto set = marten::CSubMenuSet::Open(database.value());
    if (!set) return -1;
    int rows = 0;
    long long sum = 0;
    for (auto more = set.value().MoveNext(); more && more.value(); more = set.value().MoveNext()) {
        sum += set.value().Row().nCommandID + static_cast<long long>(set.value().Row().strMenuName.size());
        ++rows;
    }
    benchmark::DoNotOptimize(sum);
    return rows;
}

void BM_BuildHostMenusAgainstReadingTheRows(benchmark::State& state) {
    const Scratch& s = scratch();
    double buildSeconds = 0, readSeconds = 0;
    for (auto _ : state) {
        Bar bar;
        auto start = Clock::now();
        const marten::HostMenuBuild build = marten::BuildHostMenusFromFile(s.db, bar.map);
        const double a = secondsSince(start);
        const plat::Menu* popup = bar.map.find(100 + kPopups - 1);
        if (!build.ok() || build.rowsRead != kRows || static_cast<int>(build.rowsPlaced) != s.placed || !popup ||
            popup->itemCount() != kRowsPerPopup || bar.bar.subMenu(2)->itemCount() != kPopups / 2 ||
            bar.bar.subMenu(4)->itemCount() != 10) {
            state.SkipWithError(("the menus were not built as expected: " + build.detail).c_str());
            return;
        }
        start = Clock::now();
        const int rows = readOnly(s.db);
        const double b = secondsSince(start);
        if (rows != kRows) {
            state.SkipWithError("the plain read did not read every row");
            return;
        }
        buildSeconds += a;
        readSeconds += b;
        state.SetIterationTime(a);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = buildSeconds / n * 1e3;
    state.counters["read_ms"] = readSeconds / n * 1e3;
    state.counters["ratio"] = readSeconds > 0 ? buildSeconds / readSeconds : 0;
}
BENCHMARK(BM_BuildHostMenusAgainstReadingTheRows)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
