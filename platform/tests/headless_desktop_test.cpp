#include "platform/headless_desktop.h"

#include "platform/message_box.h"
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <string>

namespace plat {
namespace {

using testing::EntryDialog;

class HeadlessDesktopTest : public testing::ScriptedDesktopTest {};

TEST_F(HeadlessDesktopTest, AScriptTypesIntoTheFieldsAndPressesOK) {
    script(R"(on caption "Enter Data"
  type "abcdefg"
  key Tab
  type "secret"
  press "OK")");
    EntryDialog d;
    EXPECT_EQ(d.runModal(), kIdOk);
    EXPECT_EQ(d.name, "ABCDE");   // upper-case style, limit 5
    EXPECT_EQ(d.password, "secret");
    std::string t = transcriptText();
    EXPECT_NE(t.find("\"event\":\"open\""), std::string::npos);
    EXPECT_NE(t.find("\"event\":\"beep\""), std::string::npos);    // the sixth letter was refused
    EXPECT_EQ(t.find("secret"), std::string::npos);                // a password field shows stars
    EXPECT_NE(t.find("\"text\":\"******\""), std::string::npos);
    EXPECT_NE(t.find("\"event\":\"close\",\"window\""), std::string::npos);
}

TEST_F(HeadlessDesktopTest, TypingNothingLetsTheScriptGoOn) {
    script("on caption \"Enter Data\"\n  type \"\"\n  press \"Cancel\"\n");
    EntryDialog d;
    EXPECT_EQ(d.runModal(), kIdCancel);
}

TEST_F(HeadlessDesktopTest, WaitLetsTimePassOnTheDrivenClock) {
    script("on caption \"Enter Data\"\n  wait 6000\n  press \"Cancel\"\n");
    std::uint32_t start = clock.tickCount();
    EntryDialog d;
    EXPECT_EQ(d.runModal(), kIdCancel);
    EXPECT_GE(clock.tickCount() - start, 6000u);
}

TEST_F(HeadlessDesktopTest, TheTranscriptGivesWindowsTextAsItsCharacters) {
    script("on caption \"Nothing like this\"\n  key Enter\n");
    messageBox({"Fee: \x80" "5", "Fee", MessageIcon::None, MessageButtons::Ok, 0});
    EXPECT_NE(transcriptText().find("Fee: \\u20AC5"), std::string::npos) << transcriptText();
}

TEST_F(HeadlessDesktopTest, ANoteIsOneLineOfTheTranscriptInItsPlaceAmongTheWindows) {
    script("on caption \"Fee\"\n  key Enter\n");
    desktop().note("before \"the box\"\nsecond line");
    messageBox({"Fee due", "Fee", MessageIcon::None, MessageButtons::Ok, 0});
    const std::string t = transcriptText();
    const std::size_t note = t.find("{\"t\":0,\"event\":\"note\",\"text\":\"before \\\"the box\\\"\\nsecond line\"}\n");
    EXPECT_EQ(note, 0u) << t;
    EXPECT_NE(t.find("\"event\":\"open\""), std::string::npos) << t;
}

}  // namespace
}  // namespace plat
