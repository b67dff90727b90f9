// One transport operation and what it works with, as the wait screen runs
// it: the automation member fills in what its operation needs and hands the
// whole to CHostWaitDlg::Run.
#pragma once

#include <cstdint>
#include <string_view>

namespace plover {

struct CommOperation {
    enum Kind : std::int32_t { kOpen = 0, kClose = 1, kRead = 2, kSend = 3, kStatus = 4, kNone = 5 };

    std::int32_t nOperation = kNone;
    char* pBuffer = nullptr;          // the message to send, or the buffer a read fills
    std::int16_t nLength = 0;         // the message's length, or the buffer's room
    std::int16_t nArg3 = 0;           // handed to send and read unchanged
    std::int16_t nArg4 = 0;
    std::int16_t* pNotify = nullptr;  // the caller's notify value
    std::string_view strMarker{};     // a read's end-of-message markers
    bool bReadFlag = true;
    const char* pszUserID = "";       // for open; borrowed for the call, never kept
    const char* pszPassword = "";
};

}  // namespace plover
