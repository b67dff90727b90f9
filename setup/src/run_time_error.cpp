/*
 * Turns the error number of a failed step into a message box and the caller's next action. A
 * system error first becomes a number through RunTimeErrorOfErrno; ReportRunTimeError then has the
 * box built, shows it and translates the button pressed. The number's group decides the title, the
 * text and whether the user gets a choice. Nothing is kept between calls, so a caller that retries
 * and fails again simply reports again.
 */
#include "run_time_error.h"

#include "record_line.h"

#include "platform/ui/message_box.h"

#include <cerrno>
#include <string_view>

namespace setup {

namespace {

// Both ends count as inside the range.
bool in(int n, int low, int high) { return n >= low && n <= high; }

// The gaps matter: 7 has a box of its own, while 8, 12 and 50 fall through to the general box at
// the end of boxOf.
bool isProgramError(int n) {
    return in(n, 1, 6) || in(n, 9, 11) || in(n, 13, 49) || n == 59 || n == 90 || n == 94;
}

// Leaves out 57, 61, 67, 68, 71 and 72, which boxOf answers with disk or file handle texts
// instead.
bool isFileError(int n) {
    return in(n, 52, 56) || n == 58 || n == 60 || in(n, 62, 66) || n == 69 || n == 70 || in(n, 73, 76);
}

bool isDiskError(int n) { return n == 57 || n == 68 || n == 71 || n == 72; }

std::string programErrorText(int number, const std::string& title) {
    return "An unexpected error condition has occured.\r\rError Number: " + std::to_string(number) + ", " +
           StandardErrorText(number) + "\r\rPlease write down the error number and message \rthen call your " +
           title + " representative to\rreport the error to our support personnel.";
}

}  // namespace

std::string StandardErrorText(int number) {
    struct Text {
        int number;
        std::string_view text;
    };
    // Our own short descriptions, one per number the reporter can meet.
    static constexpr Text kTexts[] = {
        {3, "Return without a call"},        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},                     {7, "Out of memory"},
        {9, "Subscript out of range"},       {10, "The array is fixed or locked"},
        {11, "Division by zero"},            {13, "Type mismatch"},
        {14, "Out of string space"},         {16, "Expression too complex"},
        {17, "Cannot perform the requested operation"}, {18, "User interrupt"},
        {20, "Resume without an error"},     {28, "Out of stack space"},
        {35, "Procedure not defined"},       {47, "Too many library clients"},
        {48, "Error loading a library"},     {49, "Bad library calling convention"},
        {51, "Internal error"},              {52, "Bad file name or number"},
        {53, "File not found"},              {54, "Bad file mode"},
        {55, "File already open"},           {56, "Device error"},
        {57, "Device input/output error"},   {58, "File already exists"},
        {59, "Bad record length"},           {60, "Bad record"},
        {61, "Disk full"},                   {62, "Input past end of file"},
        {63, "Bad record number"},           {64, "Bad file name"},
        {65, "File name in use"},            {66, "Device full"},
        {67, "Too many files"},              {68, "Device unavailable"},
        {69, "Device busy"},                 {70, "Permission denied"},
        {71, "Disk not ready"},              {72, "Disk media error"},
        {73, "Feature not available"},       {74, "Cannot rename to a different drive"},
        {75, "Path or file access error"},   {76, "Path not found"},
        {90, "Array access error"},          {94, "Invalid use of an empty value"},
        {3356, "The program is already running"},
    };
    // An entry in the table wins; only numbers without one reach the ranges below, whose texts
    // carry the number because the whole range shares one description.
    for (const Text& t : kTexts)
        if (t.number == number) return std::string(t.text);
    if (in(number, 281, 297)) return "Dynamic data exchange failed (error " + std::to_string(number) + ")";
    if (in(number, 340, 344)) return "Control array element error (error " + std::to_string(number) + ")";
    return "Application-defined or object-defined error";
}

