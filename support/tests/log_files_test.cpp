// Where the log files go and who may read them: never through a symbolic
// link, always created for their owner alone, and, for the trace, one file
// that two logs or two processes can share and that follows the path when
// the file is moved away under it.
#include "support/audit_log.h"
#include "support/trace_log.h"

#include "temp_workstation.h"

#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support_test {
namespace {

using support::CAuditLog;
using support::CTraceLog;

class LogFiles : public TempWorkstation {
protected:
    void SetUp() override {
        TempWorkstation::SetUp();
        recordProductPath(productDir_.string());
        oldUmask_ = ::umask(0);   // the mode must not come from the umask
    }
    void TearDown() override {
        ::umask(oldUmask_);
        TempWorkstation::TearDown();
    }

    std::unique_ptr<CTraceLog> traceLog(int mode) {
        auto log = std::make_unique<CTraceLog>();
        log->SetFileName("1");
        log->SetMode(mode);
        return log;
    }

    // A limit of 1 MB for the trace.
    void setBankSettingsMaxSize() { writeFile(productDir_ / "viriza.ini", "[Settings]\nMax Trace Size=1\n"); }

    fs::path traceFile() const { return workDir_ / "1.log"; }
    fs::path auditFile() const { return productDir_ / "ovaudit.log"; }

    static unsigned modeOf(const fs::path& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }

private:
    mode_t oldUmask_ = 022;
};

// What each log does to write its file.
struct Writer {
    const char* name;
    bool trace;   // else the audit file
    std::function<void(LogFiles&)> write;
};

std::vector<Writer> writers() {
    return {
        {"a trace line", true,
         [](LogFiles&) {
             CTraceLog log;
             log.SetFileName("1");
             log.SetMode(2);
             log.Line(1, CTraceLog::kPlain, "line");
         }},
        {"a raw dump", true,
         [](LogFiles&) {
             CTraceLog log;
             log.SetFileName("1");
             log.SetMode(1);
             log.RawAppend("raw");
         }},
        {"an audit line", false, [](LogFiles&) { CAuditLog(false).TextLine("line"); }},
        {"an audit dump", false, [](LogFiles&) { CAuditLog(false).HexDump("dump"); }},
    };
}

TEST_F(LogFiles, EveryLogFileIsCreatedForItsOwnerAlone) {
    for (const Writer& w : writers()) {
        const fs::path file = w.trace ? traceFile() : auditFile();
        fs::remove(file);
        w.write(*this);
        ASSERT_TRUE(fs::exists(file)) << w.name;
        EXPECT_EQ(modeOf(file), 0600u) << w.name;
    }
}

TEST_F(LogFiles, ALinkAtTheFilesNameIsNeverFollowed) {
    for (const Writer& w : writers()) {
        for (bool dangling : {true, false}) {
            SCOPED_TRACE(std::string(w.name) + (dangling ? ", dangling link" : ", link to a file"));
            const fs::path file = w.trace ? traceFile() : auditFile();
            const fs::path target = root_ / "elsewhere.txt";
            fs::remove(file);
            fs::remove(target);
            if (!dangling) writeFile(target, "kept\n");
            fs::create_symlink(target, file);
            w.write(*this);
            EXPECT_TRUE(fs::is_symlink(file));
            if (dangling)
                EXPECT_FALSE(fs::exists(target));
            else
                EXPECT_EQ(readFile(target), "kept\n");
            fs::remove(file);
        }
    }
}

TEST_F(LogFiles, TwoLogsOnOneFileKeepEveryLineWholeAndInItsPlace) {
    auto host = traceLog(2);
    auto comm = traceLog(2);
    for (int i = 0; i < 3; ++i) {
        host->Line(1, CTraceLog::kPlain, "host %d", i);
        comm->Line(1, CTraceLog::kEntry, "comm %d", i);
        comm->Line(1, CTraceLog::kExit, "comm %d", i);
    }
    const std::string t = readFile(traceFile());
    for (int i = 0; i < 3; ++i) {
        const std::string h = "- host " + std::to_string(i) + "\n";
        const std::string c = "> comm " + std::to_string(i);
        EXPECT_LT(t.find(h), t.find(c)) << t;
        if (i < 2) {
            EXPECT_LT(t.find(c), t.find("- host " + std::to_string(i + 1))) << t;
        }
    }
}

TEST_F(LogFiles, TwoProcessesAppendingToOneFileLoseNoLine) {
    constexpr int kLines = 2000;
    const std::string pad(60, 'p');
    auto writeLines = [&](const char* who) {
        CTraceLog log;
        log.SetFileName("1");
        log.SetMode(2);
        for (int i = 0; i < kLines; ++i) log.Line(1, CTraceLog::kPlain, "%s %d %s", who, i, pad.c_str());
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        writeLines("child");
        _exit(0);
    }
    writeLines("parent");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));

    std::istringstream in(readFile(traceFile()));
    std::string line;
    int next[2] = {0, 0};
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const bool isChild = line.rfind("- child ", 0) == 0;
        ASSERT_TRUE(isChild || line.rfind("- parent ", 0) == 0) << line;
        int& expected = next[isChild ? 1 : 0];
        ASSERT_EQ(line, std::string("- ") + (isChild ? "child " : "parent ") + std::to_string(expected) + " " + pad);
        ++expected;
    }
    EXPECT_EQ(next[0], kLines);
    EXPECT_EQ(next[1], kLines);
}

