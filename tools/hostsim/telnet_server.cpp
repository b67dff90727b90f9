#include "telnet_server.h"

#include "telnet_codes.h"

#include <algorithm>

namespace hostsim {
namespace {

using namespace telnet;

// What this side agrees to, option by option. An option not in the table is
// refused both ways, which is what RFC 854 asks of an option one does not know.
struct OptionPolicy {
    unsigned char option;
    bool offer;         // WILL on connect
    bool request;       // DO on connect
    bool performs;      // answer the client's DO with WILL
    bool accepts;       // answer the client's WILL with DO
};

constexpr OptionPolicy kPolicy[] = {
    {kBinary, false, false, true, true},
    {kEcho, true, false, true, false},   // we echo; the client must not
    {kSuppressGoAhead, true, false, true, true},
    {kTerminalType, false, true, false, true},
    {kTerminalSpeed, false, true, false, true},
    {kXDisplayLocation, false, true, false, true},
    {kNewEnviron, false, true, false, true},
    {kNaws, false, true, false, true},
};

const OptionPolicy* PolicyFor(unsigned char option) {
    for (const OptionPolicy& p : kPolicy)
        if (p.option == option) return &p;
    return nullptr;
}

// The order of a telnetd's opening: the terminal questions first, then the
// character-at-a-time pair, then the window size.
constexpr struct {
    unsigned char verb, option;
} kOpening[] = {
    {kDO, kTerminalType}, {kDO, kTerminalSpeed},   {kDO, kXDisplayLocation}, {kDO, kNewEnviron},
    {kWILL, kEcho},       {kWILL, kSuppressGoAhead}, {kDO, kNaws},
};

constexpr std::size_t kMaxSubnegotiation = 512;

void Send(std::string& out, unsigned char verb, unsigned char option) {
    out += static_cast<char>(kIAC);
    out += static_cast<char>(verb);
    out += static_cast<char>(option);
}

}  // namespace

TelnetServer::TelnetServer() {
    us_.fill(Q::No);
    him_.fill(Q::No);
}

std::string TelnetServer::opening() {
    std::string out;
    for (auto [verb, option] : kOpening) {
        Send(out, verb, option);
        (verb == kWILL ? us_ : him_)[option] = Q::WantYes;
    }
    return out;
}

bool TelnetServer::echoing() const { return us_[kEcho] == Q::Yes; }
bool TelnetServer::goAheadSuppressed() const { return us_[kSuppressGoAhead] == Q::Yes; }

std::string TelnetServer::EncodeData(std::string_view data) {
    std::string out;
    out.reserve(data.size() + 8);
    for (char c : data) {
        out += c;
        if (static_cast<unsigned char>(c) == kIAC) out += c;
    }
    return out;
}

TelnetEvents TelnetServer::receive(std::string_view bytes) {
    TelnetEvents out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char ch = bytes[i];
        auto c = static_cast<unsigned char>(ch);
        switch (state_) {
        case State::Data:
            if (c == kIAC) state_ = State::Iac;
            else out.data += ch;
            break;
        case State::Iac:
            state_ = State::Data;
            if (c == kIAC) {
                out.data += ch;
            } else if (c >= kWILL) {
                verb_ = c;
                state_ = State::Verb;
            } else if (c == kSB) {
                sub_.clear();
                state_ = State::Sub;
            } else {
                onCommand(c, out);
            }
            break;
        case State::Verb:
            state_ = State::Data;
            onOption(verb_, c, out);
            break;
        case State::Sub:
            if (c == kIAC) state_ = State::SubIac;
            else if (sub_.size() < kMaxSubnegotiation) sub_ += ch;
            break;
        case State::SubIac:
            if (c == kIAC) {
                if (sub_.size() < kMaxSubnegotiation) sub_ += ch;
                state_ = State::Sub;
            } else if (c == kSE) {
                state_ = State::Data;
                onSubnegotiation(out);
            } else {
                // A command inside a subnegotiation ends it (RFC 855 leaves
                // this open; ending it keeps the data stream going). The byte
                // is then read again as the command after IAC.
                out.notes.push_back("client's subnegotiation was cut by IAC " + CommandName(c));
                onSubnegotiation(out);
                state_ = State::Iac;
                --i;
            }
            break;
        }
    }
    return out;
}

void TelnetServer::onCommand(unsigned char command, TelnetEvents& out) {
    switch (command) {
    case kNOP:
    case kGA:
        break;   // a client sends GA after every line unless go-ahead is suppressed
    case kAYT:
        out.answer += "\r\n[Yes]\r\n";
        out.notes.push_back("client sent AYT; answered");
        break;
    default:
        out.notes.push_back("client sent IAC " + CommandName(command) + "; ignored");
        break;
    }
}

void TelnetServer::onOption(unsigned char verb, unsigned char option, TelnetEvents& out) {
    const OptionPolicy* policy = PolicyFor(option);
    bool ours = verb == kDO || verb == kDONT;   // DO/DONT speak of what this side performs
    bool enable = verb == kDO || verb == kWILL;
    Q& q = (ours ? us_ : him_)[option];
    unsigned char yes = ours ? kWILL : kDO;
    unsigned char no = ours ? kWONT : kDONT;
    Q before = q;
    out.notes.push_back("client " + CommandName(verb) + " " + OptionName(option));

    if (enable) {
        switch (q) {
        case Q::No:
            if (policy && (ours ? policy->performs : policy->accepts)) {
                q = Q::Yes;
                Send(out.answer, yes, option);
            } else {
                Send(out.answer, no, option);
            }
            break;
        case Q::Yes:
            break;
        case Q::WantNo:   // it answered our refusal with an offer: take it as No
            q = Q::No;
            break;
        case Q::WantYes:
            q = Q::Yes;
            break;
        }
    } else {
        switch (q) {
        case Q::No:
            break;
        case Q::Yes:
            q = Q::No;
            Send(out.answer, no, option);
            break;
        case Q::WantNo:
        case Q::WantYes:
            q = Q::No;
            break;
        }
    }
    if (!ours && before != Q::Yes && q == Q::Yes) enabledRemote(option, out);
}

void TelnetServer::enabledRemote(unsigned char option, TelnetEvents& out) {
    if (option != kTerminalType) return;
    out.answer += std::string{static_cast<char>(kIAC), static_cast<char>(kSB), static_cast<char>(kTerminalType),
                              static_cast<char>(kSend), static_cast<char>(kIAC), static_cast<char>(kSE)};
}

void TelnetServer::onSubnegotiation(TelnetEvents& out) {
    if (sub_.empty()) return;
    auto option = static_cast<unsigned char>(sub_[0]);
    if (him_[option] != Q::Yes) {
        out.notes.push_back("client sent a subnegotiation for " + OptionName(option) + ", which is off; ignored");
        return;
    }
    if (option == kTerminalType && sub_.size() >= 2 && static_cast<unsigned char>(sub_[1]) == kIs) {
        terminalType_ = sub_.substr(2);
        out.notes.push_back("client's terminal type is \"" + terminalType_ + "\"");
    } else if (option == kNaws && sub_.size() == 5) {
        auto at = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(sub_[i])); };
        out.notes.push_back("client's window is " + std::to_string(at(1) << 8 | at(2)) + "x" +
                            std::to_string(at(3) << 8 | at(4)));
    }
}

}  // namespace hostsim
