#include "platform/window.h"

#include "platform/keys.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(EditControl, TypingAfterTheTextWasSetShorterStaysInsideIt) {
    EditControl edit(nullptr, 1, 0, {});
    edit.setText("0123456789");
    edit.setSelection(10, 10);
    edit.setText("ab");   // set by the program: the caret is now past the end
    edit.typeChar('c');
    EXPECT_EQ(edit.text(), "abc");
    Message back{edit.handle(), msg::KeyDown, vk::Back, 0};
    edit.setText("x");
    edit.handleMessage(back);
    EXPECT_EQ(edit.text(), "");
}

}  // namespace
}  // namespace plat
