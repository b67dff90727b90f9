// The passbook stand-in as Marten meets it: "SiskinSvr.PassbookTarget"
// created through the build tree's registry and called by DISPID, with the
// log and the pages it writes.
#include "print_files.h"

#include "interfaces/passbook_members.h"
#include "served_as_declared.h"

#include "platform/automation/dispatch.h"
#include "platform/automation/object_creation.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace siskin {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as "", so tests that must tell a missing file from an empty
// one ask fs::exists.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A file's permission bits as ls shows them in octal ("0600").
std::string Mode(const fs::path& file) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(fs::status(file).permissions() & fs::perms::mask));
    return text;
}

// A fresh current directory, and no SISKIN_PASSBOOK_LOG, for each test.
class PassbookTarget : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/passbook-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        old_ = fs::current_path();
        fs::current_path(dir_);
        // Copied into a string before unsetenv, since the pointer from getenv may not outlive a
        // change to the environment.
        if (const char* named = std::getenv(kLogVariable)) oldLog_ = named;
        unsetenv(kLogVariable);
    }
    void TearDown() override {
        // The modules go first, while the test's directory and variable are still in place; the
        // current directory is then moved back before the temporary one is removed.
        plat::unloadAllModules();
        // An empty oldLog_ stands for both an unset and an empty variable. LocatePrintFiles treats
        // the two alike, so unsetting it serves for either.
        if (oldLog_.empty()) unsetenv(kLogVariable);
        else setenv(kLogVariable, oldLog_.c_str(), 1);
        fs::current_path(old_);
        fs::remove_all(dir_);
    }

    // A failure is recorded with its message and a null pointer returned, because ASSERT cannot be
    // used in a function that returns a value. Each test therefore asserts the pointer before
    // using it.
    plat::DispatchPtr Create() {
        auto object = plat::createObject(passbook::kProgId);
        EXPECT_TRUE(object) << object.error().message;
        return object ? object.value() : plat::DispatchPtr();
    }

    // Goes through invoke with variants, as an automation client does, rather than calling the
    // class. The arguments stand in the order CPassbookTarget::PrintLine declares them, and the
    // kind is widened to the 16-bit integer it takes.
    static plat::Status PrintLine(plat::Dispatch& book, std::int16_t code, plat::Date date, const char* balance,
                                  const char* amount, char kind, bool negative, plat::ErrorInfo* error = nullptr) {
        std::vector<plat::Variant> args{plat::Variant(code),
                                        plat::Variant(date),
                                        plat::Variant(*plat::Currency::parseInvariant(balance)),
                                        plat::Variant(*plat::Currency::parseInvariant(amount)),
                                        plat::Variant(static_cast<std::int16_t>(kind)),
                                        plat::Variant(plat::Bool::of(negative))};
        return book.invoke(passbook::kPrintLine, plat::InvokeKind::Method, args, nullptr, error);
    }
    static plat::Status FinishPrint(plat::Dispatch& book, plat::ErrorInfo* error = nullptr) {
        return book.invoke(passbook::kFinishPrint, plat::InvokeKind::Method, {}, nullptr, error);
    }
    static plat::Date Day(int y, int m, int d) { return *plat::Date::fromCivil(y, m, d); }

    fs::path dir_, old_;
    std::string oldLog_;
};

TEST_F(PassbookTarget, ServesTheContractsMembersAtTheirDispIdsAndNothingBetween) {
    plat::DispatchPtr book = Create();
    ASSERT_TRUE(book);
    contract_testing::ExpectServedAsDeclared(book, passbook::kMembers);
    // The list leaves out 3 and 8; the numbers below, between and just above them must be refused
    // as unknown members.
    for (plat::DispId gap : {0, 1, 2, 4, 5, 6, 7, 9}) {
        SCOPED_TRACE(gap);
        EXPECT_EQ(book->invoke(gap, plat::InvokeKind::Method, {}, nullptr, nullptr), plat::Status::MemberNotFound);
    }
    // This also shows that creating the object makes no log: LocatePrintFiles only works out
    // names, and the file first appears when AppendToFile opens it.
    EXPECT_FALSE(fs::exists(dir_ / "passbook.jsonl")) << "a refused call writes nothing";
}

