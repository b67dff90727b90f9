/*
 * Carries one connection from its opening bytes through the login to request lines and their
 * replies. Input passes the Telnet filter when there is one, then goes to the login dialogue while
 * login_ is engaged and to request() afterwards; both phases cut their lines with the same lines_.
 * Output is appended to one SessionOutput per call, and once closed_ is set no further input is
 * handled.
 */
#include "session.h"

#include "telnet_codes.h"

#include <utility>

namespace hostsim {

// The rules are kept by reference, so the RuleSet must outlive the session.
Session::Session(const SessionConfig& config, const RuleSet& rules, Responder responder)
    : config_(config), rules_(rules), responder_(std::move(responder)), lines_(config.lineLimit) {
    if (config_.telnet) telnet_.emplace();
    // A login exists only with Telnet; loginByte() relies on this when it uses telnet_ unchecked.
    if (config_.telnet && config_.login) login_.emplace(config_.credentials, rules_.banner);
}

SessionOutput Session::start() {
    SessionOutput out;
    if (telnet_) out.immediate = telnet_->opening();
    if (login_) write(login_->start(), out);
    else ready(out);
    return out;
}

SessionOutput Session::receive(std::string_view bytes) {
    SessionOutput out;
    if (!telnet_) {
        data(bytes, out);
        return out;
    }
    TelnetEvents events = telnet_->receive(bytes);
    out.immediate = std::move(events.answer);
    out.notes = std::move(events.notes);
    data(events.data, out);
    return out;
}

SessionOutput Session::endOfInput() {
    SessionOutput out;
    // A line left unfinished during the login is dropped: it is no request.
    if (!closed_ && !login_ && lines_.pending() > 0) request(lines_.takePending(), out);
    return out;
}

void Session::data(std::string_view bytes, SessionOutput& out) {
    // During the login, byte by byte: what follows the user name in the same
    // segment may be the password, which must not be echoed.
    std::size_t i = 0;
    for (; login_ && i < bytes.size() && !closed_; ++i) loginByte(bytes[i], out);
    if (closed_) return;
    // Here i is the first byte after the login, so requests sent in the same segment are kept.
    for (const Line& line : lines_.feed(bytes.substr(i))) {
        if (closed_) break;
        request(line, out);
    }
}

void Session::loginByte(char byte, SessionOutput& out) {
    // Asked before login_->line() below, which can change the answer: the Enter that ends the user
    // name must still be echoed.
    bool secret = login_->passwordNext();
    std::vector<Line> done = lines_.feed(std::string_view(&byte, 1));
    // Telnet sends Enter as CR NUL or CR LF; the CR alone is echoed as a full line end.
    if (telnet_->echoing() && !secret && byte != '\0' && byte != '\n')
        write(byte == '\r' ? std::string_view("\r\n") : std::string_view(&byte, 1), out);
    for (const Line& line : done) {
        LoginStep step = login_->line(line.text);
        if (!step.output.empty()) write(step.output, out);
        if (!step.note.empty()) out.notes.push_back(step.note);
        if (step.giveUp) {
            out.steps.push_back(Step::close());
            closed_ = true;
            return;
        }
        if (step.loggedIn) {
            login_.reset();
            ready(out);
            return;
        }
    }
}

void Session::ready(SessionOutput& out) {
    if (rules_.greeting.empty()) return;
    // Only the greeting is encoded: doubling the 255 in the trailer would turn its IAC GA into
    // data.
    out.steps.push_back(Step::write((telnet_ ? TelnetServer::EncodeData(rules_.greeting) : rules_.greeting) + trailer()));
}

void Session::request(const Line& line, SessionOutput& out) {
    if (line.length == 0) return;   // an Enter on its own, or the LF a pty adds after CR
    if (line.length > line.text.size())
        out.notes.push_back("request line of " + std::to_string(line.length) + " bytes cut to " +
                            std::to_string(line.text.size()));
    out.requests.push_back(line.text);
    Answer answer = responder_.answer(line.text, trailer(), telnet_.has_value());
    out.notes.push_back(std::move(answer.note));
    for (Step& step : answer.steps) {
        closed_ = closed_ || step.kind == Step::Kind::Close;
        out.steps.push_back(std::move(step));
    }
}

void Session::write(std::string_view text, SessionOutput& out) {
    out.steps.push_back(Step::write(telnet_ ? TelnetServer::EncodeData(text) : std::string(text)));
}

std::string Session::trailer() const {
    if (!telnet_) return "\n";   // through a pty "\r\n" would reach the client as CR NUL CR LF
    std::string t = "\r\n";
    if (!telnet_->goAheadSuppressed()) t += {static_cast<char>(telnet::kIAC), static_cast<char>(telnet::kGA)};
    return t;
}

}  // namespace hostsim
