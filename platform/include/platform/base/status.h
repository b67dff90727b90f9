// Status codes of the automation layer.
//
// The numbers are those Windows programmers know from automation (HRESULTs),
// so a branch's IT staff can look them up; the names are ours. A status is
// what crosses a module's exported functions and every dispatch call: no
// exception ever does.
#pragma once

#include <cstdint>
#include <string_view>

namespace plat {

enum class Status : std::int32_t {
    Ok = 0,
    False = 1,                                            // "no" from a yes/no question (can-unload)
    NotImplemented = static_cast<std::int32_t>(0x80004001),
    NoInterface = static_cast<std::int32_t>(0x80004002),
    Failed = static_cast<std::int32_t>(0x80004005),
    OutOfMemory = static_cast<std::int32_t>(0x8007000E),
    InvalidArgument = static_cast<std::int32_t>(0x80070057),
    UnknownName = static_cast<std::int32_t>(0x80020006),
    MemberNotFound = static_cast<std::int32_t>(0x80020003),
    TypeMismatch = static_cast<std::int32_t>(0x80020005),
    Exception = static_cast<std::int32_t>(0x80020009),   // the member raised an error; see ErrorInfo
    Overflow = static_cast<std::int32_t>(0x8002000A),
    ParameterNotOptional = static_cast<std::int32_t>(0x8002000F),
    BadParameterCount = static_cast<std::int32_t>(0x8002000E),
    ClassNotRegistered = static_cast<std::int32_t>(0x80040154),
    ClassNotAvailable = static_cast<std::int32_t>(0x80040111),
    ModuleNotFound = static_cast<std::int32_t>(0x8007007E),
    ProcedureNotFound = static_cast<std::int32_t>(0x8007007F),
    InitFailed = static_cast<std::int32_t>(0x8007045A),   // the module's start-up refused to run
    NotActive = static_cast<std::int32_t>(0x800401E3),    // nothing registered in the running-object table
};

inline bool succeeded(Status s) { return static_cast<std::int32_t>(s) >= 0; }

// "DISP_E_TYPEMISMATCH"-style name, for traces and tools.
std::string_view statusName(Status s);
// A sentence for people: "Type mismatch."
std::string_view statusText(Status s);

}  // namespace plat
