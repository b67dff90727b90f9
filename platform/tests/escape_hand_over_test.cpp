/*
 * Checks how an Escape key is remembered and later passed to the main window. Noting it marks one
 * key as waiting, however often it is noted; handing over sends that key and clears the mark, and
 * forgetting clears it without sending. The scripted desktop records the keys sent, which is what
 * the tests compare.
 */
#include "platform/ui/escape_hand_over.h"

#include "platform/loop/keys.h"
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace plat {
namespace {

class EscapeHandOverTest : public testing::ScriptedDesktopTest {};

TEST_F(EscapeHandOverTest, TheMainWindowGetsANotedEscapeOnceWhenItIsHandedOver) {
    const struct {
        const char* name;
        std::function<void(EscapeHandOver&)> steps;
        std::size_t escapes;
    } cases[] = {
        {"nothing noted", [](EscapeHandOver& e) { e.handOver(); }, 0},
        {"noted and handed over", [](EscapeHandOver& e) { e.note(); e.handOver(); }, 1},
        {"noted twice, one key", [](EscapeHandOver& e) { e.note(); e.note(); e.handOver(); }, 1},
        {"handed over twice", [](EscapeHandOver& e) { e.note(); e.handOver(); e.handOver(); }, 1},
        {"noted again after the hand-over", [](EscapeHandOver& e) { e.note(); e.handOver(); e.note(); e.handOver(); }, 2},
        {"forgotten at a new run", [](EscapeHandOver& e) { e.note(); e.forget(); e.handOver(); }, 0},
        {"noted but never handed over", [](EscapeHandOver& e) { e.note(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh record of keys, or those sent in earlier rows would be counted
        // again.
        script("");
        EscapeHandOver escape;
        c.steps(escape);
        // The parentheses select the constructor taking a count and a value: 2 gives two Escapes
        // and 0 an empty list. Comparing whole lists also catches any other key.
        EXPECT_EQ(desk->keysToMainWindow(), std::vector<std::uint32_t>(c.escapes, vk::Escape));
    }
}

TEST_F(EscapeHandOverTest, NotedIsWhatWaitsToBeHandedOver) {
    script("");
    EscapeHandOver escape;
    EXPECT_FALSE(escape.noted());
    escape.note();
    EXPECT_TRUE(escape.noted());
    escape.handOver();
    EXPECT_FALSE(escape.noted());
}

TEST(EscapeHandOver, OnlyAKeyDownOfEscapeIsAnEscape) {
    const struct {
        std::uint32_t id;
        std::uintptr_t key;
        bool escape;
    } cases[] = {
        {msg::KeyDown, vk::Escape, true},
        {msg::KeyUp, vk::Escape, false},
        {msg::Char, vk::Escape, false},
        {msg::KeyDown, vk::Enter, false},
    };
    // One press can produce several messages with the same wParam, so accepting only the key-down
    // counts it once.
    for (const auto& c : cases) {
        Message m;
        m.id = c.id;
        m.wParam = c.key;
        EXPECT_EQ(EscapeHandOver::isEscape(m), c.escape) << c.id << "/" << c.key;
    }
}

}  // namespace
}  // namespace plat
