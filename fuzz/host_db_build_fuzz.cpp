// hostdb build (tools/hostdb/build_db.*) on any bytes as its SQL file, with
// a good host.mdb already at the output path.
//
// The SQL file and the output live in the target's scratch directory; the
// build replaces the output (--force). Checked:
// - a build that succeeds leaves a file the host module loads with the
//   row count the build reported, and that hostdb check does not call
//   unusable;
// - a build that fails names a line of the SQL file or says why the file
//   built would not load (never naming the scratch file the build ran the
//   SQL in), and leaves the good file as it was, byte for byte;
// - either way the output's directory holds the output alone (no scratch
//   file, no journal), and nothing appears in the scratch directory or the
//   current directory.
#include "build_db.h"
#include "check_report.h"
#include "fuzz_check.h"
#include "host/host_code_load.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The good file the output starts as: the smallest table that loads.
constexpr const char* kGoodSql =
    "CREATE TABLE HostCodes (nHostID INTEGER, nBankID INTEGER, lCommandID INTEGER, strHostCode TEXT,"
    " strMiscCode TEXT, strMiscCode1 TEXT, strMiscCode2 TEXT, strTransferCode TEXT, strDescription TEXT,"
    " nAcctOrHold INTEGER, bRemoved BOOLEAN);\n"
    "INSERT INTO HostCodes VALUES (0, 0, -1, '0001', '', '', '', '00', 'Sign-On', 0, 0);\n";

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::set<std::string> names(const fs::path& dir) {
    std::set<std::string> out;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) out.insert(entry.path().filename().string());
    return out;
}

struct Paths {
    std::string sql;
    std::string outDir;
    std::string out;
    std::string good;   // the good file's bytes
};

const Paths& paths() {
    static const Paths p = [] {
        Paths made;
        const std::string scratch = fuzzcheck::scratchDirectory();
        made.sql = scratch + "/host.sql";
        made.outDir = scratch + "/out";
        made.out = made.outDir + "/host.mdb";
        fs::create_directory(made.outDir);
        writeAll(made.sql, kGoodSql);
        auto built = hostdb::BuildHostDb(made.sql, made.out, true);
        CHECK(built.ok(), built ? "" : built.error().message);
        made.good = readAll(made.out);
        return made;
    }();
    return p;
}

// The line a message "host.sql:N: ..." names, or 0.
std::size_t namedLine(const std::string& message) {
    const std::string prefix = paths().sql + ":";
    if (message.rfind(prefix, 0) != 0) return 0;
    std::size_t line = 0, i = prefix.size();
    while (i < message.size() && message[i] >= '0' && message[i] <= '9' && line < 1'000'000'000)
        line = line * 10 + static_cast<std::size_t>(message[i++] - '0');
    return i < message.size() && message[i] == ':' ? line : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Paths& p = paths();
    const std::string sql(reinterpret_cast<const char*>(data), size);
    if (readAll(p.out) != p.good) writeAll(p.out, p.good);
    writeAll(p.sql, sql);
    const std::set<std::string> scratchBefore = names(fuzzcheck::scratchDirectory());
    const std::set<std::string> cwdBefore = names(fs::current_path());

    auto built = hostdb::BuildHostDb(p.sql, p.out, true);

    if (built) {
        marten::CHostCodeMap map;
        const marten::HostCodeLoad load = marten::LoadHostCodes(p.out, {}, map);
        CHECK(load.ok(), load.detail);
        CHECK(load.rowsRead == built.value().rows,
              std::to_string(load.rowsRead) + " rows loaded, " + std::to_string(built.value().rows) + " built");
        std::ostringstream out, err;
        const int status = hostdb::CheckHostDb(p.out, {}, out, err);
        CHECK(status == hostdb::kCheckGood || status == hostdb::kCheckSpecialsMissing, err.str());
    } else {
        const std::string& message = built.error().message;
        const std::size_t line = namedLine(message);
        const auto lines = static_cast<std::size_t>(std::count(sql.begin(), sql.end(), '\n')) + 1;
        CHECK((line >= 1 && line <= lines) || message.rfind("the file built would not load: ", 0) == 0, message);
        // The scratch file is named nowhere but where the SQL itself names it.
        if (sql.find(".hostdb-") == std::string::npos)
            CHECK(message.find(p.outDir + "/.hostdb-") == std::string::npos, message);
        CHECK(readAll(p.out) == p.good, "a failed build changed the output: " + message);
    }
    CHECK(names(p.outDir) == std::set<std::string>{"host.mdb"}, "a file was left beside the output");
    CHECK(names(fuzzcheck::scratchDirectory()) == scratchBefore, "a file appeared in the scratch directory");
    CHECK(names(fs::current_path()) == cwdBefore, "a file appeared in the current directory");
    return 0;
}
