// One connection to the simulated host, from the first byte to the last:
// the Telnet server side, the login, then request lines and their replies.
//
// Bytes in, steps out. receive() takes what arrived and returns the Telnet
// answers to send at once, the application's output as steps (writes, the
// pauses and closes of the faults) in the order they must happen, the
// request lines for the request log and notes for the diagnostic log. The
// event loop carries them out; nothing here touches a file descriptor.
//
// Rules for callers: call start() once before receive(); send `immediate`
// bytes before queueing the steps of the same output. Over --stdio there is
// no Telnet and no login: the telnetd and login(1) in front did those.
#pragma once

#include "fault_plan.h"
#include "line_splitter.h"
#include "login_dialog.h"
#include "responder.h"
#include "telnet_server.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

struct SessionConfig {
    bool telnet = true;                     // false: plain bytes on standard input and output
    bool login = true;                      // show the login dialogue (Telnet only)
    std::optional<Credentials> credentials; // none: any user name, no password
    std::size_t lineLimit = 8192;           // longer request lines are cut (and said so)
};

struct SessionOutput {
    std::string immediate;              // Telnet answers
    std::vector<Step> steps;            // the application's output, in order
    std::vector<std::string> requests;  // one line each for the request log
    std::vector<std::string> notes;     // for the diagnostic log; never the password
};

class Session {
public:
    Session(const SessionConfig& config, const RuleSet& rules, Responder responder);

    SessionOutput start();
    SessionOutput receive(std::string_view bytes);
    // The peer will send nothing more: an unfinished last line still counts.
    SessionOutput endOfInput();

private:
    void data(std::string_view bytes, SessionOutput& out);
    void loginByte(char byte, SessionOutput& out);
    void request(const Line& line, SessionOutput& out);
    void ready(SessionOutput& out);
    void write(std::string_view text, SessionOutput& out);
    std::string trailer() const;

    SessionConfig config_;
    const RuleSet& rules_;
    Responder responder_;
    std::optional<TelnetServer> telnet_;
    std::optional<LoginDialog> login_;    // engaged while the login runs
    LineSplitter lines_;
    bool closed_ = false;                 // a close step was queued: the rest is ignored
};

}  // namespace hostsim
