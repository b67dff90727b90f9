// Errors as values for the platform layer.
//
// Every platform call that can fail for a reason the caller should hear about
// returns Result<T>: either a value or an Error with a number and a readable
// message. The system's own code turns these into its status codes, message
// boxes and trace lines at its edges; exceptions never cross a module's
// exported functions.
#pragma once

#include "platform/base/status.h"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace plat {

// What an error's number counts in. The same number means different things
// in each: 2 is ENOENT as an errno and nothing as a Windows Sockets number.
enum class ErrorDomain : std::uint8_t {
    None,         // no number: the message says it all (bad input, a bad file)
    Errno,        // the system's errno
    Sockets,      // a Windows Sockets number (platform/loop/socket_errors.h)
    Automation,   // an automation status (platform/base/status.h), as its 32-bit value
    Database,     // a plat::DatabaseErrc (platform/data/database.h)
};

struct Error {
    ErrorDomain domain = ErrorDomain::None;
    int code = 0;
    std::string message;   // for people: says what failed and on what

    static Error plain(std::string message) { return {ErrorDomain::None, 0, std::move(message)}; }
    static Error ofErrno(int err, std::string message) { return {ErrorDomain::Errno, err, std::move(message)}; }
    static Error ofSockets(int wsaCode, std::string message) {
        return {ErrorDomain::Sockets, wsaCode, std::move(message)};
    }
    static Error ofStatus(Status status, std::string message) {
        return {ErrorDomain::Automation, static_cast<std::int32_t>(status), std::move(message)};
    }

    bool is(ErrorDomain d, int c) const { return domain == d && code == c; }
    bool is(Status status) const { return is(ErrorDomain::Automation, static_cast<std::int32_t>(status)); }

    // The same error, said as part of something larger: "context: message".
    Error within(const std::string& context) const { return {domain, code, context + ": " + message}; }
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

// In a function that answers a Result: a failed step's error is the answer,
// and the function goes no further.
//     PLAT_TRY(socket.create());
#define PLAT_TRY(expr)                                                 \
    do {                                                               \
        if (auto&& plat_try_result_ = (expr); !plat_try_result_)       \
            return plat_try_result_.error();                           \
    } while (false)
