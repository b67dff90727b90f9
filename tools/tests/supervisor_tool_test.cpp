// supervisor, the program: a temporary mailbox that the test fills as a
// teller's workstation does (each file written aside and renamed into
// place), and the real program answering it.
#include "shell_run.h"

#include "mailbox_records.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tools_test::fileText;
using tools_test::runShell;

using tools_test::answerBytes;
using tools_test::requestBytes;

// A 24-bit bottom-up BMP of one colour, as the teller's capture writes it.
std::string bmpBytes(int width, int height) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes of colour and
    // takes (15 + 3) / 4 * 4 = 16.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixels = static_cast<std::uint32_t>(rowBytes * height);
    std::string b;
    // BMP numbers have their low byte first. Writing them byte by byte keeps the result the same
    // whatever the byte order of the machine.
    const auto u16 = [&b](std::uint32_t v) { b += static_cast<char>(v & 255), b += static_cast<char>(v >> 8 & 255); };
    const auto u32 = [&](std::uint32_t v) { u16(v & 0xffff), u16(v >> 16); };
    b += "BM";
    // The pixels start at 54, after the 14-byte file header and the 40-byte information header. A
    // 5 by 3 picture has 3 rows of 16 bytes, so the file size is 54 + 48 = 102.
    u32(54 + pixels), u32(0), u32(54);
    // A positive height is what marks the rows as running from the bottom up.
    u32(40), u32(static_cast<std::uint32_t>(width)), u32(static_cast<std::uint32_t>(height));
    u16(1), u16(24), u32(0), u32(pixels), u32(2835), u32(2835), u32(0), u32(0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) b += "\x10\x80\xf0";
        b.append(static_cast<std::size_t>(rowBytes - width * 3), '\0');
    }
    return b;
}

// A word for the shell, taken as it is.
std::string shellWord(const std::string& text) {
    // Nothing is special to the shell inside single quotes except the quote that ends them. So
    // each one in the text closes the word, adds an escaped quote and opens it again: it's becomes
    // 'it'\''s'.
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// PNG stores its numbers high byte first. The cast keeps a byte above 127 from being sign-extended
// over the bytes already gathered. The caller must make sure that four bytes exist from at
// onwards.
std::uint32_t bigEndian(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

// Each test gets its own directory with the mailbox one level down, which leaves room beside it
// for scripts, pictures and half-written files that the program must not see in the mailbox.
class SupervisorTool : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "supervisor-test-XXXXXX").string();
        // mkdtemp puts the real name into the string's own buffer, so dir may be set only after
        // this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directory(dir / "mail");
        mailbox = (dir / "mail").string();
    }
    void TearDown() override {
        // With an error code, remove_all reports a failed removal there instead of throwing out of
        // the teardown.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // The teller's way: written aside, renamed into place.
    void tellerWrites(const std::string& name, const std::string& bytes) {
        // The file is written outside the mailbox but below the same temporary directory, so the
        // rename puts it in whole and a watcher never meets half a file.
        const fs::path aside = dir / ("aside-" + name);
        // The stream is a temporary, closed and flushed at the end of this statement, before the
        // rename.
        std::ofstream(aside, std::ios::binary) << bytes;
        fs::rename(aside, fs::path(mailbox) / name);
    }
    // A complete request: message and picture first, the request last.
    void tellerAsks(const std::string& station, const std::string& tellerId, const std::string& message) {
        std::string padded = message;
        // A message file is exactly 66 bytes, filled up with blanks. A longer message would be cut
        // here without notice.
        padded.resize(66, ' ');
        tellerWrites("RSO-MSG." + station, padded);
        tellerWrites(station + ".bmp", bmpBytes(5, 3));
        tellerWrites("RSO-REQ." + station, requestBytes(tellerId));
    }
    std::string at(const std::string& name) const { return (fs::path(mailbox) / name).string(); }
    std::string command(const std::string& options) const {
        // The long timeout keeps a failing run from hanging for good. The case's options come
        // after it, so a case can give a shorter --timeout of its own, as the one expecting
        // "nothing came in 50 ms" does.
        return std::string(CORVID_SUPERVISOR) + " " + mailbox + " --timeout 20000 " + options + " 2>&1";
    }
    fs::path dir;
    std::string mailbox;
};

