// The rules file: what a good one turns into, and what is wrong with a bad one.
#include "rules_parser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace hostsim {
namespace {

// Feeds rules texts to ParseRules and checks the RuleSet of good ones and the messages for bad
// ones. Parse serves the good texts: it records a failure with the parser's message and hands back
// an empty set, so the checks after it still run. The tests for bad texts call ParseRules directly
// and search the error message, which holds one line for each fault, headed by file name and line
// number. The sample file that ships with the source is read as well.
RuleSet Parse(const std::string& text) {
    auto set = ParseRules(text, "rules.txt");
    EXPECT_TRUE(set) << set.error().message;
    return set ? std::move(set).value() : RuleSet{};
}

TEST(RulesParser, ReadsReplyFieldsConditionsAndFaults) {
    // A raw string, so escapes such as \r\n in the banner reach the parser as backslash and
    // letter, and it is the parser that turns them into CR and LF.
    RuleSet set = Parse(R"(# a comment
time 093000
greeting "host up~E"
banner "\r\nBANK\r\n"

rule overdraw
  when code 1200 account 0000000042?? override N
  when code 13* reversal Y
  kind T
  balance -4235.56
  text "Would overdraw the available balance."
  row "~C0210Ledger   1,234.56"
  delay 1.5s
  split 16 pause 30ms
  iac do terminal-type at 19 split
  iac ga at end
  close-after 40
end

rule fallback   # a rule without when is the default
  kind A
  text Accepted here~E
end
)");
    EXPECT_EQ(set.time, "093000");
    EXPECT_EQ(set.greeting, "host up~E");
    EXPECT_EQ(set.banner, "\r\nBANK\r\n");
    // The rule without a condition is kept apart as the fallback and is not counted here.
    ASSERT_EQ(set.rules.size(), 1u);
    const Rule& r = set.rules[0];
    EXPECT_EQ(r.name, "overdraw");
    // Lines count from 1, with comments and blank lines included.
    EXPECT_EQ(r.line, 6);
    // Each "when" line is an alternative: code 1200 and code 13* could not both hold. The
    // conditions within one line must all hold.
    ASSERT_EQ(r.when.size(), 2u);
    ASSERT_EQ(r.when[0].all.size(), 3u);
    // Positions count from 0. Five characters of "CORVD" and four of code put the first flag, the
    // reversal, at 9; the account starts at 48.
    EXPECT_EQ(r.when[0].all[1].position, 48u);
    // The pattern is kept as written, twelve characters for the twelve of the account, with each ?
    // standing for one of them.
    EXPECT_EQ(r.when[0].all[1].pattern, "0000000042??");
    EXPECT_EQ(r.when[1].all[1].position, 9u);
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.pages[0].kind, 'T');
    // Amounts are held in whole cents, so -4235.56 becomes -423556.
    EXPECT_EQ(r.pages[0].balanceCents, -423556);
    // A row is appended to the text and padded to 60 characters; this one has 23, so 37 blanks
    // follow. Without the padding the next row would start in the wrong column.
    EXPECT_EQ(r.pages[0].text, "Would overdraw the available balance.~C0210Ledger   1,234.56" + std::string(60 - 23, ' '));
    EXPECT_EQ(r.faults.delay, Millis(1500));
    EXPECT_EQ(r.faults.split, 16u);
    EXPECT_EQ(r.faults.pause, Millis(30));
    ASSERT_EQ(r.faults.iac.size(), 2u);
    EXPECT_EQ(r.faults.iac[0].bytes, "\xff\xfd\x18");
    // Offset 19 is the first character of the text, right behind the fixed fields.
    EXPECT_EQ(r.faults.iac[0].offset, 19u);
    EXPECT_TRUE(r.faults.iac[0].split);
    EXPECT_EQ(r.faults.iac[1].bytes, "\xff\xf9");
    // "at end" leaves the offset empty, so it differs from any number, 0 included.
    EXPECT_FALSE(r.faults.iac[1].offset);
    EXPECT_EQ(r.faults.closeAfter, 40u);
    EXPECT_EQ(set.fallback.name, "fallback");
    EXPECT_EQ(set.fallback.pages[0].text, "Accepted here");   // a final ~E is the builder's
}

