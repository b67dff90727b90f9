/*
 * Gives status codes a symbolic name and an English sentence for messages. Both lookups go through
 * rowOf over one constant table, so a code's name and text stay side by side. A code without a row
 * gets a fallback wording instead of an error. The returned views point at string literals and
 * stay valid for the whole run.
 */
#include "platform/base/status.h"

#include <array>

namespace plat {

namespace {

struct StatusRow {
    Status status;
    std::string_view name;
    std::string_view text;
};

// The array size is deduced, so adding a row needs no other change. Nothing ties the table to the
// enum: a Status value without a row still compiles and is reported as unknown.
constexpr std::array kStatusRows{
    StatusRow{Status::Ok, "S_OK", "The operation succeeded."},
    StatusRow{Status::False, "S_FALSE", "The answer is no."},
    StatusRow{Status::NotImplemented, "E_NOTIMPL", "Not implemented."},
    StatusRow{Status::NoInterface, "E_NOINTERFACE", "No such interface supported."},
    StatusRow{Status::Failed, "E_FAIL", "Unspecified error."},
    StatusRow{Status::OutOfMemory, "E_OUTOFMEMORY", "Not enough memory."},
    StatusRow{Status::InvalidArgument, "E_INVALIDARG", "One or more arguments are invalid."},
    StatusRow{Status::UnknownName, "DISP_E_UNKNOWNNAME", "Unknown name."},
    StatusRow{Status::MemberNotFound, "DISP_E_MEMBERNOTFOUND", "Member not found."},
    StatusRow{Status::TypeMismatch, "DISP_E_TYPEMISMATCH", "Type mismatch."},
    StatusRow{Status::Exception, "DISP_E_EXCEPTION", "Exception occurred."},
    StatusRow{Status::Overflow, "DISP_E_OVERFLOW", "Out of present range."},
    StatusRow{Status::ParameterNotOptional, "DISP_E_PARAMNOTOPTIONAL", "Parameter not optional."},
    StatusRow{Status::BadParameterCount, "DISP_E_BADPARAMCOUNT", "Invalid number of parameters."},
    StatusRow{Status::ClassNotRegistered, "REGDB_E_CLASSNOTREG", "Class not registered."},
    StatusRow{Status::ClassNotAvailable, "CLASS_E_CLASSNOTAVAILABLE", "The module does not serve this class."},
    StatusRow{Status::ModuleNotFound, "ERROR_MOD_NOT_FOUND", "The module could not be found."},
    StatusRow{Status::ProcedureNotFound, "ERROR_PROC_NOT_FOUND", "The module lacks an entry point."},
    StatusRow{Status::InitFailed, "ERROR_DLL_INIT_FAILED", "The module's start-up failed."},
    StatusRow{Status::NotActive, "MK_E_UNAVAILABLE", "No running object of this class."},
};

// Searches by value, so row order carries no meaning and the enum values need not be contiguous.
// Null means no row, which both callers turn into their fallback.
const StatusRow* rowOf(Status s) {
    for (const auto& row : kStatusRows)
        if (row.status == s) return &row;
    return nullptr;
}

}  // namespace

std::string_view statusName(Status s) {
    const StatusRow* row = rowOf(s);
    return row ? row->name : "unknown status";
}

std::string_view statusText(Status s) {
    const StatusRow* row = rowOf(s);
    return row ? row->text : "Unknown status.";
}

}  // namespace plat