// Waits (for at most a long while) until the file is there.
bool appears(const std::string& path) {
    // 2000 rounds of 10 ms make about 20 seconds. The last look at the file decides the result, so
    // one that arrives during the final sleep still counts.
    for (int i = 0; i < 2000 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(path);
}

// The mailbox's notices, in the order they happened: "-NAME" removed,
// "+NAME" renamed into place.
class Notices {
public:
    // Without IN_NONBLOCK, read() would hang once the queue is empty. Only what happens after the
    // watch is added gets recorded, so the object must be made before the program starts.
    explicit Notices(const std::string& dir) : fd_(inotify_init1(IN_NONBLOCK)) {
        inotify_add_watch(fd_, dir.c_str(), IN_DELETE | IN_MOVED_TO);
    }
    ~Notices() { close(fd_); }
    std::vector<std::string> read() {
        std::vector<std::string> out;
        // The buffer is read through inotify_event pointers, so it needs that type's alignment.
        alignas(inotify_event) char buf[8192];
        ssize_t n;
        // The :: is needed because the member read hides the system call. An empty queue returns
        // -1, which ends the loop.
        while ((n = ::read(fd_, buf, sizeof buf)) > 0) {
            for (char* p = buf; p < buf + n;) {
                auto* e = reinterpret_cast<inotify_event*>(p);
                out.push_back(std::string(e->mask & IN_DELETE ? "-" : "+") + e->name);
                // Notices vary in size: len counts the name with its padding zeros, and the next
                // notice starts right after them.
                p += sizeof(inotify_event) + e->len;
            }
        }
        return out;
    }

private:
    int fd_;
};

TEST_F(SupervisorTool, TakesTheRequestThenAnswersByteForByte) {
    struct Case {
        std::string answer;
        std::string record;
        std::string says;
    };
    // Each is one character over its field, the smallest excess that must be cut and reported.
    const std::string longName(26, 'n'), longNote(67, 'x');
    for (const Case& c : {
             Case{"grant 42 'Ann Lee' ok", answerBytes('A', "0042", "Ann Lee", "ok"), ""},
             Case{"deny \"not today\"", answerBytes('D', "0000", "Supervisor", "not today"), ""},
             Case{"void", answerBytes('V', "0000", "Supervisor", ""), ""},
             Case{"wait one moment", answerBytes('W', "0000", "Supervisor", "one moment"), ""},
             Case{"grant 7 " + longName, answerBytes('A', "0007", longName.substr(0, 25), ""),
                  "station 1: name cut to 25 characters\n"},
             Case{"wait " + longNote, answerBytes('W', "0000", "Supervisor", longNote.substr(0, 66)),
                  "station 1: note cut to 66 characters\n"},
         }) {
        SCOPED_TRACE(c.answer);
        tellerAsks("1", "0123", "override for 5000 please");
        // Made after the teller's files are in place, so their renames are not among the notices,
        // and before the program runs, so that none of its own are missed.
        Notices notices(mailbox);
        const auto run = runShell(command("--answer " + shellWord(c.answer) + " --once"));
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(fileText(at("RSO-ANS.1")), c.record);
        EXPECT_FALSE(fs::exists(at("RSO-REQ.1")));
        // The answer is renamed in; the request was gone before it came.
        const std::vector<std::string> seen = notices.read();
        // Other files in the mailbox may cause notices too, so only the two whose order matters
        // are kept.
        std::vector<std::string> order;
        for (const std::string& s : seen)
            if (s == "-RSO-REQ.1" || s == "+RSO-ANS.1") order.push_back(s);
        EXPECT_EQ(order, (std::vector<std::string>{"-RSO-REQ.1", "+RSO-ANS.1"})) << run.out;
        EXPECT_NE(run.out.find("station 1: request from teller \"0123\" for level \"4\": \"Teller Number 0123\""),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("station 1: message: \"override for 5000 please\""), std::string::npos) << run.out;
        if (!c.says.empty()) {
            EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        } else {
            // An answer that fits must not be reported as cut.
            EXPECT_EQ(run.out.find(" cut to "), std::string::npos) << run.out;
        }
        // The cases share one mailbox. An answer left here would make the next run wait for the
        // teller to read it.
        fs::remove(at("RSO-ANS.1"));
    }
}

TEST_F(SupervisorTool, WritesTheScreenPictureAsPng) {
    tellerAsks("7", "0001", "");
    fs::create_directory(dir / "shown");
    // There is no --once here: the run ends by itself, with status 0, when its only answer is used
    // up.
    const auto again = runShell(command("--answer deny --pictures " + (dir / "shown").string()));
    EXPECT_EQ(again.status, 0) << again.out;
    const std::string png = fileText((dir / "shown" / "7.png").string());
    // The checks below read up to byte 24: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then width and height of 4 each.
    ASSERT_GE(png.size(), 24u) << again.out;
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // These are the 5 by 3 pixels that tellerAsks draws, so width and height have not changed
    // places.
    EXPECT_EQ(bigEndian(png, 16), 5u);
    EXPECT_EQ(bigEndian(png, 20), 3u);
    EXPECT_NE(again.out.find("station 7: message: \"\""), std::string::npos) << again.out;
}

TEST_F(SupervisorTool, ReportsBadFilesAndGoesOn) {
    // The order of these writes matters. Station 1's bad request comes first and must not stop the
    // run, and station 2's good one precedes station 3's, so the single answer goes to station 2.
    tellerWrites("RSO-REQ.1", "garbage");
    tellerWrites("3.bmp", "BMnot a picture");
    tellerWrites("RSO-MSG.3", "too short");
    tellerAsks("2", "0456", "second");
    // Laid out by hand, because tellerAsks would replace station 3's broken message and picture.
    // "40789" is level 4 and teller 0789, and the zeros left after the text end it.
    std::string r(31, '\0');
    r.replace(0, 5, "40789");
    r.replace(5, 8, "Teller N");
    tellerWrites("RSO-REQ.3", r);
    const auto run = runShell(command("--answer \"grant 5 Bo\" --once"));
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("station 1: bad request, left in place: request is 7 bytes, not 31"), std::string::npos)
        << run.out;
    EXPECT_TRUE(fs::exists(at("RSO-REQ.1")));
    // Station 2's request came before station 3's: it has the answer.
    EXPECT_EQ(fileText(at("RSO-ANS.2")), answerBytes('A', "0005", "Bo", ""));
    EXPECT_TRUE(fs::exists(at("RSO-REQ.3")));

    // The second run finds station 3's request still waiting. Its message and picture are reported
    // as bad, yet the answer goes out all the same.
    const auto next = runShell(command("--answer \"grant 5 Bo\" --once"));
    EXPECT_EQ(next.status, 0) << next.out;
    EXPECT_NE(next.out.find("station 3: bad message: message is 9 bytes, not 66"), std::string::npos) << next.out;
    EXPECT_NE(next.out.find("station 3: bad picture: "), std::string::npos) << next.out;
    EXPECT_EQ(fileText(at("RSO-ANS.3")), answerBytes('A', "0005", "Bo", ""));
}

