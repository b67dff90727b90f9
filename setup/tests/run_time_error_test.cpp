// The run-time error reporter: which box each error number gets, what the
// copy does next, and the numbers of the system's errors.
#include "run_time_error.h"

#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace setup {
namespace {

// The program's own title, handed to each call. In the table below just 3356 shows it as the
// caption; the other rows bring their own.
constexpr const char* kTitle = "Corvid Setup";

TEST(RunTimeErrorBox, EachNumberFallsInItsRow) {
    struct Case {
        int number;
        // True for a box that offers a choice, false for one that only tells.
        bool ask;
        std::string title;
        std::string textStart;
    };
    // The rows are not plain ranges: 8, 12 and 50 lie among the program errors' numbers and still
    // get the general box. 53, 70 and 76 carry their number in the title. Lines are separated by
    // \r within a text.
    const Case cases[] = {
        {9, false, "Program Error!", "An unexpected error condition has occured.\r\rError Number: 9, Subscript out of range"},
        {59, false, "Program Error!", "An unexpected error condition has occured."},
        {94, false, "Program Error!", "An unexpected error condition has occured."},
        {7, false, "Out Of Memory Error!", "Not enough memory to complete the operation!\rSave your work!"},
        {51, false, "Internal System Error!", "Report error to System Administrator."},
        {53, true, "System File Error Number 53!", "File not found"},
        {70, true, "System File Error Number 70!", "Permission denied"},
        {76, true, "System File Error Number 76!", "Path not found"},
        {57, true, "Systems Disk Error!", "Disk Not Ready or Unavailable!\r\rCheck the disk before continuing."},
        {71, true, "Systems Disk Error!", "Disk Not Ready or Unavailable!"},
        {61, true, "System Disk Error!", "Disk Is Full!\r\rChange disks or delete \runwanted files!"},
        {67, false, "File Handles Error!", "Not enough file handles to complete the operation! \rIncrease the FILES"},
        {281, false, "System DDE Error!", "Dynamic data exchange failed"},
        {344, false, "Control Array Error!", "Control array element error"},
        {3356, false, kTitle, "The program is already running"},
        // Not program errors: the general condition.
        {8, false, "General Error Condition!", "An unexpected error condition has occured.\r\rError Number: 8, "},
        {12, false, "General Error Condition!", "An unexpected error condition has occured.\r\rError Number: 12, "},
        {50, false, "General Error Condition!", "An unexpected error condition has occured."},
        {0, false, "General Error Condition!", "An unexpected error condition has occured.\r\rError Number: 0, "},
        {4000, false, "General Error Condition!", "An unexpected error condition has occured."},
    };
    for (const Case& c : cases) {
        const RunTimeErrorBox box = RunTimeErrorBoxFor(c.number, kTitle);
        EXPECT_EQ(box.bAsk, c.ask) << c.number;
        EXPECT_EQ(box.strTitle, c.title) << c.number;
        // rfind with position 0 returns 0 only when the text begins with the expected words, so
        // the rows may leave out the rest.
        EXPECT_EQ(box.strText.rfind(c.textStart, 0), 0u) << c.number << ": " << box.strText;
    }
    // The table compares beginnings, so the full text with its closing lines is checked once here.
    EXPECT_EQ(RunTimeErrorBoxFor(9, kTitle).strText,
              "An unexpected error condition has occured.\r\rError Number: 9, Subscript out of range\r\r"
              "Please write down the error number and message \rthen call your Corvid Setup representative to\r"
              "report the error to our support personnel.");
}

TEST(RunTimeErrorBox, ABoxAboutAPathNamesItOnALineOfItsOwnUnderTheText) {
    struct Case {
        int number;
        std::string path;
        std::string pathLine;   // as the box shows it
    };
    // A \r starts a new line in a box, so a raw one in a name could pass for the message's own
    // text. The last case shows it as \r in visible letters, the backslash doubled and the two
    // bytes of é as \xc3\xa9.
    const Case cases[] = {
        // The file errors: the number's text, then the path.
        {53, "/srv/corvid/Tern.EXE", "/srv/corvid/Tern.EXE"},
        {70, "/srv/corvid/Dunlin", "/srv/corvid/Dunlin"},
        {75, "/media/Corvid32/Tern.EXE", "/media/Corvid32/Tern.EXE"},
        {76, "/srv/plain/srv/Tern.EXE", "/srv/plain/srv/Tern.EXE"},
        // The disk errors and the tell boxes a step can meet.
        {57, "/srv/corvid/a.dll", "/srv/corvid/a.dll"},
        {68, "/mnt/server/a.dll", "/mnt/server/a.dll"},
        {61, "/srv/corvid/big.mdb", "/srv/corvid/big.mdb"},
        {67, "/srv/corvid/a.dll", "/srv/corvid/a.dll"},
        {7, "/srv/corvid/a.dll", "/srv/corvid/a.dll"},
        {9, "/media/Corvid32", "/media/Corvid32"},
        // A name's control characters and backslash show as the record shows them.
        {53, "/srv/a\rb\x1b[2J\\c\xc3\xa9", "/srv/a\\rb\\x1b[2J\\\\c\\xc3\\xa9"},
    };
    for (const Case& c : cases) {
        // The box without a path is the measure: adding one must change neither the title nor
        // whether the user is asked, only append a line.
        const RunTimeErrorBox plain = RunTimeErrorBoxFor(c.number, kTitle);
        const RunTimeErrorBox box = RunTimeErrorBoxFor(c.number, kTitle, c.path);
        EXPECT_EQ(box.bAsk, plain.bAsk) << c.number;
        EXPECT_EQ(box.strTitle, plain.strTitle) << c.number;
        EXPECT_EQ(box.strText, plain.strText + "\r" + c.pathLine) << c.number;
        // The + 1 steps over the \r that separates the path from the text. What remains must lie
        // between 0x20 and 0x7e; where char is signed, a byte from 0x80 up is negative and fails
        // the first comparison.
        for (char ch : box.strText.substr(plain.strText.size() + 1))
            EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << c.number << ": " << static_cast<int>(ch);
    }
    // A one-line text keeps its line, and the path is the second.
    EXPECT_EQ(RunTimeErrorBoxFor(76, kTitle, "/srv/x").strText, "Path not found\r/srv/x");
}

class Reporter : public ::testing::Test {
protected:
    Reporter() {
        // The handler keeps a copy of each request and returns the set answer whatever buttons the
        // box has.
        plat::setMessageBoxHandler([this](const plat::MessageBoxRequest& r) {
            shown.push_back(r);
            return answer;
        });
    }
    // The handler holds a pointer to this fixture and must not outlive it.
    ~Reporter() override { plat::setMessageBoxHandler({}); }
    std::vector<plat::MessageBoxRequest> shown;
    plat::MessageResult answer = plat::MessageResult::Retry;
};

// In an ask box the button decides what the copy does next. A tell box has only OK, and its errors
// leave nothing to retry or ignore, so OK means Abort. The two kinds differ in icon as well: Stop
// against Information.
TEST_F(Reporter, AnAskBoxAnswersTheButtonAndATellBoxAlwaysAborts) {
    struct Case {
        int number;
        plat::MessageResult pressed;
        ErrorAction action;
        plat::MessageIcon icon;
        plat::MessageButtons buttons;
    };
    const Case cases[] = {
        {61, plat::MessageResult::Retry, ErrorAction::Retry, plat::MessageIcon::Stop, plat::MessageButtons::AbortRetryIgnore},
        {53, plat::MessageResult::Ignore, ErrorAction::Ignore, plat::MessageIcon::Stop, plat::MessageButtons::AbortRetryIgnore},
        {57, plat::MessageResult::Abort, ErrorAction::Abort, plat::MessageIcon::Stop, plat::MessageButtons::AbortRetryIgnore},
        {9, plat::MessageResult::Ok, ErrorAction::Abort, plat::MessageIcon::Information, plat::MessageButtons::Ok},
        {8, plat::MessageResult::Ok, ErrorAction::Abort, plat::MessageIcon::Information, plat::MessageButtons::Ok},
    };
    for (const Case& c : cases) {
        shown.clear();
        answer = c.pressed;
        EXPECT_EQ(ReportRunTimeError(c.number, kTitle), c.action) << c.number;
        // ASSERT, because the lines below read shown[0].
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].icon, c.icon) << c.number;
        EXPECT_EQ(shown[0].buttons, c.buttons) << c.number;
        EXPECT_EQ(shown[0].caption, RunTimeErrorBoxFor(c.number, kTitle).strTitle);
    }
}

