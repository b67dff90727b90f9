// Errors as values inside hostsim.
//
// hostsim is a program of its own and links nothing of the system it talks
// to, so it keeps this small result type instead of the platform's. A parser
// or loader that can fail returns Result<T>; main() turns the message into a
// line on stderr and an exit status. Nothing here throws across a unit.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace hostsim {

struct Error {
    std::string message;   // for people: what was wrong and where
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

private:
    std::variant<T, Error> state_;
};

}  // namespace hostsim