TEST_F(SupervisorTool, AnswersEachStationWithTheLinesForIt) {
    // The line kept for station 2 stands first although station 1 asks first, so station 1 has to
    // pass over it and take the open line.
    std::ofstream(dir / "answers") << "2: deny \"not you\"\ngrant 5 Bo\n";
    tellerAsks("1", "0111", "first");
    tellerAsks("2", "0222", "second");
    const auto run = runShell(command("--script " + (dir / "answers").string()));
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(fileText(at("RSO-ANS.1")), answerBytes('A', "0005", "Bo", ""));
    EXPECT_EQ(fileText(at("RSO-ANS.2")), answerBytes('D', "0000", "Supervisor", "not you"));
    EXPECT_FALSE(fs::exists(at("RSO-REQ.1")));
    EXPECT_FALSE(fs::exists(at("RSO-REQ.2")));
    EXPECT_NE(run.out.find("no answers left"), std::string::npos) << run.out;
}

TEST_F(SupervisorTool, ChatsAndShowsTheTellersReply) {
    std::ofstream(dir / "answers") << "# ask first\nchat 'how much is it?'\ngrant 42 \"Ann Lee\" ok\n";
    tellerAsks("1", "0123", "need an override");
    // popen leaves the program running while the test plays the teller; runShell would return only
    // after it had ended.
    FILE* p = popen(command("--once --script " + (dir / "answers").string()).c_str(), "r");
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(appears(at("RSO-ANS.1")));
    EXPECT_EQ(fileText(at("RSO-ANS.1")), answerBytes('C', "0000", "Supervisor", "how much is it?"));
    // The teller reads the answer, removes it, and replies.
    fs::remove(at("RSO-ANS.1"));
    // The program can place the grant only after the chat answer is gone, hence the removal first.
    // 12 characters and 54 blanks make the 66 bytes. With --once the chat does not finish the
    // request: the grant after it does.
    tellerWrites("RSO-MSG.1", "five hundred" + std::string(54, ' '));
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    EXPECT_EQ(WEXITSTATUS(pclose(p)), 0) << out;
    EXPECT_NE(out.find("station 1: teller replies: \"five hundred\""), std::string::npos) << out;
    EXPECT_EQ(fileText(at("RSO-ANS.1")), answerBytes('A', "0042", "Ann Lee", "ok"));
}