TEST(RulesParser, PagesKeepKindBalanceAndTimeButNotTheirLines) {
    RuleSet set = Parse(R"(rule book
  when code 1500
  kind P
  balance 874.98
  time 124341
  line D 0111 123191 6543.21
  line "W00020102920000001500-"
  page
  balance 12345678.90
  line I 0003 063092 -0.05
  flag L
end
)");
    const Rule& r = set.rules.at(0);
    ASSERT_EQ(r.pages.size(), 2u);
    // The first line was given in fields and is laid out by the parser; the second was quoted and
    // is taken over as it stands.
    EXPECT_EQ(r.pages[0].passbookLines, (std::vector<std::string>{"D01111231910000654321 ", "W00020102920000001500-"}));
    EXPECT_EQ(r.pages[1].kind, 'P');
    // Only the first page gives a time and a kind; "page" carries both over, while the passbook
    // lines start afresh.
    EXPECT_EQ(r.pages[1].time, "124341");
    EXPECT_EQ(r.pages[1].balanceCents, 1234567890);
    EXPECT_EQ(r.pages[1].passbookLines, std::vector<std::string>{"I00030630920000000005-"});
    // The flag stays unset unless the page names one, so "not given" can be told from L.
    EXPECT_FALSE(r.pages[0].flag);
    EXPECT_EQ(r.pages[1].flag, 'L');
}

TEST(RulesParser, WithoutADefaultRuleTheBuiltInOneAnswers) {
    RuleSet set = Parse("rule a\n when code 0001\n kind A\n text hi\nend\n");
    EXPECT_EQ(set.fallback.name, "built-in");
    EXPECT_EQ(set.fallback.pages.at(0).kind, 'A');
    // An unset time is kept distinct from a fixed one.
    EXPECT_FALSE(set.time);
}

