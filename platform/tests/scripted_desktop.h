// Test fixture piece: a headless desktop driven by a UI script, on a manual
// clock, with its transcript kept for the test to read.
//
// Also the small entry dialog several tests drive: a name (upper case, at
// most five characters), a password, OK and Cancel.
#pragma once

#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/headless_desktop.h"
#include "platform/ui_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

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