TEST_F(PassbookTarget, LogsEachCallInTheCurrentDirectoryAndWritesAPagePerFinish) {
    plat::DispatchPtr book = Create();
    ASSERT_TRUE(book);
    ASSERT_EQ(PrintLine(*book, 111, Day(1991, 12, 1), "874.98", "1250.00", 'D', false), plat::Status::Ok);
    // Each record is in the file as soon as the call returns.
    EXPECT_EQ(Read(dir_ / "passbook.jsonl"),
              R"({"call":"PrintLine","code":111,"date":"1991-12-01","balance":"874.9800","amount":"1250.0000","kind":"D","negative":false})"
              "\n");
    EXPECT_FALSE(fs::exists(dir_ / "passbook.txt")) << "the page waits for FinishPrint";
    ASSERT_EQ(PrintLine(*book, 112, Day(1992, 1, 15), "2124.98", "20.00", 'W', true), plat::Status::Ok);
    ASSERT_EQ(FinishPrint(*book), plat::Status::Ok);
    // No line was handed over since the first FinishPrint, which emptied the list. The second call
    // must still write a page, numbered 2 and without entries, rather than repeat page 1.
    ASSERT_EQ(FinishPrint(*book), plat::Status::Ok);
    EXPECT_EQ(Read(dir_ / "passbook.jsonl"),
              R"({"call":"PrintLine","code":111,"date":"1991-12-01","balance":"874.9800","amount":"1250.0000","kind":"D","negative":false})"
              "\n"
              R"({"call":"PrintLine","code":112,"date":"1992-01-15","balance":"2124.9800","amount":"20.0000","kind":"W","negative":true})"
              "\n"
              R"({"call":"FinishPrint"})"
              "\n"
              R"({"call":"FinishPrint"})"
              "\n");
    // The second line is a negative withdrawal, so its amount is added: 2124.98 + 20.00 = 2144.98.
    EXPECT_EQ(Read(dir_ / "passbook.txt"),
              "Passbook page 1\n"
              "                          Balance forward           874.98 \n"
              "Date        Kind  Code            Amount           Balance \n"
              "1991-12-01  D     0111           1250.00           2124.98 \n"
              "1992-01-15  W     0112             20.00-          2144.98 \n"
              "\n"
              "Passbook page 2\n"
              "No entries\n"
              "\n");
}

TEST_F(PassbookTarget, WritesWhereTheEnvironmentSaysAndNumbersOnFromEarlierPages) {
    fs::create_directories(dir_ / "printer");
    // A relative name, so it has to be joined to the current directory when the object is created.
    // If that happened at each call, the change of directory below would send the record
    // elsewhere.
    setenv(kLogVariable, "printer/book.log", 1);
    // The unnamed stream closes at the end of the statement, so page 6 is on disk before
    // FinishPrint looks for the last number.
    std::ofstream(dir_ / "printer" / "passbook.txt") << "Passbook page 6\nNo entries\n\n";
    plat::DispatchPtr book = Create();
    ASSERT_TRUE(book);
    // The names were fixed when the object was made.
    fs::current_path(old_);
    ASSERT_EQ(FinishPrint(*book), plat::Status::Ok);
    EXPECT_EQ(Read(dir_ / "printer" / "book.log"), "{\"call\":\"FinishPrint\"}\n");
    EXPECT_EQ(Read(dir_ / "printer" / "passbook.txt"), "Passbook page 6\nNo entries\n\nPassbook page 7\nNo entries\n\n");
    EXPECT_FALSE(fs::exists(dir_ / "passbook.jsonl"));
}