TEST(RulesParser, NamesTheLineAndTheFaultOfEachBadLine) {
    struct Case {
        std::string text;
        const char* error;   // expected in the message, with its line number
    };
    // Some numbers behind the cases: 99999999.99 is 9999999999 cents, the ten nines that mean no
    // balance. A reply with the text "hi" has 19 + 2 + 2 = 23 characters, so a command at 30 lies
    // outside. A request has 191 characters, so two from position 190 run past it. Faults that
    // show only once a rule is complete, such as a missing kind or a second default, carry the
    // line of its "end"; a rule that is not ended carries the line where it began.
    const std::vector<Case> cases{
        {"rule a\n kind A\n colour red\nend\n", "rules.txt:3: unknown keyword \"colour\" in a rule"},
        {"kind A\n", "rules.txt:1: unknown keyword \"kind\" outside a rule"},
        {"rule a\n kind A\n", "rules.txt:1: rule \"a\" has no end"},
        {"end\n", "rules.txt:1: end without a rule"},
        {"rule a b\n", "rules.txt:1: rule: expected one name"},
        {"rule a\n kind A\nend\nrule a\n kind A\nend\n", "rules.txt:4: rule \"a\" is defined twice"},
        {"rule a\n kind A\nend\nrule b\n kind N\nend\n", "rules.txt:6: rule \"b\" is a second default rule"},
        // The log names the rule that answered: "built-in" is the implicit default's.
        {"rule built-in\n when code 0001\n kind A\nend\n", "rules.txt:1: rule \"built-in\": the name is the built-in default's"},
        {"rule a\n when code 0001\n kind A\nend\nrule built-in\n kind N\nend\n",
         "rules.txt:5: rule \"built-in\": the name is the built-in default's"},
        {"rule a\n kind AB\nend\n", "rules.txt:2: kind: expected one character"},
        {"rule a\n kind A\n kind N\nend\n", "rules.txt:3: kind: given twice on this page"},
        {"rule a\n kind A\n balance 12,50\nend\n", "rules.txt:3: balance: expected an amount"},
        {"rule a\n kind A\n balance 123456789\nend\n", "rules.txt:3: balance: an amount with at most 8 digits"},
        {"rule a\n kind A\n balance 99999999.99\nend\n", "rules.txt:3: balance: 99999999.99 reads as \"no balance\""},
        {"rule a\n kind A\n time 250000\nend\n", "rules.txt:3: time: expected a time HHMMSS"},
        {"rule a\n kind A\n flag X\nend\n", "rules.txt:3: flag: expected L"},
        {"rule a\n kind A\n text \"open\nend\n", "rules.txt:3: column 7: the quoted text has no closing quote"},
        {"rule a\n kind A\n text \"\\q\"\nend\n", "rules.txt:3: column 8: unknown escape \\q"},
        {"rule a\n kind A\n text \"a\"b\nend\n", "rules.txt:3: column 10: text right after a closing quote"},
        {"rule a\n kind A\n text \"one~Etwo\"\nend\n", "\"~E\" before the end of the text"},
        {"rule a\n kind A\n row \"" + std::string(61, 'x') + "\"\nend\n", "rules.txt:3: row: 61 characters, a row holds 60"},
        {"rule a\n kind P\n line D 111 123191 1.00\nend\n", "rules.txt:3: line: the code is four digits"},
        {"rule a\n kind P\n line D 0111 133191 1.00\nend\n", "rules.txt:3: line: expected a date MMDDYY"},
        {"rule a\n kind P\n line \"short\"\nend\n", "rules.txt:3: line: a quoted line has 22 characters"},
        {"rule a\n kind A\n line D 0111 123191 1.00\nend\n", "rules.txt:4: rule \"a\": passbook lines need kind P"},
        {"rule a\n kind P\n text hi\nend\n", "rule \"a\": a passbook page (kind P) carries lines, not text"},
        {"rule a\n text hi\nend\n", "rules.txt:3: rule \"a\": no kind"},
        {"rule a\n when code 0001\nend\n", "rule \"a\": gives no reply"},
        {"rule a\n kind A\n text \"" + std::string(1199, 'x') + "\"\nend\n", "the text has 1199 characters; the reply holds 1198"},
        {"rule a\n page\nend\n", "rules.txt:2: page: no reply lines before it"},
        {"rule a\n when\n kind A\nend\n", "rules.txt:2: when: name at least one condition"},
        {"rule a\n when colour red\n kind A\nend\n", "rules.txt:2: when: unknown condition \"colour\""},
        {"rule a\n when code 110\n kind A\nend\n", "rules.txt:2: when code: \"110\" has 3 characters, but the field holds 4"},
        {"rule a\n when at 14\n kind A\nend\n", "rules.txt:2: when at: needs a position and a text"},
        {"rule a\n when at 190 TT\n kind A\nend\n", "rules.txt:2: when at 190: the text runs past"},
        {"rule a\n when at 14 T*\n kind A\nend\n", "rules.txt:2: when at 14: '*' is not allowed here"},
        {"rule a\n kind A\n delay 5\nend\n", "rules.txt:3: delay: expected a duration"},
        {"rule a\n kind A\n delay 2h\nend\n", "rules.txt:3: delay: expected a duration"},
        {"rule a\n kind A\n delay 3601s\nend\n", "rules.txt:3: delay: a duration of at most one hour"},
        {"rule a\n kind A\n split 0\nend\n", "rules.txt:3: split: expected a number from 1"},
        {"rule a\n kind A\n pause 10ms\nend\n", "rule \"a\": pause: there are no segments to pause between"},
        {"rule a\n kind A\n iac foo at 3\nend\n", "rules.txt:3: iac: unknown command \"foo\""},
        {"rule a\n kind A\n iac do at 3\nend\n", "rules.txt:3: iac: unknown option \"at\""},
        {"rule a\n kind A\n iac do frobnicate at 3\nend\n", "rules.txt:3: iac: unknown option \"frobnicate\""},
        {"rule a\n kind A\n iac nop 3\nend\n", "rules.txt:3: iac: expected COMMAND [OPTION] at"},
        {"rule a\n kind A\n text hi\n iac nop at 30\nend\n", "iac at 30: the reply has only 23 characters"},
        {"rule a\n kind A\n silence\n delay 1s\nend\n", "silence sends nothing"},
        {"rule a\n kind A\n garbage 10\nend\n", "garbage replaces the reply"},
        {"rule a\n garbage ten\nend\n", "rules.txt:2: garbage: expected a number"},
        {"rule a\n kind A\n delay 1s\n delay 2s\nend\n", "rules.txt:4: delay: given twice in this rule"},
        {"time noon\n", "rules.txt:1: time: expected a time HHMMSS such as 093000, got \"noon\" or clock"},
        {"greeting\n", "rules.txt:1: greeting: expected one quoted text"},
        {"\"rule\" a\n", "rules.txt:1: a line starts with a keyword"},
    };
    for (const Case& c : cases) {
        auto set = ParseRules(c.text, "rules.txt");
        // Stops at the first text that is wrongly accepted, as there would be no error to read
        // from it.
        ASSERT_FALSE(set) << c.text;
        // Looks for a fragment, so a case fixes only the part of the message that matters and
        // other errors may stand beside it.
        EXPECT_NE(set.error().message.find(c.error), std::string::npos)
            << "rules:\n" << c.text << "\nwanted: " << c.error << "\ngot: " << set.error().message;
    }
}

