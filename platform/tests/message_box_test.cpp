#include "platform/message_box.h"

#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <string>

namespace plat {
namespace {

class MessageBoxTest : public testing::ScriptedDesktopTest {};

TEST_F(MessageBoxTest, AMessageBoxWithoutARuleTakesItsDefaultButton) {
    script("on caption \"Nothing like this\"\n  key Enter\n");
    MessageResult r = messageBox({"Couldn't connect to host", "Error", MessageIcon::Stop, MessageButtons::YesNo, 1});
    EXPECT_EQ(r, MessageResult::No);
    std::string t = transcriptText();
    EXPECT_NE(t.find("\"class\":\"messagebox\",\"caption\":\"Error\",\"text\":\"Couldn't connect to host\","
                     "\"icon\":\"stop\",\"buttons\":[\"Yes\",\"No\"]"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("\"answer\":\"No\""), std::string::npos) << t;
}

TEST_F(MessageBoxTest, AScriptAnswersAMessageBoxByItsText) {
    script("on text \"Retry?\"\n  press \"Retry\"\n");
    EXPECT_EQ(messageBox({"Retry?", "Question", MessageIcon::Question, MessageButtons::AbortRetryIgnore, 0}),
              MessageResult::Retry);
}

TEST_F(MessageBoxTest, ADefaultButtonOutsideTheSetIsTheFirstButton) {
    script("on caption \"Nothing like this\"\n  key Enter\n");
    EXPECT_EQ(messageBox({"Really?", "Question", MessageIcon::Question, MessageButtons::YesNo, 7}), MessageResult::Yes);
}

}  // namespace
}  // namespace plat
