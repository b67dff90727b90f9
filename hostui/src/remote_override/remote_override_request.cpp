/*
 * Drives one override request through two nested loops. The outer loop puts a whole request in the
 * mailbox and repeats after a failed write; the inner loop waits, looks for an answer and acts on
 * its code. A 'W' or an unknown code keeps waiting, 'C' sends another message, and 'A', 'D' and
 * 'V' end the run.
 */
#include "remote_override/remote_override_request.h"

#include <optional>
#include <utility>

namespace marten::remote {

RemoteOverrideRequest::RemoteOverrideRequest(OverrideMailbox& mailbox, OverrideTeller& teller, char level,
                                             std::string tellerId)
    : m_mailbox(mailbox), m_teller(teller), m_chLevel(level), m_strTellerID(std::move(tellerId)) {}

bool RemoteOverrideRequest::writeRequest() {
    // An answer or a message left from an earlier request would be taken
    // for this one's.
    m_mailbox.remove(MailboxFile::Answer);
    m_mailbox.remove(MailboxFile::Message);
    const RequestRecord record = BuildRequest(m_chLevel, m_strTellerID);
    const std::string message = m_teller.chatMessage();
    if (!m_mailbox.writeMessage(message)) return false;
    if (!m_mailbox.writeRequestAside(record)) return false;
    // The picture before the request is in place: once the supervisor sees
    // the request, the message and the picture are there.
    if (!m_mailbox.writePicture(m_teller.picture())) return false;
    return m_mailbox.placeRequest();
}

bool RemoteOverrideRequest::goOnAfterFailure() {
    // Both forms of the request are cleared before the teller is asked anything, so giving up
    // needs no further cleaning by run().
    m_mailbox.dropRequestAside();
    m_mailbox.remove(MailboxFile::Request);
    // With a limit of 3, the first two failures retry without a question and the third asks. The
    // count then starts at zero again, so a Yes allows three more failures before the next
    // question.
    if (++m_nFailures < kFailuresBeforeAsking) return true;
    m_nFailures = 0;
    return m_teller.keepTrying();
}

OverrideResult RemoteOverrideRequest::run() {
    AnswerBuffer answer{};
    for (;;) {
        if (!writeRequest()) {
            if (!goOnAfterFailure()) return {OverrideOutcome::GaveUp, {}};
            continue;
        }
        m_nFailures = 0;
        m_teller.showStatus(kWaitingStatus);
        bool takenShown = false;
        bool rewrite = false;
        while (!rewrite) {
            if (m_teller.wait()) {
                if (!m_bTaken) {
                    m_mailbox.remove(MailboxFile::Request);
                    return {OverrideOutcome::Cancelled, {}};
                }
                m_teller.tell(kCannotCancel);
            }
            const std::optional<std::size_t> read = m_mailbox.takeAnswer(answer);
            if (!read) {
                // The supervisor's station takes a request by removing it.
                if (!takenShown && !m_mailbox.requestPresent()) {
                    m_bTaken = true;
                    takenShown = true;
                    m_teller.showStatus(kTakenStatus);
                }
                continue;
            }
            // The buffer is reused from answer to answer, so only the *read bytes of this one are
            // parsed; a short answer would otherwise show the tail of a longer one before it.
            const Answer parsed = ParseAnswer(answer.data(), *read);
            switch (parsed.code) {
            case 'A':
                m_teller.tell(AnswerNote(parsed));
                return {OverrideOutcome::Granted, parsed.number};
            case 'D':
            case 'V':
                m_teller.tell(AnswerNote(parsed));
                return {OverrideOutcome::Refused, {}};
            case 'W':
                m_teller.tell(AnswerNote(parsed));
                break;
            case 'C':
                m_teller.tell(AnswerNote(parsed));
                // Only the message is written again here. If that fails and the request is not
                // given up, rewrite ends the inner loop and the outer one starts a whole new
                // attempt.
                if (!m_mailbox.writeMessage(m_teller.chatMessage())) {
                    if (!goOnAfterFailure()) return {OverrideOutcome::GaveUp, {}};
                    rewrite = true;
                }
                break;
            default:
                break;   // not an answer this side knows: consumed, nothing shown
            }
        }
    }
}

}  // namespace marten::remote
