/*
 * Checks the trace log by the exact bytes it leaves in its file. The fixture records a product
 * directory, where the log finds its settings, while the trace itself goes to the current
 * directory; the manual clock makes each timing predictable. A test writes through one or two logs
 * and compares the whole file, or parts of it where the size limit is tested. Lines under an open
 * entry may still be in memory, so tests that leave one open destroy the log before they read.
 */
#include "support/trace_log.h"

#include "temp_workstation.h"

#include <memory>

#include <sys/stat.h>

namespace support_test {
namespace {

using support::CTraceLog;
using namespace std::string_literals;

class TraceLogTest : public TempWorkstation {
protected:
    void SetUp() override {
        TempWorkstation::SetUp();
        // Needs the base SetUp first, which creates productDir_ and the Windows directory that
        // holds the locator.
        recordProductPath(productDir_.string());
    }

    // Replaces the whole file, so no setting of an earlier case survives. The log takes its
    // settings when it is constructed, so call this before creating one.
    void setBankSettings(std::string_view settings) {
        writeFile(productDir_ / "viriza.ini", "[Settings]\n" + std::string(settings));
    }

    // A trace log of station 1 in the given mode.
    std::unique_ptr<CTraceLog> traceLog(int mode) {
        auto log = std::make_unique<CTraceLog>();
        log->SetFileName("1");
        log->SetMode(mode);
        return log;
    }