TEST_F(PassbookTarget, RefusesToWriteThroughASymbolicLinkAndSaysWhy) {
    std::ofstream(dir_ / "elsewhere") << "kept\n";
    fs::create_symlink(dir_ / "elsewhere", dir_ / "passbook.jsonl");
    plat::DispatchPtr book = Create();
    ASSERT_TRUE(book);
    plat::ErrorInfo error;
    // The log append throws before the line is added to m_lines, so the line is lost to later
    // pages as well as to the log.
    EXPECT_EQ(PrintLine(*book, 1, Day(2001, 1, 1), "0", "1", 'D', false, &error), plat::Status::Exception);
    EXPECT_NE(error.description.find("is a symbolic link"), std::string::npos) << error.description;
    EXPECT_EQ(Read(dir_ / "elsewhere"), "kept\n");

    // The refused line is not on the next page.
    fs::remove(dir_ / "passbook.jsonl");
    // The log's name is free again and only the page file's name is a link. FinishPrint therefore
    // logs its record and then fails when it opens the page file to read the earlier pages.
    fs::create_symlink(dir_ / "elsewhere", dir_ / "passbook.txt");
    EXPECT_EQ(FinishPrint(*book, &error), plat::Status::Exception);
    EXPECT_NE(error.description.find("passbook.txt is a symbolic link"), std::string::npos) << error.description;
    EXPECT_EQ(Read(dir_ / "elsewhere"), "kept\n");
    fs::remove(dir_ / "passbook.txt");
    // With the link gone there is no page file, which reads as empty text and gives number 1. "No
    // entries" below proves that the refused line was dropped.
    ASSERT_EQ(FinishPrint(*book), plat::Status::Ok);
    EXPECT_EQ(Read(dir_ / "passbook.txt"), "Passbook page 1\nNo entries\n\n");
}

// The log and the pages hold customers' amounts: whatever the umask, only
// the owner reads a file the stand-in makes, and a file that was there keeps
// the mode its owner gave it.
TEST_F(PassbookTarget, MakesItsFilesForItsOwnerAloneAndLeavesAnEarlierFilesMode) {
    struct Case {
        const char* log;        // SISKIN_PASSBOOK_LOG, in the test's directory
        const char* pages;      // where the pages go then
        bool pagesThere;        // made beforehand with mode 0644
    };
    // With a umask of 0 the mode passed to open is the mode the file gets, so 0600 can come only
    // from AppendToFile. The umask belongs to the whole process, and the destructor puts it back
    // even when an ASSERT leaves the test early.
    struct NoUmask {
        mode_t old = ::umask(0);
        ~NoUmask() { ::umask(old); }
    } noUmask;
    // The first round has both files created. In the second the page file is there already with
    // 0644 and must keep it, while the new log beside it gets 0600.
    for (const Case& c : {Case{"new.jsonl", "passbook.txt", false}, Case{"kept/book.jsonl", "kept/passbook.txt", true}}) {
        SCOPED_TRACE(c.log);
        fs::create_directories((dir_ / c.log).parent_path());
        if (c.pagesThere) {
            std::ofstream(dir_ / c.pages) << "Passbook page 1\nNo entries\n\n";
            fs::permissions(dir_ / c.pages, fs::perms(0644));
        }
        setenv(kLogVariable, c.log, 1);
        plat::DispatchPtr book = Create();
        ASSERT_TRUE(book);
        ASSERT_EQ(PrintLine(*book, 7, Day(2001, 1, 1), "10", "1", 'D', false), plat::Status::Ok);
        ASSERT_EQ(FinishPrint(*book), plat::Status::Ok);
        EXPECT_EQ(Mode(dir_ / c.log), "0600");
        EXPECT_EQ(Mode(dir_ / c.pages), c.pagesThere ? "0644" : "0600");
        // The object is let go before the unload because its code lives in the module. The next
        // round then creates its object from a fresh load.
        book = plat::DispatchPtr();
        plat::unloadAllModules();
    }
}

TEST_F(PassbookTarget, KeepsAPagesLinesWhenThePageCouldNotBeWritten) {
    plat::DispatchPtr book = Create();
    ASSERT_TRUE(book);
    ASSERT_EQ(PrintLine(*book, 5, Day(2001, 1, 1), "10", "1", 'D', false), plat::Status::Ok);
    // A directory can be opened for reading but not read, so FinishPrint fails while looking for
    // the last page number, before it renders anything.
    fs::create_directory(dir_ / "passbook.txt");   // in the way of the page file
    EXPECT_EQ(FinishPrint(*book), plat::Status::Exception);
    fs::remove(dir_ / "passbook.txt");
    ASSERT_EQ(FinishPrint(*book), plat::Status::Ok);
    // The line kept through the failed call is on the page of the second one: 10.00 + 1.00 =
    // 11.00.
    EXPECT_NE(Read(dir_ / "passbook.txt").find("2001-01-01  D     0005              1.00             11.00"),
              std::string::npos)
        << Read(dir_ / "passbook.txt");
}

}  // namespace
}  // namespace siskin