// The file kept open must not hide that it is gone: the next batch goes to
// the file at the path, created afresh, at once for a file removed and, for
// a file moved away, once the path is looked at again (every
// CTraceFile::kCheckEveryMs of the clock).
TEST_F(LogFiles, AFileMovedOrRemovedUnderTheLogIsStartedAfresh) {
    struct Case {
        const char* name;
        void (*away)(const fs::path&);
        std::uint32_t noticedAfterMs;
    };
    const Case cases[] = {
        {"moved", [](const fs::path& p) { fs::rename(p, p.string() + ".saved"); }, support::CTraceFile::kCheckEveryMs},
        {"removed", [](const fs::path& p) { fs::remove(p); }, 0},
    };
    for (const Case& c : cases) {
        fs::remove(traceFile());
        auto log = traceLog(2);
        log->Line(1, CTraceLog::kPlain, "before");
        c.away(traceFile());
        clock_.advance(c.noticedAfterMs);
        log->Line(1, CTraceLog::kPlain, "after");
        EXPECT_EQ(readFile(traceFile()), "\n- after\n") << c.name;
    }
    EXPECT_EQ(readFile(workDir_ / "1.log.saved"), "\n- before\n");
}

// Two processes on one file whose limit one of them reaches: the other's
// lines count towards the limit at once, so the file never passes it.
TEST_F(LogFiles, TheLimitCountsWhatAnotherProcessWrote) {
    setBankSettingsMaxSize();
    auto log = traceLog(2);
    log->Line(1, CTraceLog::kPlain, "first");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto other = traceLog(2);
        for (int i = 0; i < 900; ++i) other->Line(1, CTraceLog::kPlain, "%04d %s", i, std::string(1000, 'c').c_str());
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    for (int i = 0; i < 200; ++i) log->Line(1, CTraceLog::kPlain, "%04d %s", i, std::string(1000, 'p').c_str());
    EXPECT_LE(fs::file_size(traceFile()), 1u << 20);
    EXPECT_TRUE(fs::exists(workDir_ / "1.log.old"));
}

// A log whose file another log moved aside writes its next lines to the new
// file, not after the old one's end.
TEST_F(LogFiles, ALogFollowsTheFileThatAnotherLogMovedAside) {
    setBankSettingsMaxSize();
    auto full = traceLog(2);
    auto other = traceLog(2);
    other->Line(1, CTraceLog::kPlain, "other first");
    for (int i = 0; i < 1100 && !fs::exists(workDir_ / "1.log.old"); ++i)
        full->Line(1, CTraceLog::kPlain, "%04d %s", i, std::string(1000, 'x').c_str());
    ASSERT_TRUE(fs::exists(workDir_ / "1.log.old"));
    other->Line(1, CTraceLog::kPlain, "other second");
    EXPECT_EQ(readFile(workDir_ / "1.log.old").find("other second"), std::string::npos);
    EXPECT_NE(readFile(traceFile()).find("- other second\n"), std::string::npos);
}

}  // namespace
}  // namespace support_test
