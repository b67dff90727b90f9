// Showing a reply: the two stop messages of an invalid reply, and the plain
// message box that stands in for the host dialogs, with its transcript note.
#include "host_message_display.h"

#include "platform/ui/desktop.h"
#include "platform/headless/headless_desktop.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace marten {
namespace {

// Drives the display of an invalid host reply with the user interface replaced by recorders. The
// handler installed by the constructor appends each message box request to shown and answers Ok,
// while a headless desktop writes its notes to a temporary file that TranscriptText reads back.
// The tests build a reply, pass it to ShowInvalidReply, and then check the boxes and the
// transcript. Both hooks are global and point into the fixture, so the destructor takes them down
// before the file closes and the members go.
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
    // The status, ten digits, a blank, hhmmss and L take 19 bytes, and "something odd~E" takes 15,
    // so the terminator lands at byte 34. Without it the text would run on into the bytes after
    // the marker.
    reply.GetData()[19 + 15] = '\0';   // the text the comm transport terminated
    EXPECT_EQ(ShowInvalidReply(reply), 1);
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
    // No terminator is left anywhere, so only a length limit can end the text: 1200 characters
    // after the 19 of the header.
    std::memset(reply.GetData(), 'Q', CHostReply::kLength);
    EXPECT_EQ(ShowInvalidReply(reply), 1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, "The invalid host response: \n" + std::string(1200, 'Q'));
}

}  // namespace
}  // namespace marten
