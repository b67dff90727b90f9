// Plover's string table: the texts its messages and its wait screen show.
#pragma once

#include <string>

namespace plover {

enum PloverString : int {
    kNoHostName = 29,
    kSendingToHost = 32,
    kReadingFromHost = 33,
    kQueryingStatus = 34,
    kOpeningConnection = 35,
    kClosingConnection = 36,
    kHostNotResponding = 37,
    kSendError = 38,
    kReadError = 39,
    kNullPointer = 46,
    kReportThis = 47,
    kCouldNotConnect = 50,
    kInvalidLength = 52,
    kEnterHostName = 53,
};

// The text of a string resource; empty when there is none.
const char* LoadPloverString(int id);

// A message with %1, %2 ... inserts filled in order.
std::string FormatInserts(const std::string& text, const std::string& first, const std::string& second);

}  // namespace plover
