// An owning reference to a dispatch object: add-ref on copy, release on
// destruction, like the class library's automatic-release driver.
#pragma once

#include <utility>

namespace plat {

class Dispatch;

class DispatchPtr {
public:
    DispatchPtr() = default;
    // Takes a new reference (add-ref). Use adopt() for one already counted.
    explicit DispatchPtr(Dispatch* object);
    static DispatchPtr adopt(Dispatch* object);
    DispatchPtr(const DispatchPtr& other);
    DispatchPtr(DispatchPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    DispatchPtr& operator=(DispatchPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~DispatchPtr();

    Dispatch* get() const { return object_; }
    Dispatch* operator->() const { return object_; }
    Dispatch& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void reset() { DispatchPtr().swap(*this); }
    void swap(DispatchPtr& other) noexcept { std::swap(object_, other.object_); }
    Dispatch* detach() { return std::exchange(object_, nullptr); }

    bool operator==(const DispatchPtr& other) const { return object_ == other.object_; }

private:
    Dispatch* object_ = nullptr;
};

}  // namespace plat
