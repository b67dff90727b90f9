// Actions typed at a terminal reach the window on top; a line that is no
// action is answered with the reason and changes nothing.
#include "typed_actions.h"

#include "scripted_desktop.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace setup {
namespace {

class TypedActionsTest : public plat::testing::ScriptedDesktopTest {};

TEST_F(TypedActionsTest, EachLineIsAnActionForTheWindowOnTop) {
    script("# nothing answers by rule\non caption \"nobody\"\n  press \"OK\"\n");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string typed = "type \"abc\"\nfly away\n\n  press \"OK\"";   // the last line ends with the input
    ASSERT_EQ(::write(fds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    ::close(fds[1]);
    std::FILE* err = std::tmpfile();
    plat::testing::EntryDialog d;
    {
        TypedActions actions(*desk, fds[0], err);
        EXPECT_EQ(d.runModal(), plat::kIdOk);
    }
    ::close(fds[0]);
    EXPECT_EQ(d.name, "ABC");
    std::rewind(err);
    char complaint[256] = {};
    ASSERT_NE(std::fgets(complaint, sizeof complaint, err), nullptr);
    EXPECT_NE(std::string(complaint).find("fly"), std::string::npos) << complaint;
    EXPECT_EQ(std::fgets(complaint, sizeof complaint, err), nullptr) << "one complaint only: " << complaint;
    std::fclose(err);
}

}  // namespace
}  // namespace setup
