// supervisor: the answer lines and the request records it reads, and the
// program itself against a mailbox that the test fills byte for byte as a
// teller's workstation would.
#include "answer_line.h"
#include "answer_source.h"
#include "request_record.h"
#include "supervisor_options.h"

#include "mailbox_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace supervisor {
namespace {

// Copies by length and not up to the first zero, because the records hold zeros inside them.
std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

using tools_test::answerBytes;
using tools_test::requestBytes;

TEST(SupervisorAnswerLine, ReadsEachAnswerIntoItsFields) {
    struct Case {
        const char* line;
        AnswerCode code;
        const char* number;
        const char* name;
        const char* note;
        const char* station;
    };
    // These fill whatever a line leaves out: a bare "grant" takes number 7 and gives "0007".
    // "grant 0" gives "0000", so an explicit zero counts as a number and does not fall back to the
    // default.
    AnswerDefaults defaults;
    defaults.name = "Sam Boss";
    defaults.number = 7;
    // Numbers are padded to four digits. Unquoted words of a note are joined by single blanks, so
    // "  deny   not   today " gives "not today". Quotes keep a text of several words together,
    // which is how a grant tells its name from its note.
    for (const Case& c : {
             Case{"grant 42 'Ann Lee' ok", AnswerCode::Grant, "0042", "Ann Lee", "ok", ""},
             Case{"grant 9999 \"Ann \\\"A\\\" Lee\" fine by me", AnswerCode::Grant, "9999", "Ann \"A\" Lee",
                  "fine by me", ""},
             Case{"grant 0", AnswerCode::Grant, "0000", "Sam Boss", "", ""},
             Case{"grant", AnswerCode::Grant, "0007", "Sam Boss", "", ""},
             Case{"  deny   not   today ", AnswerCode::Deny, "0007", "Sam Boss", "not today", ""},
             Case{"deny", AnswerCode::Deny, "0007", "Sam Boss", "", ""},
             Case{"void 'wrong account'", AnswerCode::Void, "0007", "Sam Boss", "wrong account", ""},
             Case{"wait \"one moment\"", AnswerCode::Wait, "0007", "Sam Boss", "one moment", ""},
             Case{"chat how much?", AnswerCode::Chat, "0007", "Sam Boss", "how much?", ""},
             Case{"TELLER_2: deny no", AnswerCode::Deny, "0007", "Sam Boss", "no", "TELLER_2"},
         }) {
        auto parsed = parseAnswerLine(c.line, defaults);
        ASSERT_TRUE(parsed) << c.line << ": " << parsed.error().message;
        // There are two layers to check: the outer one says that the line had no error, the inner
        // one that it held an answer at all.
        ASSERT_TRUE(parsed.value()) << c.line;
        const AnswerLine& a = *parsed.value();
        EXPECT_EQ(a.answer.code, c.code) << c.line;
        EXPECT_EQ(a.answer.number, c.number) << c.line;
        EXPECT_EQ(a.answer.name, c.name) << c.line;
        EXPECT_EQ(a.answer.note, c.note) << c.line;
        EXPECT_EQ(a.station, c.station) << c.line;
        EXPECT_TRUE(a.cuts.empty()) << c.line;
    }
    // Blank and comment lines succeed without an answer. The apostrophe in "it's" would count as
    // an unclosed quote if the line were split into words before the # was noticed.
    for (const char* blank : {"", "   ", "# grant 42 it's a comment", "  #deny"}) {
        auto parsed = parseAnswerLine(blank, defaults);
        ASSERT_TRUE(parsed) << blank;
        EXPECT_FALSE(parsed.value()) << blank;
    }
}

TEST(SupervisorAnswerLine, CutsLongTextsToTheirFieldsAndSaysSo) {
    // The name is 5 characters over its field of 25 and the note 4 over its field of 66, so both
    // cuts must be reported, the name's first.
    const std::string name(30, 'n'), note(70, 'x');
    auto parsed = parseAnswerLine("grant 1 " + name + " " + note, {});
    ASSERT_TRUE(parsed && parsed.value());
    const AnswerLine& a = *parsed.value();
    EXPECT_EQ(a.answer.name, name.substr(0, 25));
    EXPECT_EQ(a.answer.note, note.substr(0, 66));
    EXPECT_EQ(a.cuts, (std::vector<std::string>{"name cut to 25 characters", "note cut to 66 characters"}));
    // At full length the name fills bytes 5 to 29 and the note bytes 31 to 96, so bytes 30 and 97
    // stay zero and end them. The string copies all 98 bytes within this one expression, while a
    // temporary returned by encodeAnswer would still be alive.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(encodeAnswer(a.answer).data()), 98),
              answerBytes('A', "0001", name.substr(0, 25), note.substr(0, 66)));
}

