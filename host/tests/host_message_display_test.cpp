// Showing a reply: the two stop messages of an invalid reply, and the plain
// message box that stands in for the host dialogs, with its transcript note.
#include "host_message_display.h"

#include "platform/desktop.h"
#include "platform/headless_desktop.h"
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace marten {
namespace {

class HostMessageDisplayTest : public ::testing::Test {
protected:
    HostMessageDisplayTest() {
        plat::setMessageBoxHandler([this](const plat::MessageBoxRequest& r) {
            shown.push_back(r);
            return plat::MessageResult::Ok;
        });
        plat::setDesktop(&desk);
    }
    ~HostMessageDisplayTest() override {
        plat::setDesktop(nullptr);
        plat::setMessageBoxHandler({});
        std::fclose(transcript);
    }

    static CHostReply ReplyOf(std::string_view text) {
        CHostReply reply;
        std::memcpy(reply.GetData(), text.data(), text.size());
        return reply;
    }

    std::string TranscriptText() {
        std::fflush(transcript);
        std::rewind(transcript);
        std::string out;
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, transcript)) out.append(buf, n);
        return out;
    }

    std::vector<plat::MessageBoxRequest> shown;
    std::FILE* transcript = std::tmpfile();
    plat::HeadlessDesktop desk{{}, transcript};
};

TEST_F(HostMessageDisplayTest, AnInvalidReplyGivesTheTwoStopMessagesAndOne) {
    CHostReply reply = ReplyOf("X0000000000 hhmmssLsomething odd~E");
    reply.GetData()[19 + 15] = '\0';   // the text the comm transport terminated
    EXPECT_EQ(ShowHostReply(reply), 1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text,
              "Error:  Invalid host response.\n\nThis may be the result of missing components or an\n"
              "incorrect configuration of the host communications software.");
    EXPECT_EQ(shown[1].text, "The invalid host response: \nsomething odd~E");
    for (const auto& box : shown) EXPECT_EQ(box.icon, plat::MessageIcon::Stop);
    EXPECT_EQ(TranscriptText(), "");
}

TEST_F(HostMessageDisplayTest, AnUnterminatedTextIsShownNoFurtherThanTheReply) {
    CHostReply reply;
    std::memset(reply.GetData(), 'Q', CHostReply::kLength);
    EXPECT_EQ(ShowInvalidReply(reply), 1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, "The invalid host response: \n" + std::string(1200, 'Q'));
}

TEST_F(HostMessageDisplayTest, EachKindOfMessageIsShownInAPlainBoxForNow) {
    const struct { const char* reply; const char* caption; const char* dialog; } cases[] = {
        {"A0000000000 hhmmssLSignon Complete ~E", "Host Message", "host message dialog"},
        {"N0000000000 hhmmssLNo such account~E", "Host Rejection Message", "host rejection dialog"},
        {"R0000000000 hhmmssLNo such account~E", "Host Rejection Message", "host rejection dialog"},
        {"T0000423556-hhmmssLWould overdraw~E", "Host Rejection Message", "host rejection dialog"},
        {"S0000067890-hhmmssLNegative balance~E", "Host Rejection Message", "host rejection dialog"},
    };
    for (const auto& c : cases) {
        shown.clear();
        CHostReply reply = ReplyOf(c.reply);
        reply.GetData()[std::strlen(c.reply)] = '\0';
        EXPECT_EQ(ShowHostReply(reply), 1) << c.reply;
        ASSERT_EQ(shown.size(), 1u) << c.reply;
        EXPECT_EQ(shown[0].caption, c.caption);
        EXPECT_EQ(shown[0].text, std::string(c.reply + 19));
        EXPECT_NE(TranscriptText().find(std::string("\"event\":\"note\",\"text\":\"the ") + c.dialog + " comes later"),
                  std::string::npos)
            << TranscriptText();
    }
}

TEST_F(HostMessageDisplayTest, APassbookPageOrAShutDownIsNotAMessage) {
    for (const char* text : {"P0000000000 hhmmssL00~E", "Z0000000000 hhmmssL~C0210Teller Timeout~E"}) {
        shown.clear();
        EXPECT_EQ(ShowHostReply(ReplyOf(text)), 1);
        EXPECT_EQ(shown.size(), 2u) << text;
    }
}

}  // namespace
}  // namespace marten
