#include "support/trace_log.h"

#include "temp_workstation.h"

#include <sys/stat.h>

namespace support_test {
namespace {

using support::CTraceLog;
using namespace std::string_literals;

class TraceLogTest : public TempWorkstation {
protected:
    void SetUp() override {
        TempWorkstation::SetUp();
        recordProductPath(productDir_.string());
    }

    void setBankSettings(std::string_view settings) {
        writeFile(productDir_ / "viriza.ini", "[Settings]\n" + std::string(settings));
    }

    // A trace log of station 1 in the given mode.
    CTraceLog traceLog(int mode) {
        CTraceLog log;
        log.SetFileName("1");
        log.SetMode(mode);
        return log;
    }

    fs::path traceFile() const { return workDir_ / "1.log"; }
    std::string trace() const { return readFile(traceFile()); }
};

// The timing text at column 75 after a line of the given text.
std::string timed(const std::string& line, const std::string& timing) {
    std::string padded = line;
    if (padded.size() < 75)
        padded.append(75 - padded.size(), ' ');
    else if (padded.size() > 75)
        padded += ' ';
    return padded + timing + "\n";
}

TEST_F(TraceLogTest, SettingsComeFromTheBankSettingsFile) {
    struct Case {
        const char* settings;
        int mode;
        int verbosity;
    };
    const Case cases[] = {
        {"", 0, 4},
        {"Host Logging=1\n", 1, 4},
        {"Host Logging=2\nVerbosity=2\n", 2, 2},
        {"Host Logging=3\n", 0, 4},
        {"Host Logging=-1\n", 0, 4},
    };
    for (const Case& c : cases) {
        setBankSettings(c.settings);
        CTraceLog log;
        EXPECT_EQ(log.Mode(), c.mode) << c.settings;
        EXPECT_EQ(log.Verbosity(), c.verbosity) << c.settings;
        EXPECT_EQ(log.Directory(), workDir_.string());
    }
}

TEST_F(TraceLogTest, ModeZeroWritesNothingNotEvenTheFile) {
    CTraceLog log = traceLog(0);
    log.Line(1, CTraceLog::kEntry, "Entered %s", "Open");
    log.Line(1, CTraceLog::kRaw, "raw");
    log.BlankLines(2);
    log.RawAppend("bytes");
    EXPECT_FALSE(fs::exists(traceFile()));
}

TEST_F(TraceLogTest, ModeOneWritesOnlyRawLinesBlankLinesAndRawData) {
    CTraceLog log = traceLog(1);
    log.Line(1, CTraceLog::kEntry, "Entered %s", "Open");
    log.Line(1, CTraceLog::kPlain, "plain");
    log.Line(1, CTraceLog::kRaw, "raw %d", 7);
    log.Line(1, CTraceLog::kExit, "Left %s", "Open");
    log.BlankLines(2);
    log.RawAppend("AB\0\r\n"s);
    // The file starts with the line feed it is created with.
    EXPECT_EQ(trace(), "\nraw 7\n\n\nAB\0\r\n"s);
}

TEST_F(TraceLogTest, FullTraceNestsEntryAndExitLinesWithTheirTimes) {
    CTraceLog log = traceLog(2);
    clock_.advance(5);
    log.Line(1, CTraceLog::kEntry, "Entered %s", "CCommTarget::Send");
    log.Line(4, CTraceLog::kPlain, "Sending %i bytes:", 191);
    clock_.advance(10);
    log.Line(3, CTraceLog::kEntry, ">>> %s", "SendExc");
    clock_.advance(20);
    log.Line(3, CTraceLog::kExit, "Left %s (%i)", "SendExc", 0);
    log.Line(1, CTraceLog::kExit, "<<< done");
    log.Line(1, CTraceLog::kExit, "unmatched");   // empty stack: nothing
    log.Line(1, 3, "unknown kind");

    EXPECT_EQ(trace(), "\n" + timed("> Entered CCommTarget::Send", "5 ms") +
                           "  - Sending 191 bytes:\n" +
                           timed("  >>> SendExc", "15 ms") +
                           timed("  < Left SendExc (0)", "35, <20 ms>") +
                           timed("<<< done", "35, <30 ms>"));
}

TEST_F(TraceLogTest, TimingTextStartsAtColumn75OrOneBlankAfterALongerLine) {
    struct Case {
        std::size_t length;   // of the line before its timing text
        std::size_t blanks;
    };
    const Case cases[] = {{70, 5}, {74, 1}, {75, 0}, {76, 1}, {120, 1}};
    for (const Case& c : cases) {
        fs::remove(traceFile());
        CTraceLog log = traceLog(2);
        const std::string body(c.length - 1, 'x');
        log.LineText(1, CTraceLog::kEntry, ">" + body);
        log.LineText(1, CTraceLog::kExit, "<" + body);

        const std::string gap(c.blanks, ' ');
        EXPECT_EQ(trace(), "\n>" + body + gap + "0 ms\n<" + body + gap + "0, <0 ms>\n") << c.length;
    }
}

TEST_F(TraceLogTest, VerbosityTwoDropsLevelsThreeAndFour) {
    CTraceLog log = traceLog(2);
    log.SetVerbosity(2);
    for (int level = 1; level <= 4; ++level) log.Line(level, CTraceLog::kPlain, "level %d", level);
    EXPECT_EQ(trace(), "\n- level 1\n- level 2\n");
}

TEST_F(TraceLogTest, TextIsWrittenUnchanged) {
    CTraceLog log = traceLog(2);
    log.LineText(1, CTraceLog::kPlain, "100% %s %n %%");
    log.Line(1, CTraceLog::kPlain, "%s", "reply %d%%");
    log.Line(1, CTraceLog::kPlain, "%s", std::string(3000, 'r').c_str());
    log.LineText(1, CTraceLog::kPlain, std::string(3000, 't'));
    EXPECT_EQ(trace(), "\n- 100% %s %n %%\n- reply %d%%\n- " + std::string(2047, 'r') + "\n- " +
                           std::string(2047, 't') + "\n");
}

TEST_F(TraceLogTest, StartSectionRestartsTheClockAndForgetsOpenEntries) {
    CTraceLog log = traceLog(2);
    clock_.advance(100);
    log.Line(1, CTraceLog::kEntry, "outer");
    clock_.advance(50);
    log.StartSection();
    log.Line(1, CTraceLog::kExit, "outer");   // forgotten: nothing
    clock_.advance(7);
    log.Line(1, CTraceLog::kEntry, "again");
    EXPECT_EQ(trace(), "\n" + timed("> outer", "100 ms") + timed("> again", "7 ms"));
}

TEST_F(TraceLogTest, FileStaysInTheDirectoryCurrentAtCreation) {
    CTraceLog log = traceLog(2);
    fs::current_path(productDir_);
    log.Line(1, CTraceLog::kPlain, "here");
    EXPECT_EQ(log.FilePath(), traceFile().string());
    EXPECT_EQ(trace(), "\n- here\n");
}

TEST_F(TraceLogTest, TwoLogsOnOneFileInterleaveTheirLines) {
    CTraceLog host = traceLog(2);
    CTraceLog comm = traceLog(2);
    host.Line(1, CTraceLog::kPlain, "host 1");
    comm.Line(1, CTraceLog::kPlain, "comm 1");
    host.Line(1, CTraceLog::kPlain, "host 2");
    EXPECT_EQ(trace(), "\n- host 1\n- comm 1\n- host 2\n");
}

TEST_F(TraceLogTest, ALineThatCannotBeWrittenIsLost) {
    CTraceLog log = traceLog(2);
    log.SetFileName("missing/1");
    log.Line(1, CTraceLog::kPlain, "lost");
    log.SetFileName("1");
    log.Line(1, CTraceLog::kPlain, "kept");
    EXPECT_EQ(trace(), "\n- kept\n");
}

TEST_F(TraceLogTest, RawDataBeforeAnyLineCreatesAnOwnerOnlyFile) {
    CTraceLog log = traceLog(1);
    log.RawAppend("GET\r\n");
    EXPECT_EQ(trace(), "GET\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(traceFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace support_test
