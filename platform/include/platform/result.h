// Errors as values for the platform layer.
//
// Every platform call that can fail for a reason the caller should hear about
// returns Result<T>: either a value or an Error with a number and a readable
// message. The system's own code turns these into its status codes, message
// boxes and trace lines at its edges; exceptions never cross a module's
// exported functions.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace plat {

struct Error {
    int code = 0;          // errno, a Windows Sockets number or an automation status
    std::string message;   // for people: says what failed and on what
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const Error& error() const { return std::get<1>(state_); }

    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

private:
    std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), ok_(false) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const Error& error() const { return error_; }

private:
    Error error_;
    bool ok_ = true;
};

inline Result<void> success() { return {}; }

}  // namespace plat
