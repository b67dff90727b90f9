// Test fixture piece: a dialog for driving input through the input path.
//
// A name label with a mnemonic, a name edit, a password edit, a list and a
// "&Details" button that keeps the dialog open, "&OK" and Cancel. Its edits
// and its list write each focus notice they hear to focusLog ("gained 10",
// "lost 10"); it keeps the ids it was asked about before a click, swallows
// the clicks of the ids in `swallow`, notes whether Shift was held at each
// Left key-down, and what its fields held when it ended. `atInit` runs as
// it starts, so a test can post input before any script acts; `onTick` at
// each of its timers.
#pragma once

#include "platform/ui/input.h"
#include "platform/loop/keys.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace plat::testing {

inline constexpr int kNameLabel = 100;
inline constexpr int kName = 10;
inline constexpr int kCode = 11;
inline constexpr int kItems = 12;
inline constexpr int kDetails = 13;

template <class Control>
class FocusLogging : public Control {
public:
    template <class... Args>
    explicit FocusLogging(std::vector<std::string>& log, Args&&... args)
        : Control(std::forward<Args>(args)...), log_(log) {}
    void handleMessage(const Message& m) override {
        if (m.id == msg::SetFocus) log_.push_back("gained " + std::to_string(this->controlId()));
        if (m.id == msg::KillFocus) log_.push_back("lost " + std::to_string(this->controlId()));
        Control::handleMessage(m);
    }

private:
    std::vector<std::string>& log_;
};

inline DialogTemplate inputTemplate(std::vector<std::string>* log) {
    DialogTemplate t;
    t.caption = "Input";
    t.cx = 200;
    t.cy = 110;
    t.controls = {
        {WindowClass::Static, kNameLabel, "&Name:", 0, 7, 7, 40, 8},
        {WindowClass::Edit, kName, "", 0, 50, 7, 100, 12},
        {WindowClass::Edit, kCode, "", style::EditPassword, 50, 22, 100, 12},
        {WindowClass::ListBox, kItems, "", 0, 7, 40, 80, 40},
        {WindowClass::Button, kDetails, "&Details", 0, 100, 40, 40, 14},
        {WindowClass::Button, kIdOk, "&OK", style::DefaultButton, 150, 90, 40, 14},
        {WindowClass::Button, kIdCancel, "Cancel", 0, 100, 90, 40, 14},
    };
    t.factory = [log](Window& parent, const ControlTemplate& c, const Rect& r) -> std::unique_ptr<Window> {
        if (c.cls == WindowClass::Edit)
            return std::make_unique<FocusLogging<EditControl>>(*log, &parent, c.id, c.styleBits, r);
        if (c.cls == WindowClass::ListBox)
            return std::make_unique<FocusLogging<ListBoxControl>>(*log, &parent, c.id, r);
        return nullptr;
    };
    return t;
}

class InputDialog : public Dialog {
public:
    InputDialog() : Dialog(inputTemplate(&focusLog)) {}

    std::vector<std::string> focusLog;
    std::vector<bool> shiftAtLeft;
    std::vector<int> asked;
    std::set<int> swallow;
    std::vector<int> commands;
    int selectionNotices = 0;
    std::vector<int> editChanges;   // the id of each edit-change notice
    std::function<void(InputDialog&)> atInit;
    std::function<void(InputDialog&)> onTick;   // each Timer the dialog hears
    std::string name, code;
    int focusAtEnd = 0;
    int selectionAtEnd = -1;

    std::intptr_t query(const Message& m) override {
        if (m.id != msg::ClickQuery) return 0;
        asked.push_back(static_cast<int>(m.wParam));
        return swallow.count(static_cast<int>(m.wParam)) ? 1 : 0;
    }

protected:
    void onInitDialog() override {
        controlAs<ListBoxControl>(kItems)->setItems({"One", "Two", "Three"});
        if (atInit) atInit(*this);
    }
    bool preTranslate(const Message& m) override {
        if (m.id == msg::KeyDown && m.wParam == vk::Left) shiftAtLeft.push_back(input::shiftHeld());
        return false;
    }
    void onSelectionChange(int) override { ++selectionNotices; }
    void onEditChange(int id) override { editChanges.push_back(id); }
    void onTimer(std::uint32_t) override {
        if (onTick) onTick(*this);
    }
    void onCommand(int id) override {
        commands.push_back(id);
        if (id == kIdOk || id == kIdCancel) {
            name = control(kName)->text();
            code = control(kCode)->text();
            focusAtEnd = focusWindow() ? focusWindow()->controlId() : 0;
            const auto* list = controlAs<ListBoxControl>(kItems);   // a test may have made it another class
            selectionAtEnd = list ? list->selection() : -1;
        }
        Dialog::onCommand(id);
    }
};

}  // namespace plat::testing
