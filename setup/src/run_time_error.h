// Setup's run-time error reporter: one message box chosen by the run-time
// error number of a failed step, and what the copy is to do next.
//
// The numbers are the classic run-time error numbers (53 file not found, 61
// disk full, 70 permission denied, ...) that Setup's procedures use
// throughout; RunTimeErrorOfErrno gives the number of a system error. A box
// of the "ask" kind (Abort, Retry, Ignore; the stop icon) answers the button
// pressed; one of the "tell" kind (OK; the information icon) always answers
// abort. Line breaks in the texts are single carriage returns, as the
// technicians' help desk knows them.
#pragma once

#include <cstdint>
#include <string>

namespace setup {

// What the failing step's caller does next.
enum class ErrorAction : std::int16_t { Abort = 3, Retry = 4, Ignore = 5 };

struct RunTimeErrorBox {
    bool bAsk = false;   // Abort, Retry and Ignore; else OK
    std::string strTitle;
    std::string strText;
};

// The short description of a run-time error number ("File not found" for
// 53); a general one for a number without its own.
std::string StandardErrorText(int number);

// The box for an error number, with the application title the texts name.
// A path (the file or directory the failed step was about) is a line of its
// own under the text, escaped as Setup's record escapes names, so that a
// name's control characters neither break the box's lines nor act; the
// number's own text stays as it was above it.
RunTimeErrorBox RunTimeErrorBoxFor(int number, const std::string& applicationTitle, const std::string& path = {});

// Shows the box and answers: the button pressed for an ask box, Abort for a
// tell box.
ErrorAction ReportRunTimeError(int number, const std::string& applicationTitle, const std::string& path = {});

// The run-time error number of a system error (errno) met on a path: a
// missing file is 53, a missing directory on the way to it 76 (pathMissing),
// and so on; an errno without a run-time counterpart is 75, a path or file
// access error.
int RunTimeErrorOfErrno(int err, bool pathMissing = false);

}  // namespace setup
