// Desktop observers: what a display tells about what it shows, to whoever
// records it or acts on it (the UI script runner, the transcript, the
// snapshots, tellerctl's watch), so that each display (headless, a screen)
// reuses them instead of doing their work itself.
//
// A display keeps one DesktopObservers list and tells it each window it
// opens, changes and closes, each message box shown and answered, each menu
// change, beep, key posted to the main window, note, and each action taken
// in a person's place. The observers hear it in the order they were added.
//
// Rules: user-interface thread only. An observer may remove itself or
// another one while it is being told: one removed is not told again, not
// even the rest of the event in progress; one added while an event is being
// told hears the events after it. The Subscription that add() answers keeps
// the observer on the list; it may outlive the list.
#pragma once

#include "platform/loop/message_loop.h"
#include "platform/ui/desktop.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Window;

class DesktopObserver {
public:
    virtual ~DesktopObserver() = default;
    virtual void windowOpened(Window&) {}
    // Only for a window that has opened; the window may look as it did.
    virtual void windowChanged(Window&) {}
    virtual void windowClosed(Window&) {}
    // Told after windowOpened, with the text the box shows.
    virtual void messageBoxShown(Window& /*box*/, std::string_view /*text*/) {}
    // Told before windowClosed, with the text of the button that ended it
    // ("" when none did).
    virtual void messageBoxAnswered(Window& /*box*/, std::string_view /*answer*/) {}
    virtual void menuItemChanged(int /*commandId*/, const std::string& /*text*/, bool /*checked*/) {}
    virtual void menuStructureChanged(const MenuStructureChange&) {}
    virtual void beeped() {}
    virtual void keyPostedToMainWindow(std::uint32_t /*key*/) {}
    virtual void note(std::string_view) {}
    // Something done in a person's place: what ("press", "type"...) and on
    // what.
    virtual void actionTaken(WindowHandle /*window*/, std::string_view /*what*/, std::string_view /*target*/) {}
};

class DesktopObservers {
    struct Entry {
        DesktopObserver* observer;   // nullptr once removed
        std::uint64_t id;
    };
    struct List {
        std::vector<Entry> entries;
        std::uint64_t nextId = 1;
        int telling = 0;   // how deep tell() calls are nested
        void remove(std::uint64_t id);
    };

public:
    // Removes its observer from the list when it goes.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept = default;
        Subscription& operator=(Subscription&& other) noexcept;
        ~Subscription() { cancel(); }
        void cancel();

    private:
        friend class DesktopObservers;
        Subscription(std::weak_ptr<List> list, std::uint64_t id) : list_(std::move(list)), id_(id) {}
        std::weak_ptr<List> list_;
        std::uint64_t id_ = 0;
    };

    DesktopObservers() = default;
    DesktopObservers(const DesktopObservers&) = delete;   // a copy would share the list
    DesktopObservers& operator=(const DesktopObservers&) = delete;

    [[nodiscard]] Subscription add(DesktopObserver& observer);

    // Calls tell(observer) on each observer, in order.
    template <class Tell>
    void tell(Tell&& tellOne) {
        // Kept alive: an observer may drop the last handle on the list.
        std::shared_ptr<List> list = list_;
        ++list->telling;
        const std::size_t count = list->entries.size();   // those added meanwhile hear the next event
        for (std::size_t i = 0; i < count; ++i)
            if (DesktopObserver* o = list->entries[i].observer) tellOne(*o);
        if (--list->telling == 0) std::erase_if(list->entries, [](const Entry& e) { return !e.observer; });
    }

    std::size_t size() const;

private:
    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace plat
