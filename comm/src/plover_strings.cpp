/*
 * Supplies the module's message texts by number and fills in numbered inserts. Some texts carry
 * printf conversions that the caller must match in type and order, as the seconds count does with
 * an int; the null-pointer text uses %1 and %2, which FormatInserts replaces.
 */
#include "plover_strings.h"

namespace plover {

// The result points to a literal, so it is never freed or changed. An unknown id gives an empty
// string, not null.
const char* LoadPloverString(int id) {
    switch (id) {
    case kNoHostName:
        return "No host name or IP address has been specified.\n\nThis should be done in \"[Settings] Host Name\" "
               "section of PLOVER.INI.";
    case kSendingToHost: return "\n       Sending to host...";
    case kReadingFromHost: return "\n       Reading from host...";
    case kQueryingStatus: return "\n       Querying host status...";
    case kOpeningConnection: return "\n       Opening a connection to the host...";
    case kClosingConnection: return "\n       Closing connection to the host...";
    case kHostNotResponding:
        // The blank before the count is a no-break space (character 160).
        return "      Host is not responding after\xA0%d seconds.\n\n      Press 'Q' to end retries and continue in\n"
               "                off-line mode.";
    case kSendError: return "Transmission error occured while sending data to the host.";
    case kReadError: return "Transmission error occured while reading data from the host.";
    case kNullPointer: return "NULL pointer detected ('%1') in function %2().";
    case kReportThis: return " Please write down this message and send it, with the corresponding log, to Halvorn, Inc.";
    case kCouldNotConnect: return "Couldn't connect to host %s\n\nError code = %i (%s)";
    case kInvalidLength: return "Invalid buffer length detected in function %s.";
    case kEnterHostName: return "Please enter a host name or address.";
    default: return "";
    }
}

// One pass from left to right: "('%1') in %2()" with "buf" and "Send" gives "('buf') in Send()".
// Inserted text is not scanned again, and other percent signs, including a final one, are copied
// unchanged.
std::string FormatInserts(const std::string& text, const std::string& first, const std::string& second) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += text[i + 1] == '1' ? first : second;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace plover