TEST_F(Reporter, TheBoxShownNamesThePath) {
    answer = plat::MessageResult::Ignore;
    EXPECT_EQ(ReportRunTimeError(70, kTitle, "/srv/corvid/Dunlin"), ErrorAction::Ignore);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "System File Error Number 70!");
    // The path reaches the displayed box in the same form as in the composed text: the message, a
    // \r, then the path.
    EXPECT_EQ(shown[0].text, "Permission denied\r/srv/corvid/Dunlin");
}

TEST(RunTimeErrorOfErrno, TheSystemsErrorsHaveTheirRunTimeNumbers) {
    struct Case {
        int err;
        // Tells a missing directory from a missing file, which the system reports alike as ENOENT:
        // false gives 53, true gives 76. ENOTDIR is 76 even when it is false.
        bool pathMissing;
        int number;
    };
    // Several system errors share a number: EACCES, EPERM and EROFS are all 70, and EMFILE and
    // ENFILE are both 67. The number then picks the box, so ENOSPC becomes 61 and leads to the
    // "Disk Is Full!" question, while ENOMEM becomes 7, a tell box that ends the copy.
    for (const Case& c : {Case{ENOENT, false, 53}, Case{ENOENT, true, 76}, Case{ENOTDIR, false, 76},
                          Case{EACCES, false, 70}, Case{EPERM, false, 70}, Case{EROFS, false, 70},
                          Case{ENOSPC, false, 61}, Case{EIO, false, 57}, Case{EMFILE, false, 67},
                          Case{ENFILE, false, 67}, Case{ENOMEM, false, 7}, Case{EEXIST, false, 58},
                          Case{EXDEV, false, 74}, Case{EBUSY, false, 69}, Case{EINVAL, false, 75}})
        EXPECT_EQ(RunTimeErrorOfErrno(c.err, c.pathMissing), c.number) << c.err;
}

}  // namespace
}  // namespace setup
