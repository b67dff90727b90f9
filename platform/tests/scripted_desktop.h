// Test fixture piece: a headless desktop driven by a UI script, on a manual
// clock, with its transcript kept for the test to read.
//
// Also the small dialogs several tests drive: the entry dialog (a name, upper
// case, at most five characters, a password, OK and Cancel) and the choice
// dialog (a list box of drives, a drop-down list of products, OK, Cancel).
#pragma once

#include "platform/base/clock.h"
#include "platform/ui/dialog.h"
#include "platform/headless/headless_desktop.h"
#include "platform/headless/ui_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat::testing {

inline DialogTemplate entryTemplate() {
    DialogTemplate t;
    t.caption = "Enter Data";
    t.cx = 200;
    t.cy = 60;
    t.controls = {
        {WindowClass::Static, 100, "Name:", 0, 7, 7, 40, 8},
        {WindowClass::Edit, 1000, "", style::EditUppercase, 50, 7, 100, 12},
        {WindowClass::Edit, 1001, "", style::EditPassword, 50, 22, 100, 12},
        {WindowClass::Button, kIdOk, "OK", style::DefaultButton, 150, 40, 40, 14},
        {WindowClass::Button, kIdCancel, "Cancel", 0, 100, 40, 40, 14},
    };
    return t;
}

class EntryDialog : public Dialog {
public:
    EntryDialog() : Dialog(entryTemplate()) {}
    std::string name, password;

protected:
    void onInitDialog() override { controlAs<EditControl>(1000)->setLimit(5); }
    void onOK() override {
        name = control(1000)->text();
        password = control(1001)->text();
        endDialog(kIdOk);
    }
};

inline constexpr int kDriveList = 300;
inline constexpr int kProductList = 301;

inline DialogTemplate choiceTemplate() {
    DialogTemplate t;
    t.caption = "Choose";
    t.cx = 200;
    t.cy = 90;
    t.controls = {
        {WindowClass::ListBox, kDriveList, "", 0, 7, 7, 80, 50},
        {WindowClass::ComboBox, kProductList, "", 0, 100, 7, 90, 50},
        {WindowClass::Button, kIdOk, "OK", style::DefaultButton, 150, 70, 40, 14},
        {WindowClass::Button, kIdCancel, "Cancel", 0, 100, 70, 40, 14},
    };
    return t;
}

// Records what it hears: each selection change as "id=item", each command.
class ChoiceDialog : public Dialog {
public:
    explicit ChoiceDialog(std::vector<std::string> drives = {"A:", "C:", "D:"})
        : Dialog(choiceTemplate()), drives_(std::move(drives)) {}
    std::vector<std::string> heard;
    std::vector<int> focusAtNotice;   // the focused control's id at each notice
    std::vector<int> commands;
    std::function<void(ChoiceDialog&)> onTick;   // every 100 ms while it runs

protected:
    void onInitDialog() override {
        controlAs<ListBoxControl>(kDriveList)->setItems(drives_);
        auto* products = controlAs<ComboBoxControl>(kProductList);
        products->addItem("Corvid");
        products->addItem("Avocet");
        if (onTick) messageLoop().setTimer(handle(), 1, 100);
    }
    void onSelectionChange(int id) override {
        const Window* list = control(id);
        heard.push_back(std::to_string(id) + "=" + (list ? list->text() : "?"));
        focusAtNotice.push_back(focusWindow() ? focusWindow()->controlId() : 0);
    }
    void onCommand(int id) override {
        commands.push_back(id);
        Dialog::onCommand(id);
    }
    void onTimer(std::uint32_t) override { onTick(*this); }

private:
    std::vector<std::string> drives_;
};

class ScriptedDesktopTest : public ::testing::Test {
protected:
    ScriptedDesktopTest() { setClock(&clock); }
    ~ScriptedDesktopTest() override {
        setDesktop(nullptr);
        setClock(nullptr);
        if (transcript) std::fclose(transcript);
    }

    void script(const char* text) {
        auto rules = parseUiScript(text);
        ASSERT_TRUE(rules) << rules.error().message;
        if (transcript) std::fclose(transcript);   // the desktop that wrote it goes below
        transcript = std::tmpfile();
        desk = std::make_unique<HeadlessDesktop>(std::move(rules.value()), transcript);
        setDesktop(desk.get());
    }

    std::string transcriptText() {
        std::fflush(transcript);
        std::rewind(transcript);
        std::string out;
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, transcript)) out.append(buf, n);
        return out;
    }

    ManualClock clock;
    std::FILE* transcript = nullptr;
    std::unique_ptr<HeadlessDesktop> desk;
};

}  // namespace plat::testing