TEST(SupervisorAnswerLine, NamesWhatIsWrong) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The defaults are empty here, so a bare "grant" has no number to fall back on. Columns count
    // from 1: in "deny 'not today" the quote is the sixth character, and in "deny 'a'b" the ninth
    // is the b that follows the closing quote. The \x00 reaches the parser as four characters of
    // text, and the zero comes from its own decoding of the escape.
    for (const Case& c : {
             Case{"grant", "grant needs a teller NUMBER (or --number)"},
             Case{"grant 12345 Ann", "grant needs a teller number of 1 to 4 digits, got \"12345\""},
             Case{"grant 4x Ann", "grant needs a teller number of 1 to 4 digits, got \"4x\""},
             Case{"wait", "wait needs a NOTE"},
             Case{"chat", "chat needs a TEXT"},
             Case{"allow 42", "unknown answer \"allow\": give grant, deny, void, wait or chat"},
             Case{"deny 'not today", "column 6: the quote ' is not closed"},
             Case{"deny 'a'b", "column 9: a closing quote must be followed by a blank"},
             Case{"deny \"a\\x00b\"", "note holds a zero byte"},
             Case{"st.1: deny", "\"st.1\" is not a station (1 to 11 letters, digits, _ or -)"},
             Case{"2:", "no answer after the station 2:"},
         }) {
        auto parsed = parseAnswerLine(c.line, {});
        ASSERT_FALSE(parsed) << c.line;
        EXPECT_EQ(parsed.error().message, c.error) << c.line;
    }
}

TEST(SupervisorAnswerLine, ScriptErrorsGiveTheLineNumber) {
    auto script = parseAnswerScript("# answers\nwait 'one moment'\n\ngrant x Ann\n", {});
    ASSERT_FALSE(script);
    EXPECT_EQ(script.error().message, "line 4: grant needs a teller number of 1 to 4 digits, got \"x\"");
    // The first line ends in \r\n, and the note must still be "hi" without the carriage return.
    auto good = parseAnswerScript("wait hi\r\n# no\n2: deny\n", {});
    ASSERT_TRUE(good) << good.error().message;
    ASSERT_EQ(good.value().size(), 2u);
    EXPECT_EQ(good.value()[0].lineNumber, 1);
    EXPECT_EQ(good.value()[0].line.answer.note, "hi");
    EXPECT_EQ(good.value()[1].lineNumber, 3);
}

TEST(SupervisorAnswerSource, KeepsAStationsLineForThatStation) {
    auto script = parseAnswerScript("2: deny two\ngrant 1 Ann any\n", {});
    ASSERT_TRUE(script);
    // Station 1 passes over the line kept for station 2 and takes "any". What remains is not for
    // it, which is NoneForStation and not Finished. The line put back goes ahead of the rest, so
    // station 2 gets "any" before its own "two". Only with the list empty does next() report
    // Finished.
    ListedAnswers answers(script.value());
    auto first = answers.next("1");
    ASSERT_EQ(first.outcome, AnswerSource::Outcome::Answer);
    EXPECT_EQ(first.line.answer.note, "any");
    EXPECT_EQ(answers.next("1").outcome, AnswerSource::Outcome::NoneForStation);
    answers.putBack(first.line);
    EXPECT_EQ(answers.next("2").line.answer.note, "any");
    EXPECT_EQ(answers.next("2").line.answer.note, "two");
    EXPECT_TRUE(answers.exhausted());
    EXPECT_EQ(answers.next("2").outcome, AnswerSource::Outcome::Finished);
}

