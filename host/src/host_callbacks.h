// The routines the teller application registers through SetCallback.
//
// They are plain C routines of the teller application, stored by index 0..6:
// 0 print a line, 1 verify an override, 2 hear of on-line changes, 3 give the
// menu handle, 6 give the menu map the host menus are built into; 4 and 5
// are stored and never called.
// An index that was never registered is simply not called. The module's
// application object holds the one table; the engine calls through it.
#pragma once

#include <array>
#include <cstdint>

namespace marten {

class CallbackTable {
public:
    static constexpr int kPrint = 0;
    static constexpr int kOverrideVerify = 1;
    static constexpr int kOnLineState = 2;
    static constexpr int kMenuHandle = 3;
    static constexpr int kHostMenu = 6;
    static constexpr int kCount = 7;

    using OnLineStateFn = void (*)(std::int32_t online);   // a BOOL
    using MenuHandleFn = void* (*)();                       // the main menu's handle
    using PrintFn = void (*)(const char* text, std::int32_t n);
    using HostMenuFn = void* (*)();                         // the teller application's menu map

    // Indexes outside 0..6 are ignored.
    void Set(int index, void* routine);
    void* Get(int index) const;
    void Clear() { routines_.fill(nullptr); }

    void NotifyOnLine(bool online) const;
    // The teller application's main menu, or nullptr when it gives none.
    void* MainMenu() const;
    // Prints one line with the print routine; false when none is registered.
    bool Print(const char* text, std::int32_t n) const;
    // The address of the teller application's menu map, or nullptr.
    void* HostMenuMap() const;

private:
    std::array<void*, kCount> routines_{};
};

}  // namespace marten
