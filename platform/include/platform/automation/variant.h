// The automation variant: one value of any type an automation member takes or
// returns.
//
// It holds empty, short, long, BOOL, currency, date, string, double or a
// dispatch object; the by-reference forms of short, long and string (the
// member writes through them); and a raw address, for the few members that
// take the address of a caller's buffer or routine. A by-reference variant
// does not own what it points at: the caller keeps it alive for the call.
//
// changeType() converts the way automation converts: a long to a short (with
// an overflow check), a string of digits to a number, a number to a string,
// anything non-zero to TRUE, and so on. It never throws.
#pragma once

#include "platform/automation/auto_string.h"
#include "platform/base/currency.h"
#include "platform/base/date.h"
#include "platform/automation/dispatch_ptr.h"
#include "platform/base/status.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

namespace plat {

// A BOOL as automation passes it: TRUE is -1, FALSE 0. A member receives the
// raw value, so code that needs 0 or 1 normalises it itself.
struct Bool {
    std::int32_t value = 0;
    static constexpr std::int32_t kTrue = -1;

    static constexpr Bool of(bool b) { return Bool{b ? kTrue : 0}; }
    constexpr explicit operator bool() const { return value != 0; }
    bool operator==(const Bool&) const = default;
};

// The address of something the caller owns (a buffer, a routine).
struct Address {
    void* pointer = nullptr;
    bool operator==(const Address&) const = default;
};

enum class VarType : std::uint16_t {
    Empty = 0,
    Short = 2,
    Long = 3,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Dispatch = 9,
    Bool = 11,
    Any = 12,               // a parameter or result that is itself a VARIANT
    Address = 0x0100,       // a raw address (our own tag)
    ShortRef = 0x4002,
    LongRef = 0x4003,
    StringRef = 0x4008,
    Void = 0xFFFF,          // "no result", in member descriptions only
};

// "short", "long", "BOOL", "CY", "DATE", "BSTR", "short*", ... for descriptions.
std::string_view varTypeName(VarType type);

class Variant {
public:
    Variant() = default;
    Variant(std::int16_t v) : value_(v) {}
    Variant(std::int32_t v) : value_(v) {}
    Variant(double v) : value_(v) {}
    Variant(Bool v) : value_(v) {}
    Variant(Currency v) : value_(v) {}
    Variant(Date v) : value_(v) {}
    Variant(AutoString v) : value_(std::move(v)) {}
    Variant(DispatchPtr v) : value_(std::move(v)) {}
    Variant(Address v) : value_(v) {}
    Variant(std::int16_t* ref) : value_(ref) {}
    Variant(std::int32_t* ref) : value_(ref) {}
    Variant(AutoString* ref) : value_(ref) {}

    static Variant fromAnsi(std::string_view text) { return Variant(AutoString::fromAnsi(text)); }
    static Variant fromUtf8(std::string_view text) { return Variant(AutoString::fromUtf8(text)); }

    VarType type() const;
    bool isEmpty() const { return value_.index() == 0; }

    // The value when the variant holds exactly that type; nullptr otherwise.
    template <class T>
    const T* get() const { return std::get_if<T>(&value_); }
    template <class T>
    T* get() { return std::get_if<T>(&value_); }

    // A by-reference variant read as the value it points at; others unchanged.
    Variant dereferenced() const;

    // Converts to `target` (a by-value type, or Any which copies). Ok, or
    // TypeMismatch / Overflow with `out` untouched.
    Status changeType(VarType target, Variant& out) const;

    bool operator==(const Variant&) const = default;

    // "short 5", "BSTR \"text\"", "CY -1.5000": for traces and test failures.
    std::string describe() const;

private:
    std::variant<std::monostate, std::int16_t, std::int32_t, double, Bool, Currency, Date,
                 AutoString, DispatchPtr, Address, std::int16_t*, std::int32_t*, AutoString*>
        value_;
};

std::ostream& operator<<(std::ostream& out, const Variant& value);

}  // namespace plat
