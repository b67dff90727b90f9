#include "build_db.h"

#include "host/host_code_load.h"

#include "platform/data/database.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hostdb {

namespace {

plat::Error failure(const std::string& message) { return plat::Error::plain(message); }

// What the SQL of a host-code file may not do: reach other files, change how
// the file is kept, or run outside code.
int authorize(void*, int action, const char*, const char*, const char*, const char*) {
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_PRAGMA: return SQLITE_DENY;
    default: return SQLITE_OK;
    }
}

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The line of sql at byte offset (1 for the first).
std::size_t lineAt(const std::string& sql, int offset) {
    if (offset < 0 || static_cast<std::size_t>(offset) > sql.size()) return 0;
    std::size_t line = 1;
    for (int i = 0; i < offset; ++i)
        if (sql[static_cast<std::size_t>(i)] == '\n') ++line;
    return line;
}

// Past the blanks and comments that come before a statement.
const char* statementStart(const char* text) {
    while (*text) {
        if (std::isspace(static_cast<unsigned char>(*text))) {
            ++text;
        } else if (text[0] == '-' && text[1] == '-') {
            while (*text && *text != '\n') ++text;
        } else if (text[0] == '/' && text[1] == '*') {
            const char* end = std::strstr(text + 2, "*/");
            if (!end) return text;
            text = end + 2;
        } else {
            break;
        }
    }
    return text;
}

// Bounds on what the SQL may make and do, so that no SQL file can fill the
// disk or keep the build running: the file stays within what the host module
// reads (plat::kMaxFileBytes), a cell within the reader's limit, and the
// whole file within a budget of SQLite's virtual machine steps: forty times
// what one statement filling a table of kMaxHostCodeRows rows takes.
constexpr int kMaxCellBytes = 1 << 20;
constexpr int kStepsPerCheck = 1000;
constexpr long kMaxSteps = 20'000'000;

struct StepBudget {
    long checksLeft = kMaxSteps / kStepsPerCheck;
};

int spendSteps(void* budget) {
    auto* b = static_cast<StepBudget*>(budget);
    return --b->checksLeft < 0 ? 1 : 0;
}

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

// Runs sql in a new file at path.
plat::Result<void> runSql(const std::string& sqlPath, const std::string& sql, const std::string& path) {
    // SQLite reads text up to its first NUL: what follows would be skipped
    // without a word.
    if (std::size_t nul = sql.find('\0'); nul != std::string::npos)
        return failure(sqlPath + ":" + std::to_string(lineAt(sql, static_cast<int>(nul))) +
                       ": a NUL byte, which SQL text cannot hold");
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (rc != SQLITE_OK) return failure(path + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // A rollback journal, removed after each write: a reader of the finished
    // file needs nothing beside it.
    sqlite3_exec(raw, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    const std::string maxPages = "PRAGMA max_page_count=" + std::to_string(plat::kMaxFileBytes / 4096);
    sqlite3_exec(raw, "PRAGMA page_size=4096", nullptr, nullptr, nullptr);
    sqlite3_exec(raw, maxPages.c_str(), nullptr, nullptr, nullptr);
    sqlite3_limit(raw, SQLITE_LIMIT_LENGTH, kMaxCellBytes);
    StepBudget budget;
    sqlite3_progress_handler(raw, kStepsPerCheck, &spendSteps, &budget);
    sqlite3_set_authorizer(raw, &authorize, nullptr);

    const char* tail = sql.c_str();
    while (*tail) {
        sqlite3_stmt* statement = nullptr;
        const char* start = statementStart(tail);
        rc = sqlite3_prepare_v2(raw, start, -1, &statement, &tail);
        if (rc == SQLITE_OK && statement) {
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {}
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) {
            int offset = sqlite3_error_offset(raw);
            std::size_t line = lineAt(sql, static_cast<int>(start - sql.c_str()) + (offset >= 0 ? offset : 0));
            std::string message = sqlPath + ":" + std::to_string(line) + ": " + sqlite3_errmsg(raw);
            if (rc == SQLITE_AUTH) message += " (the SQL may only create and fill tables)";
            if (rc == SQLITE_FULL)
                message += " (a host database holds at most " + std::to_string(plat::kMaxFileBytes >> 20) + " MB)";
            if (rc == SQLITE_INTERRUPT) message += " (a statement ran too long)";
            sqlite3_finalize(statement);
            return failure(message);
        }
        sqlite3_finalize(statement);
        if (tail == start) break;
    }
    return plat::success();
}

}  // namespace

plat::Result<BuildResult> BuildHostDb(const std::string& sqlPath, const std::string& outPath, bool force) {
    std::ifstream in(sqlPath, std::ios::binary);
    if (!in) return failure(sqlPath + ": cannot be read: " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    const std::string sql = text.str();

    struct stat st {};
    if (::stat(outPath.c_str(), &st) == 0) {
        if (!force) return failure(outPath + " exists; --force replaces it");
        if (!S_ISREG(st.st_mode)) return failure(outPath + " exists and is not a file");
    }

    std::string temp = directoryOf(outPath) + "/.hostdb-XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return failure(directoryOf(outPath) + ": cannot make a file there: " + std::strerror(errno));
    ::close(fd);
    auto discard = [&](plat::Error error) {
        std::remove(temp.c_str());
        std::remove((temp + "-journal").c_str());
        return error;
    };

    if (auto ran = runSql(sqlPath, sql, temp); !ran) return discard(ran.error());

    // The file must load as the host module loads it.
    marten::CHostCodeMap map;
    marten::HostCodeLoad load = marten::LoadHostCodes(temp, {}, map);
    if (!load.ok()) {
        std::string detail = load.detail;
        if (std::size_t at = detail.find(temp); at != std::string::npos) detail.replace(at, temp.size(), outPath);
        return discard(failure("the file built would not load: " + detail));
    }

    fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        ::fsync(fd);
        ::close(fd);
    }
    if (::rename(temp.c_str(), outPath.c_str()) != 0)
        return discard(failure(outPath + ": cannot be written: " + std::strerror(errno)));
    fd = ::open(directoryOf(outPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return BuildResult{load.rowsRead};
}

}  // namespace hostdb
