// One remote supervisor override request, from the teller's message to the
// supervisor's answer: it writes the message, the picture and the request to
// the mailbox, then looks for an answer every half second until a supervisor
// grants or refuses the override or the teller cancels.
//
// It runs inside the override dialog's key handling as a modal loop of its
// own, over an OverrideMailbox and an OverrideTeller, so that tests drive it
// one wait at a time. Rules: run() once per object; it holds nothing that
// grows with the length of the wait.
#pragma once

#include "remote_override/override_mailbox.h"
#include "remote_override/override_teller.h"

#include <string>

namespace marten::remote {

inline constexpr const char* kWaitingStatus =
    "\n\n Waiting for Override from a Supervisor.\n\n Press the ESC key or the Cancel Button to Cancel the request";
inline constexpr const char* kTakenStatus =
    "\n\nWaiting for Override from a Supervisor.\n\nA Supervisor is now working on your request";
inline constexpr const char* kCannotCancel = "Cannot cancel at this time. A supervisor is handling your request";
inline constexpr const char* kKeepTrying = "The supervisor's mailbox cannot be written.\n\nKeep trying?";
// Failed attempts in a row before the teller is asked whether to go on.
inline constexpr int kFailuresBeforeAsking = 3;

enum class OverrideOutcome {
    Granted,     // the number is the supervisor's
    Refused,     // 'D' or 'V'
    Cancelled,   // the teller cancelled before a supervisor took it
    GaveUp,      // the mailbox could not be written and the teller stopped
};

struct OverrideResult {
    OverrideOutcome outcome;
    std::string number;   // with Granted: the answer's bytes 1-4
};

class RemoteOverrideRequest {
public:
    RemoteOverrideRequest(OverrideMailbox& mailbox, OverrideTeller& teller, char level, std::string tellerId);

    OverrideResult run();

private:
    // Steps of one attempt: stale files out, the message, the request aside,
    // the picture, the request in place. False when the mailbox failed.
    bool writeRequest();
    // After a failed write: false when the teller chose to stop.
    bool goOnAfterFailure();

    OverrideMailbox& m_mailbox;
    OverrideTeller& m_teller;
    char m_chLevel;
    std::string m_strTellerID;
    int m_nFailures = 0;
    bool m_bTaken = false;
};

}  // namespace marten::remote
