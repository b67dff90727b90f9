// The supervisor's side of a remote override: watches the mailbox, shows
// each request as it comes (the teller, the level, the message and the
// screen picture as a PNG), takes it and answers it from an AnswerSource.
//
// One request is handled at a time, oldest first, from any station. A
// request is taken (its file removed) before the first answer is written,
// and an answer the teller has not yet read is never written over: the next
// one waits until the teller has removed it. Every file is outside input; a
// bad one is reported once on the output and the session goes on.
#pragma once

#include "answer_source.h"
#include "mailbox_files.h"
#include "mailbox_watch.h"

#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace supervisor {

// How the program ends; the numbers are its exit statuses.
enum class SessionEnd {
    Done = 0,          // --once and a request settled, or no answers left
    Failed = 1,        // the mailbox cannot be read, or an answer cannot be written
    TimedOut = 3,      // nothing came from the tellers for --timeout
};

struct SessionSettings {
    std::string mailbox;
    std::string pictures;            // where the PNG pictures go
    bool once = false;
    std::optional<int> timeoutMs;    // none: wait for ever
};

class SupervisorSession {
public:
    SupervisorSession(SessionSettings settings, AnswerSource& answers, MailboxWatch& watch, std::ostream& out)
        : settings_(std::move(settings)), answers_(answers), watch_(watch), out_(out) {}
    SessionEnd run();

private:
    enum class Handled { Settled, Left, Finished, Failed, TimedOut };
    Handled handle(const std::string& station);
    void showMessage(const std::string& station, const char* heading);
    void showPicture(const std::string& station);
    MailboxWatch::Deadline deadline() const;
    std::string timeoutText() const;

    SessionSettings settings_;
    AnswerSource& answers_;
    MailboxWatch& watch_;
    std::ostream& out_;
    // Requests already shown and left in place (bad ones, or none of the
    // script's answers is for their station): shown again only when the
    // teller puts a new request file there.
    std::map<std::string, FileStamp> left_;
};

}  // namespace supervisor