TEST(SupervisorRequest, ReadsTheTellersRecord) {
    auto r = readRequest(bytesOf(requestBytes("0123")));
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r.value().level, '4');
    EXPECT_EQ(r.value().tellerId, "0123");
    EXPECT_EQ(r.value().text, "Teller Number 0123");
}

TEST(SupervisorRequest, RefusesABrokenRecord) {
    struct Case {
        std::string bytes;
        const char* error;
    };
    // Each record is a good one with a single thing spoiled, so that just one check can refuse it.
    // Here the x's fill all of bytes 5 to 30, leaving no room for the ending zero.
    std::string noZero = requestBytes("0123");
    noZero.replace(5, 26, std::string(26, 'x'));
    std::string control = requestBytes("0123");
    control[2] = '\n';
    std::string level = requestBytes("0123");
    level[0] = '\0';
    std::string inText = requestBytes("0123");
    // Offsets in the messages count from the start of the record and not of the field: byte 10 is
    // the sixth character of the text.
    inText[10] = '\x01';
    for (const Case& c : {
             Case{"", "request is 0 bytes, not 31"},
             Case{requestBytes("0123") + "x", "request is 32 bytes, not 31"},
             Case{requestBytes("0123").substr(0, 30), "request is 30 bytes, not 31"},
             Case{noZero, "request's text has no terminating zero"},
             Case{control, "request's teller ID holds the byte 0x0a at 2"},
             Case{level, "request's level is the byte 0x00"},
             Case{inText, "request's text holds the byte 0x01 at 10"},
         }) {
        auto r = readRequest(bytesOf(c.bytes));
        ASSERT_FALSE(r) << c.error;
        EXPECT_EQ(r.error().message, c.error);
    }
}

TEST(SupervisorRequest, ReadsTheTellersMessage) {
    // 21 characters and 45 blanks make the full 66 bytes, and the padding must not come back with
    // the text.
    const std::string padded = "Please check the hold" + std::string(45, ' ');
    EXPECT_EQ(readTellerMessage(bytesOf(padded)).value(), "Please check the hold");
    // No bytes at all is an empty message and not a wrong length, unlike the 5 bytes below.
    EXPECT_EQ(readTellerMessage({}).value(), "");
    EXPECT_EQ(readTellerMessage(bytesOf("short")).error().message, "message is 5 bytes, not 66");
    // The tab sits in the last of the 66 bytes, so the check must run to the very end and must not
    // take the tab for padding.
    EXPECT_EQ(readTellerMessage(bytesOf(std::string(65, ' ') + '\t')).error().message,
              "message holds the byte 0x09 at 65");
}

TEST(SupervisorOptions, NameWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The value 10000 is the first one past the range, and is given in the --option=value form;
    // the timeout uses the form with a separate value. Both forms must reach the same checks.
    for (const Case& c : {
             Case{{}, "no MAILBOX directory given"},
             Case{{"m", "n"}, "one MAILBOX directory only, got also \"n\""},
             Case{{"m", "--timeout", "soon"}, "--timeout needs milliseconds, got \"soon\""},
             Case{{"m", "--number=10000"}, "--number needs a teller number from 0 to 9999, got \"10000\""},
             Case{{"m", "--script", "a", "--answer", "deny"}, "--script and --answer cannot go together"},
             Case{{"m", "--once=yes"}, "--once takes no value"},
             Case{{"m", "--name"}, "--name needs a value"},
             Case{{"m", "--frob"}, "unknown option --frob"},
         }) {
        auto o = ParseOptions(c.args);
        ASSERT_FALSE(o) << c.error;
        EXPECT_EQ(o.error().message, c.error);
    }
    // Options may stand on either side of the mailbox. With no --pictures given, the pictures go
    // to the mailbox directory itself.
    auto o = ParseOptions({"--timeout=250", "box", "--name", "Ann Lee", "--number", "42", "--once"});
    ASSERT_TRUE(o) << o.error().message;
    EXPECT_EQ(o.value().mailbox, "box");
    EXPECT_EQ(o.value().pictures, "box");
    EXPECT_EQ(o.value().timeoutMs, 250);
    EXPECT_EQ(o.value().defaults.name, "Ann Lee");
    EXPECT_EQ(o.value().defaults.number, 42);
    EXPECT_TRUE(o.value().once);
}

}  // namespace
}  // namespace supervisor