TEST(RulesParser, ReportsEveryBadLineInOneGo) {
    auto set = ParseRules("rule a\n kind AB\n balance x\nend\nfrob\n", "r");
    ASSERT_FALSE(set);
    const std::string& m = set.error().message;
    EXPECT_NE(m.find("r:2: kind"), std::string::npos) << m;
    EXPECT_NE(m.find("r:3: balance"), std::string::npos) << m;
    EXPECT_NE(m.find("r:5: unknown keyword"), std::string::npos) << m;
}

TEST(RulesParser, ReadsTheSampleRulesFile) {
    std::ifstream in(CORVID_SOURCE_DIR "/data/hostsim/rules.txt");
    // Tells a file that cannot be opened from one that is empty or wrong.
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    auto set = ParseRules(text.str(), "data/hostsim/rules.txt");
    ASSERT_TRUE(set) << set.error().message;
    // What the sample promises its readers: each of these kinds is answered.
    std::string kinds;
    // Kinds are gathered from the rules with conditions, on each of their pages; the default rule
    // is not among them and does not count.
    for (const Rule& r : set.value().rules)
        for (const ReplyPage& p : r.pages) kinds += p.kind;
    for (char k : std::string("ARTPZ")) EXPECT_NE(kinds.find(k), std::string::npos) << k;
}

}  // namespace
}  // namespace hostsim

namespace hostsim {
namespace {

// An error quotes what the file said; a quoted word's escapes can make that a
// line break or a terminal's control sequence, which must not reach the
// report raw: there, each line is one error.
TEST(RulesParser, AnErrorShowsControlCharactersAsEscapes) {
    // The doubled backslashes put the escapes themselves into the rules text. The parser decodes
    // them to a line feed, an escape character and a CR, and has to encode them again when it
    // quotes the word.
    auto set = ParseRules("rule x\n  kind \"\\n\"\n  flag \"\\x1b[2J\\r\"\nend\n", "rules.txt");
    ASSERT_FALSE(set);
    const std::string& m = set.error().message;
    EXPECT_NE(m.find("rules.txt:2: kind: expected one character such as A, N, R, T, S, P or Z, got \"\\n\""),
              std::string::npos) << m;
    EXPECT_NE(m.find("got \"\\x1b[2J\\r\""), std::string::npos) << m;
    std::istringstream lines(m);
    for (std::string line; std::getline(lines, line);) {
        // A line feed let through raw would leave a second piece without this prefix.
        EXPECT_EQ(line.rfind("rules.txt:", 0), 0u) << line;
        // The cast matters where char is signed: a byte from 0x80 up would be negative there and
        // pass for a control character.
        for (char c : line) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << line;
    }
}

}  // namespace
}  // namespace hostsim

namespace hostsim {
namespace {

// The client ends a reply at its first "~E"; passbook lines that hold one,
// alone or where two lines meet, would cut the page there, as a text would.
TEST(RulesParser, RefusesPassbookLinesThatHoldTheEndMarker) {
    // In the first text one line holds the marker; in the second a line ends in "~" and the next
    // begins with its kind E, so the marker arises only when they are joined. The quoted lines
    // have the required 22 characters, so the length check cannot be what refuses them.
    for (const char* lines : {"  line \"D0111123191~E00654321 \"\n",
                              "  line \"D01111231910000654321~\"\n  line E 0111 123191 1.00\n"}) {
        auto set = ParseRules(std::string("rule book\n  kind P\n") + lines + "end\n", "rules.txt");
        ASSERT_FALSE(set) << lines;
        // The fragment begins behind the line number, as the two texts differ in length.
        EXPECT_NE(set.error().message.find(": rule \"book\": \"~E\" inside the passbook lines"),
                  std::string::npos) << set.error().message;
    }
    // Both characters are present but nine digits apart, so this must be accepted: only the pair
    // is refused.
    EXPECT_TRUE(ParseRules("rule book\n  kind P\n  line \"D0111123191~000654321E\"\nend\n", "rules.txt"));
}

}  // namespace
}  // namespace hostsim
