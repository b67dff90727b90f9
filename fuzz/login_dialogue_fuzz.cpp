// The host session's login dialogue over a host's bytes. Input: a flags byte
// (bit 0: no refusal texts), then the host's output cut into receives, each
// a 1-byte length (a 0 stands for 256) and that many bytes (a short last one
// takes what is left). The dialogue reads through a line that frames each
// read as the comm transport does (one receive per poll, never more than the
// caller's buffer has room left for, the reply framing's markers and carry);
// a host with nothing more to say leaves the read to the teller's Quit (-2).
//
// Invariants: the user ID goes out only after the text given to the dialogue
// showed "ogin:", the password only after the text since the user ID showed
// "assword:", each at most once and in that order; a login is reported only
// when "~E" came after the last send; a login given up before the user ID
// was sent read the most reads it may; the dialogue keeps less than the
// longest marker between reads; the trace notes never hold the password.
#include "fuzz_check.h"
#include "login_dialogue.h"
#include "comm/telnet/reply_framing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

constexpr const char* kUser = "teller1";
constexpr const char* kPassword = "Zq8!pw-9Lk";

class Events : public plover::TelnetEvents {
public:
    bool SendExc(std::string_view) override { return true; }
    bool Tracing(int) const override { return false; }
    void Trace(int, int, std::string_view) override {}
    void SetGoAheadSuppressed() override {}
};

class ScriptedLine : public marten::LoginLine {
public:
    std::deque<std::string> receives;
    std::vector<std::string> sent;
    std::string sinceSend;   // the text given to the dialogue since its last send
    bool loginSeen = false, passwordPromptSeen = false;
    int reads = 0;
    std::string notes;

    std::int32_t Read(char* buffer, std::int16_t length, const std::string& markers) override {
        ++reads;
        reply_.Clear();
        while (!receives.empty()) {
            std::string& next = receives.front();
            const std::int32_t left = std::int32_t{length} - reply_.length;
            const std::size_t take = std::min<std::size_t>(next.size(), left > 0 ? static_cast<std::size_t>(left) : 0);
            const std::string block = next.substr(0, take);
            next.erase(0, take);
            if (next.empty()) receives.pop_front();
            if (plover::FrameReply(reply_, block, buffer, length, markers, events_) == plover::kReadComplete) {
                const std::string given(buffer, strnlen(buffer, static_cast<std::size_t>(length)));
                sinceSend += given;
                // The bytes after a marker in the same receive are dropped, as
                // the transport does.
                return 0;
            }
        }
        return -2;
    }
    std::int32_t Send(std::string_view text) override {
        if (sent.empty()) CHECK(sinceSend.find("ogin:") != std::string::npos, fuzzcheck::escaped(sinceSend));
        else CHECK(sinceSend.find("assword:") != std::string::npos, fuzzcheck::escaped(sinceSend));
        sent.emplace_back(text);
        sinceSend.clear();
        return 0;
    }
    void Note(int, std::string_view text) override { notes.append(text).append("\n"); }

private:
    plover::ReplyAccumulator reply_;
    Events events_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool noRefusals = (data[0] & 1) != 0;
    ScriptedLine line;
    for (std::size_t at = 1; at < size;) {
        const std::size_t n = std::min<std::size_t>(data[at] == 0 ? 256 : data[at], size - at - 1);
        line.receives.emplace_back(reinterpret_cast<const char*>(data + at + 1), n);
        at += 1 + n;
    }
    const std::string refusals = noRefusals ? "" : "ailed login^ogin incorrect";
    marten::LoginDialogue dialogue(line, refusals);
    const marten::LoginOutcome outcome = dialogue.Run(kUser, kPassword);

    CHECK(line.sent.size() <= 2, std::to_string(line.sent.size()));
    if (!line.sent.empty()) CHECK(line.sent[0] == kUser, line.sent[0]);
    if (line.sent.size() == 2) CHECK(line.sent[1] == kPassword, "");
    if (outcome.kind == marten::LoginOutcome::kLoggedIn)
        CHECK(!line.sent.empty() && line.sinceSend.find("~E") != std::string::npos, fuzzcheck::escaped(line.sinceSend));
    if (outcome.kind == marten::LoginOutcome::kLineFailed) CHECK(outcome.status == -2, std::to_string(outcome.status));
    if (outcome.kind == marten::LoginOutcome::kRefused && line.sent.empty())
        CHECK(line.reads >= marten::LoginDialogue::kMaxReads, std::to_string(line.reads));
    CHECK(line.reads <= 3 * marten::LoginDialogue::kMaxReads, std::to_string(line.reads));
    const std::size_t longest = std::max<std::size_t>(std::string_view("ogin incorrect").size(), 8);
    CHECK(dialogue.LargestKept() < longest, std::to_string(dialogue.LargestKept()));
    CHECK(line.notes.find(kPassword) == std::string::npos, line.notes);
    return 0;
}