namespace {

// The box of the number alone, as the reporter has always shown it.
RunTimeErrorBox boxOf(int number, const std::string& title) {
    // No number satisfies two of these tests, so their order does not affect the result. A number
    // added to one group must stay out of the others, or the earlier test takes it.
    if (isProgramError(number)) return {false, "Program Error!", programErrorText(number, title)};
    if (number == 7)
        return {false, "Out Of Memory Error!",
                "Not enough memory to complete the operation!\rSave your work! Then close any open programs and try "
                "again."};
    if (number == 51) return {false, "Internal System Error!", "Report error to System Administrator."};
    if (isFileError(number))
        return {true, "System File Error Number " + std::to_string(number) + "!", StandardErrorText(number)};
    if (isDiskError(number))
        return {true, "Systems Disk Error!", "Disk Not Ready or Unavailable!\r\rCheck the disk before continuing."};
    if (number == 61) return {true, "System Disk Error!", "Disk Is Full!\r\rChange disks or delete \runwanted files!"};
    if (number == 67)
        return {false, "File Handles Error!",
                "Not enough file handles to complete the operation! \rIncrease the FILES = number in your CONFIG.SYS "
                "file."};
    if (in(number, 281, 297)) return {false, "System DDE Error!", StandardErrorText(number)};
    if (in(number, 340, 344)) return {false, "Control Array Error!", StandardErrorText(number)};
    if (number == 3356) return {false, title, StandardErrorText(number)};
    // Any number left over, such as 12, gets the same text as a program error, with the general
    // description after its number.
    return {false, "General Error Condition!", programErrorText(number, title)};
}

}  // namespace

RunTimeErrorBox RunTimeErrorBoxFor(int number, const std::string& title, const std::string& path) {
    RunTimeErrorBox box = boxOf(number, title);
    // Number 53 with the path /a/b gives "File not found", a carriage return, then /a/b. Without a
    // path the text ends as boxOf left it.
    if (!path.empty()) box.strText += "\r" + RecordText(path);
    return box;
}

ErrorAction ReportRunTimeError(int number, const std::string& title, const std::string& path) {
    const RunTimeErrorBox box = RunTimeErrorBoxFor(number, title, path);
    if (!box.bAsk) {
        plat::messageBox({box.strText, box.strTitle, plat::MessageIcon::Information, plat::MessageButtons::Ok});
        return ErrorAction::Abort;
    }
    // Every result other than Retry and Ignore counts as Abort, so an unexpected answer stops the
    // copy rather than letting it go on.
    switch (plat::messageBox(
        {box.strText, box.strTitle, plat::MessageIcon::Stop, plat::MessageButtons::AbortRetryIgnore})) {
    case plat::MessageResult::Retry: return ErrorAction::Retry;
    case plat::MessageResult::Ignore: return ErrorAction::Ignore;
    default: return ErrorAction::Abort;
    }
}

// The numbers chosen here also settle whether the user can retry: only 67 and 7 lead to a box with
// OK alone, and all the others offer Abort, Retry and Ignore.
int RunTimeErrorOfErrno(int err, bool pathMissing) {
    switch (err) {
    // Only ENOENT looks at pathMissing, since the system gives the same error for a missing file
    // and a missing directory; the caller has to find out which it was.
    case ENOENT: return pathMissing ? 76 : 53;
    case ENOTDIR: return 76;
    case EACCES:
    case EPERM:
    case EROFS: return 70;
    case ENOSPC:
    // An exhausted quota is reported as a full disk, as deleting files can cure both before a
    // retry.
    case EDQUOT: return 61;
    case EIO: return 57;
    case EMFILE:
    case ENFILE: return 67;
    case ENOMEM: return 7;
    case EEXIST: return 58;
    case EXDEV: return 74;
    case ENODEV:
    case ENXIO: return 68;
    case EBUSY:
    case ETXTBSY: return 69;
    case ENAMETOOLONG: return 64;
    case EFBIG: return 66;
    // 75 belongs to the file errors, so even an unforeseen system error names a path or file
    // access error and can be retried.
    default: return 75;
    }
}

}  // namespace setup
