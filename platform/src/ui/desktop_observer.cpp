/*
 * Keeps observers in a shared list under increasing ids; add() hands each id to a Subscription,
 * whose cancel() takes that entry out again.
 */
#include "platform/ui/desktop_observer.h"

#include <algorithm>

namespace plat {

void DesktopObservers::List::remove(std::uint64_t id) {
    auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id; });
    if (found == entries.end()) return;
    // While a tell() walks the list, positions must stay where they are.
    if (telling > 0) found->observer = nullptr;
    else entries.erase(found);
}

// Drops its own observer first, then leaves the other without a list, so cancelling that one later
// cannot remove the entry taken over here.
DesktopObservers::Subscription& DesktopObservers::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        cancel();
        list_ = std::move(other.list_);
        id_ = other.id_;
        other.list_.reset();
    }
    return *this;
}

// The link to the list is weak: a second cancel, or one after the list has gone, does nothing.
void DesktopObservers::Subscription::cancel() {
    if (auto list = list_.lock()) list->remove(id_);
    list_.reset();
}

DesktopObservers::Subscription DesktopObservers::add(DesktopObserver& observer) {
    const std::uint64_t id = list_->nextId++;
    list_->entries.push_back({&observer, id});
    return Subscription(list_, id);
}

// Skips entries that remove() blanked during a tell(): three entries with one blanked count as 2.
std::size_t DesktopObservers::size() const {
    return static_cast<std::size_t>(
        std::count_if(list_->entries.begin(), list_->entries.end(), [](const Entry& e) { return e.observer != nullptr; }));
}

}  // namespace plat