TEST_F(SupervisorTool, WaitsUntilTheTellerHasReadTheEarlierAnswer) {
    const std::string stale = answerBytes('W', "0000", "Earlier", "still there");
    tellerWrites("RSO-ANS.1", stale);
    tellerAsks("1", "0123", "");
    FILE* p = popen(command("--answer deny").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char line[512];
    // Reading stops at the notice, so the check below is made while the program is known to be
    // waiting. The search covers all the output so far, because a line longer than the buffer
    // arrives in pieces.
    while (std::fgets(line, sizeof line, p)) {
        out += line;
        if (out.find("waiting for the teller to read the earlier answer") != std::string::npos) break;
    }
    // The program must not write over an answer that the teller has not read. Removing the file,
    // as the teller would, lets it go on.
    EXPECT_EQ(fileText(at("RSO-ANS.1")), stale) << out;
    fs::remove(at("RSO-ANS.1"));
    while (std::fgets(line, sizeof line, p)) out += line;
    EXPECT_EQ(WEXITSTATUS(pclose(p)), 0) << out;
    EXPECT_EQ(fileText(at("RSO-ANS.1")), answerBytes('D', "0000", "Supervisor", "")) << out;
}

TEST_F(SupervisorTool, EndsWithAClearStatus) {
    struct Case {
        std::string options;
        int status;
        const char* says;
    };
    std::ofstream(dir / "bad") << "deny\n\nwait\n";
    std::ofstream(dir / "empty") << "# nothing\n";
    for (const Case& c : {
             Case{"--timeout 50 --answer deny", 3, "nothing came in 50 ms"},
             Case{"--script " + (dir / "bad").string(), 2, "bad: line 3: wait needs a NOTE"},
             Case{"--script " + (dir / "empty").string(), 2, "holds no answer"},
             Case{"--script " + (dir / "missing").string(), 2, "cannot read the script"},
             Case{"--answer 'grant 1 \"Ann'", 2, "--answer: unterminated string starting at column 9"},
         }) {
        const auto run = runShell(command(c.options));
        EXPECT_EQ(run.status, c.status) << c.options << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.options << "\n" << run.out;
    }
    // The command is put together here because command() always names the fixture's own mailbox,
    // which exists. A mailbox that cannot be watched gives status 1.
    const auto noMailbox = runShell(std::string(CORVID_SUPERVISOR) + " " + (dir / "none").string() + " --answer deny 2>&1");
    EXPECT_EQ(noMailbox.status, 1) << noMailbox.out;
    EXPECT_NE(noMailbox.out.find("cannot watch the mailbox"), std::string::npos) << noMailbox.out;
}

TEST_F(SupervisorTool, AnswersAtThePrompt) {
    tellerAsks("1", "0123", "");
    // The first line is refused and must not use up the request: the program goes on to the next
    // line, which grants it. Input from a file is not echoed, so the error follows the prompt
    // directly.
    std::ofstream(dir / "typed") << "allow\ngrant 9 Ann\n";
    const auto run = runShell(command("--once < " + (dir / "typed").string()));
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("answer for station 1> unknown answer \"allow\""), std::string::npos) << run.out;
    EXPECT_EQ(fileText(at("RSO-ANS.1")), answerBytes('A', "0009", "Ann", ""));
}

}  // namespace