    fs::path traceFile() const { return workDir_ / "1.log"; }
    std::string trace() const { return readFile(traceFile()); }
};

// The timing text at column 75 after a line of the given text.
std::string timed(const std::string& line, const std::string& timing) {
    // A line of 74 characters gets one blank and one of 75 gets none, as it already ends at the
    // column; from 76 on a single blank keeps the timing apart from the text.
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
    // A logging mode outside 0 to 2 in the file falls back to 0. SetMode has no such fallback: a
    // log set to 3 that way still writes blank lines and raw data.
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
    auto log = traceLog(0);
    log->Line(1, CTraceLog::kEntry, "Entered %s", "Open");
    log->Line(1, CTraceLog::kRaw, "raw");
    log->BlankLines(2);
    log->RawAppend("bytes");
    EXPECT_FALSE(fs::exists(traceFile()));
}

TEST_F(TraceLogTest, ModeOneWritesOnlyRawLinesBlankLinesAndRawData) {
    auto log = traceLog(1);
    log->Line(1, CTraceLog::kEntry, "Entered %s", "Open");
    log->Line(1, CTraceLog::kPlain, "plain");
    log->Line(1, CTraceLog::kRaw, "raw %d", 7);
    log->Line(1, CTraceLog::kExit, "Left %s", "Open");
    log->BlankLines(2);
    // The s suffix keeps the zero byte and what follows it; as a plain C string the data would end
    // after "AB".
    log->RawAppend("AB\0\r\n"s);
    // The file starts with the line feed it is created with.
    EXPECT_EQ(trace(), "\nraw 7\n\n\nAB\0\r\n"s);
}

TEST_F(TraceLogTest, FullTraceNestsEntryAndExitLinesWithTheirTimes) {
    auto log = traceLog(2);
    clock_.advance(5);
    log->Line(1, CTraceLog::kEntry, "Entered %s", "CCommTarget::Send");
    log->Line(4, CTraceLog::kPlain, "Sending %i bytes:", 191);
    clock_.advance(10);
    log->Line(3, CTraceLog::kEntry, ">>> %s", "SendExc");
    clock_.advance(20);
    log->Line(3, CTraceLog::kExit, "Left %s (%i)", "SendExc", 0);
    log->Line(1, CTraceLog::kExit, "<<< done");
    log->Line(1, CTraceLog::kExit, "unmatched");   // empty stack: nothing
    log->Line(1, 3, "unknown kind");

    // Entries are made at 5 and 15 ms and both exits at 35 ms, so the inner call took 35 - 15 = 20
    // ms and the outer 35 - 5 = 30 ms. The indent is two blanks for each open entry and does not
    // depend on the level. Text that brings its own ">>>" or "<<<" gets no further marker.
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
        auto log = traceLog(2);
        // One short of the length, because the ">" or "<" put in front is part of the line. As the
        // text already starts with its marker, the log adds none and the length stays exact.
        const std::string body(c.length - 1, 'x');
        log->LineText(1, CTraceLog::kEntry, ">" + body);
        log->LineText(1, CTraceLog::kExit, "<" + body);

        const std::string gap(c.blanks, ' ');
        EXPECT_EQ(trace(), "\n>" + body + gap + "0 ms\n<" + body + gap + "0, <0 ms>\n") << c.length;
    }
}

TEST_F(TraceLogTest, VerbosityTwoDropsLevelsThreeAndFour) {
    auto log = traceLog(2);
    log->SetVerbosity(2);
    for (int level = 1; level <= 4; ++level) log->Line(level, CTraceLog::kPlain, "level %d", level);
    EXPECT_EQ(trace(), "\n- level 1\n- level 2\n");
}

TEST_F(TraceLogTest, TextIsWrittenUnchanged) {
    auto log = traceLog(2);
    log->LineText(1, CTraceLog::kPlain, "100% %s %n %%");
    log->Line(1, CTraceLog::kPlain, "%s", "reply %d%%");
    log->Line(1, CTraceLog::kPlain, "%s", std::string(3000, 'r').c_str());
    log->LineText(1, CTraceLog::kPlain, std::string(3000, 't'));
    // The cut at 2047 characters applies to the text alone: the "- " marker comes on top. It is
    // the same for formatted and for ready-made text.
    EXPECT_EQ(trace(), "\n- 100% %s %n %%\n- reply %d%%\n- " + std::string(2047, 'r') + "\n- " +
                           std::string(2047, 't') + "\n");
}

TEST_F(TraceLogTest, StartSectionRestartsTheClockAndForgetsOpenEntries) {
    auto log = traceLog(2);
    clock_.advance(100);
    log->Line(1, CTraceLog::kEntry, "outer");
    clock_.advance(50);
    log->StartSection();
    log->Line(1, CTraceLog::kExit, "outer");   // forgotten: nothing
    clock_.advance(7);
    // 7 ms counts from StartSection; without the restart it would be 100 + 50 + 7 = 157 ms.
    log->Line(1, CTraceLog::kEntry, "again");
    log.reset();   // "again" is still open: its line goes out with the log
    EXPECT_EQ(trace(), "\n" + timed("> outer", "100 ms") + timed("> again", "7 ms"));
}

TEST_F(TraceLogTest, FileStaysInTheDirectoryCurrentAtCreation) {
    auto log = traceLog(2);
    // The file does not exist yet at this point, so its directory must have been fixed when the
    // log was created, not at the first write.
    fs::current_path(productDir_);
    log->Line(1, CTraceLog::kPlain, "here");
    EXPECT_EQ(log->FilePath(), traceFile().string());
    EXPECT_EQ(trace(), "\n- here\n");
}

TEST_F(TraceLogTest, TwoLogsOnOneFileInterleaveTheirLines) {
    auto host = traceLog(2);
    auto comm = traceLog(2);
    host->Line(1, CTraceLog::kPlain, "host 1");
    comm->Line(1, CTraceLog::kPlain, "comm 1");
    host->Line(1, CTraceLog::kPlain, "host 2");
    // Only one leading line feed: the second log finds the file there and appends to it.
    EXPECT_EQ(trace(), "\n- host 1\n- comm 1\n- host 2\n");
}

TEST_F(TraceLogTest, ALineThatCannotBeWrittenIsLost) {
    auto log = traceLog(2);
    // The directory "missing" does not exist, so the file cannot be opened. The line is not kept
    // for a later try either.
    log->SetFileName("missing/1");
    log->Line(1, CTraceLog::kPlain, "lost");
    log->SetFileName("1");
    log->Line(1, CTraceLog::kPlain, "kept");
    EXPECT_EQ(trace(), "\n- kept\n");
}

TEST_F(TraceLogTest, RawDataBeforeAnyLineCreatesAnOwnerOnlyFile) {
    auto log = traceLog(1);
    log->RawAppend("GET\r\n");
    // Unlike a first line, a first raw dump does not put a line feed at the start of the new file.
    EXPECT_EQ(trace(), "GET\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(traceFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A host that repeats a command makes the filter write an entry line for
// each one, and nothing closes them.
TEST_F(TraceLogTest, ACommandStormNeitherDeepensTheIndentNorRepeatsItsLine) {
    auto log = traceLog(2);
    for (int i = 0; i < 1000; ++i) log->Line(3, CTraceLog::kEntry, "Rcvd AYT");
    log->Line(3, CTraceLog::kPlain, "after");
    log.reset();

    // The indent stops growing at 16 levels, so the first 17 lines all differ. The 18th equals the
    // 17th and is written as the second copy of a run; the other 1000 - 18 = 982 are only counted.
    // The count comes out when "after" ends the run.
    std::string expected = "\n";
    for (std::size_t depth = 0; depth <= 16; ++depth) expected += timed(std::string(2 * depth, ' ') + "> Rcvd AYT", "0 ms");
    expected += timed(std::string(32, ' ') + "> Rcvd AYT", "0 ms");
    expected += std::string(32, ' ') + "= last line repeated 982 more times\n";
    expected += std::string(32, ' ') + "- after\n";
    EXPECT_EQ(trace(), expected);
}

TEST_F(TraceLogTest, ARunOfIdenticalLinesIsWrittenOnceWithItsCount) {
    struct Case {
        const char* name;
        int copies;
        void (*end)(CTraceLog&);
        // The second copy is written out as well and the count covers the rest: of 5 copies two
        // appear and "3 more times" follows. Two copies alone get no count line.
        std::string tail;   // after the first copy
    };
    const Case cases[] = {
        {"a different line", 5, [](CTraceLog& l) { l.Line(1, CTraceLog::kPlain, "other"); },
         "- same\n= last line repeated 3 more times\n- other\n"},
        {"one copy more", 3, [](CTraceLog& l) { l.Line(1, CTraceLog::kPlain, "other"); },
         "- same\n= last line repeated 1 more time\n- other\n"},
        {"two copies", 2, [](CTraceLog& l) { l.Line(1, CTraceLog::kPlain, "other"); }, "- same\n- other\n"},
        {"a section start", 4, [](CTraceLog& l) { l.StartSection(); l.BlankLines(2); },
         "- same\n= last line repeated 2 more times\n\n\n"},
        {"a raw dump", 4, [](CTraceLog& l) { l.RawAppend("RAW\r\n"); },
         "- same\n= last line repeated 2 more times\nRAW\r\n"},
        {"the shut-down", 6, [](CTraceLog&) {}, "- same\n= last line repeated 4 more times\n"},
        {"a line that differs by a blank", 1, [](CTraceLog& l) { l.Line(1, CTraceLog::kPlain, "same "); },
         "- same \n"},
    };
    for (const Case& c : cases) {
        fs::remove(traceFile());
        auto log = traceLog(2);
        for (int i = 0; i < c.copies; ++i) log->Line(1, CTraceLog::kPlain, "same");
        c.end(*log);
        // In the shut-down case nothing else ends the run, so its count is written only when the
        // log is destroyed.
        log.reset();
        EXPECT_EQ(trace(), "\n- same\n" + c.tail) << c.name;
    }
}

// Modes other than 0, 1 and 2 write no line of any kind, but still blank
// lines, raw dumps and the file.
TEST_F(TraceLogTest, AnUnknownModeWritesOnlyBlankLinesAndRawData) {
    for (int mode : {3, -1, 100}) {
        fs::remove(traceFile());
        auto log = traceLog(mode);
        for (int kind : {CTraceLog::kEntry, CTraceLog::kPlain, CTraceLog::kRaw, CTraceLog::kExit})
            log->Line(1, kind, "kind %d", kind);
        EXPECT_TRUE(fs::exists(traceFile())) << mode;
        log->BlankLines(1);
        log->RawAppend("R");
        log.reset();
        // The first line feed comes from creating the file, which the suppressed lines still do;
        // the second is the blank line.
        EXPECT_EQ(trace(), "\n\nR") << mode;
    }
}

TEST_F(TraceLogTest, TheFileNeverGrowsPastMaxTraceSize) {
    struct Case {
        const char* name;
        int mode;
        void (*write)(CTraceLog&, int i);
    };
    const Case cases[] = {
        {"trace lines", 2, [](CTraceLog& l, int i) { l.Line(1, CTraceLog::kPlain, "%04d %s", i, std::string(1000, 'x').c_str()); }},
        {"raw dumps", 1, [](CTraceLog& l, int) { l.RawAppend(std::string(20000, 'r')); }},
    };
    const std::uint64_t limit = 1 << 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before traceLog, as the log reads the limit when it is constructed. The value
        // 1 stands for 1 << 20 bytes.
        setBankSettings("Max Trace Size=1\n");
        fs::remove(traceFile());
        const fs::path old = workDir_ / "1.log.old";
        writeFile(old, "an older trace\n");
        auto log = traceLog(c.mode);
        // The seeded old file has 15 bytes, so a size of 100 or more means that a full trace has
        // taken its place. Trace lines of 1008 bytes need about 1040 rounds for that and raw dumps
        // about 53, so 1600 is only a stop. The number in each trace line matters: identical lines
        // would be counted instead of written and the file would not fill.
        for (int i = 0; i < 1600 && fs::file_size(old) < 100; ++i) {
            c.write(*log, i);
            ASSERT_LE(fs::file_size(traceFile()), limit) << i;
        }
        // Mode 1 drops plain lines, so there the last line has to be a raw one.
        log->Line(1, c.mode == 1 ? CTraceLog::kRaw : CTraceLog::kPlain, "the last line");
        log.reset();
        EXPECT_LE(fs::file_size(traceFile()), limit);
        // The file must be nearly full before it is moved aside, so a restart that comes far too
        // early fails here.
        EXPECT_GT(fs::file_size(old), limit * 9 / 10);
        EXPECT_LE(fs::file_size(old), limit);
        EXPECT_EQ(readFile(old).find("an older trace"), std::string::npos);
        const std::string fresh = trace();
        // rfind with position 0 looks only at the start, so the restart notice must be the first
        // thing in the new file, with no line feed before it.
        EXPECT_EQ(fresh.rfind("*** Trace restarted at ", 0), 0u) << fresh.substr(0, 100);
        EXPECT_NE(fresh.find(" bytes: the earlier lines are in 1.log.old ***\n"), std::string::npos);
        EXPECT_NE(fresh.find("the last line\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace support_test
