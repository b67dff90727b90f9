// The observers of a desktop: the list that tells them, and the runner's
// answer to "does a rule of the script answer this window".
#include "platform/ui/desktop_observer.h"

#include "platform/headless/ui_script_runner.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {
namespace {

// Writes its name to the log at each beep, then does what it is told to.
struct Recorder : DesktopObserver {
    Recorder(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void beeped() override {
        log.push_back(name);
        if (onBeep) onBeep();
    }
    std::string name;
    std::vector<std::string>& log;
    std::function<void()> onBeep;
};

class ObserverList : public ::testing::Test {
protected:
    void beep() {
        observers.tell([](DesktopObserver& o) { o.beeped(); });
        log.push_back("|");
    }
    std::vector<std::string> log;
    DesktopObservers observers;
    Recorder a{"a", log}, b{"b", log}, c{"c", log}, d{"d", log};
};

TEST_F(ObserverList, ObserversHearInTheOrderTheyWereAddedUntilTheirSubscriptionGoes) {
    auto first = observers.add(a);
    auto second = observers.add(b);
    {
        auto third = observers.add(c);
        beep();
    }
    beep();
    second.cancel();
    beep();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "|", "a", "b", "|", "a", "|"}));
    EXPECT_EQ(observers.size(), 1u);
}

TEST_F(ObserverList, OneRemovedWhileTheListIsToldHearsNoMoreAndTheRestStillHear) {
    auto first = observers.add(a);
    auto second = observers.add(b);
    auto third = observers.add(c);
    // a takes b off before b's turn; c then takes itself off after its own.
    a.onBeep = [&] { second.cancel(); };
    c.onBeep = [&] { third.cancel(); };
    beep();
    beep();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "|", "a", "|"}));
    EXPECT_EQ(observers.size(), 1u);
}

TEST_F(ObserverList, OneAddedWhileTheListIsToldHearsFromTheNextEventOn) {
    auto first = observers.add(a);
    DesktopObservers::Subscription added;
    a.onBeep = [&] {
        if (observers.size() == 2) added = observers.add(d);   // once
    };
    auto second = observers.add(b);
    beep();
    beep();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "|", "a", "b", "d", "|"}));
}

TEST_F(ObserverList, ASubscriptionMayOutliveItsList) {
    DesktopObservers::Subscription kept;
    {
        DesktopObservers shortLived;
        kept = shortLived.add(a);
        shortLived.tell([](DesktopObserver& o) { o.beeped(); });
    }
    kept.cancel();   // the list is gone: nothing to take it off
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

// A dialog "Identify Host" with a label, an edit and a hidden Quit button.
struct HostDialog {
    Window dialog{WindowClass::Dialog, nullptr, 0, "Telnet - Identify Host", 0, {}};
    StaticControl label{&dialog, -1, "Enter the host name:", {}};
    ButtonControl quit{&dialog, 2, "&Quit", 0, {}};
    HostDialog() { quit.show(false); }
};

TEST(UiScriptRunnerQuery, ARuleAnswersAWindowItMatchesAsTheWindowLooksNow) {
    struct Case {
        const char* script;
        bool answers;
    };
    for (const Case& c : {
             Case{"on caption \"Identify\"\n  key Q\n", true},
             Case{"on caption \"Identify\" class messagebox\n  key Q\n", false},
             Case{"on text \"host name\"\n  key Q\n", true},
             Case{"on text \"Quit\"\n  key Q\n", false},   // not shown
             Case{"on caption \"Other\"\n  key Q\non class dialog\n  key Q\n", true},
             Case{"", false},
         }) {
        DesktopObservers told;
        UiScriptRunner runner(parseUiScript(c.script).value(), told);
        HostDialog shown;
        EXPECT_EQ(runner.answers(shown.dialog), c.answers) << c.script;
    }
    DesktopObservers told;
    UiScriptRunner runner(parseUiScript("on text \"Quit\"\n  key Q\n").value(), told);
    HostDialog shown;
    shown.quit.show(true);
    EXPECT_TRUE(runner.answers(shown.dialog)) << "once the button shows";
}

// The runner tells the desktop's observers what it does in a person's place.
TEST(UiScriptRunnerQuery, EachActionTakenIsToldToTheObservers) {
    struct Actions : DesktopObserver {
        void actionTaken(WindowHandle, std::string_view what, std::string_view target) override {
            heard.push_back(std::string(what) + " " + std::string(target));
        }
        std::vector<std::string> heard;
    } actions;
    DesktopObservers told;
    auto listening = told.add(actions);
    UiScriptRunner runner(parseUiScript("on caption \"Identify\"\n  focus 2\n  focus \"Enter the host name:\"\n").value(),
                          told);
    HostDialog shown;
    shown.quit.show(true);
    runner.windowOpened(shown.dialog);
    EXPECT_TRUE(actions.heard.empty()) << "nothing is done from inside the opening";
    runner.run();
    EXPECT_EQ(actions.heard, (std::vector<std::string>{"focus 2", "focus Enter the host name:"}));
    runner.windowClosed(shown.dialog);
    setFocus(nullptr);
}

}  // namespace
}  // namespace plat
