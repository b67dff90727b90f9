// Test fixture pieces for the engine's exchanges: a comm transport that plays
// a host from a script (what Open answers, the text of each Read, in order)
// and records what was sent, and a passbook printer that records its calls.
#pragma once

#include "comm_driver.h"
#include "host_messages.h"
#include "passbook_driver.h"

#include "interfaces/comm_members.h"
#include "interfaces/passbook_members.h"
#include "platform/automation/dispatch.h"
#include "platform/automation/variant.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace marten::testing {

// A reply record as a host sends it: the kind, then the rest (balance, sign,
// time, page flag, text), padded with blanks to the record's length.
inline std::string ReplyRecord(char kind, const std::string& rest) {
    std::string r = std::string(1, kind) + rest;
    r.resize(CHostReply::kLength, ' ');
    return r;
}

class ScriptedHost : public plat::Dispatch {
public:
    struct Read {
        std::string text;          // copied into the caller's buffer
        std::int32_t answer = 0;   // what Read returns
    };
    std::int32_t openAnswer = 0;
    std::deque<Read> reads;        // one per Read call; none left: the read fails with -2
    // Once the reads are used up: the host's text as one stream, framed as
    // the comm transport frames it (see streamRead); none left: -2.
    std::string stream;
    std::vector<std::string> sent;
    std::vector<std::string> markers;   // the end markers of each read
    std::vector<std::string> opened;    // "user:password" of each Open
    int closes = 0;
    int statusCalls = 0;
    std::int32_t statusAnswer = 0;
    std::vector<std::pair<std::int16_t, std::string>> simEvents;
    std::vector<std::string> legends;
    std::vector<std::int16_t> readEvents;   // the first two bytes of each read's buffer, as a short
    std::function<void()> duringRead;      // runs inside each read (a host that takes its time)
    std::vector<std::int16_t> reentries;     // SetReentry's argument at each send of a posting
    std::vector<std::int16_t> loggingModes;  // EnableLogging's arguments
    std::vector<std::string> descriptions;   // SetDescription's texts (what the wait screen shows)

    // Back to a host that has seen nothing.
    void Reset() {
        openAnswer = statusAnswer = 0;
        closes = statusCalls = 0;
        for (auto* v : {&sent, &markers, &opened, &legends}) v->clear();
        reentries.clear();
        loggingModes.clear();
        descriptions.clear();
        duringRead = nullptr;
        reads.clear();
        stream.clear();
        carried_.clear();
        simEvents.clear();
        readEvents.clear();
    }

    std::string_view className() const override { return "ScriptedHost"; }
    std::span<const plat::MemberInfo> members() const override { return {}; }

    plat::Status invoke(plat::DispId dispid, plat::InvokeKind, std::span<plat::Variant> args, plat::Variant* result,
                        plat::ErrorInfo*) override {
        std::int32_t answer = 0;
        switch (dispid) {
        case comm::kOpen: opened.push_back(text(args[0]) + ":" + text(args[1])); answer = openAnswer; break;
        case comm::kSend: sent.push_back(text(args[0])); break;
        case comm::kStatus: ++statusCalls; answer = statusAnswer; break;
        case comm::kClose: ++closes; break;
        case comm::kRead: answer = read(args); break;
        case comm::kAddSimEvent: simEvents.emplace_back(*args[0].get<std::int16_t>(), text(args[1])); break;
        case comm::kSetLegend: legends.push_back(text(args[1])); break;
        case comm::kSetReentry: reentries.push_back(static_cast<std::int16_t>(args[0].get<plat::Bool>()->value != 0)); break;
        case comm::kEnableLogging: loggingModes.push_back(*args[0].get<std::int16_t>()); break;
        case comm::kSetDescription: descriptions.push_back(text(args[0])); break;
        default: break;
        }
        if (result) *result = plat::Variant(answer);
        return plat::Status::Ok;
    }

    // The sent requests' host codes (positions 5 to 8).
    std::vector<std::string> codes() const {
        std::vector<std::string> out;
        for (const std::string& s : sent)
            if (s.size() >= 9) out.push_back(s.substr(5, 4));
        return out;
    }

private:
    // As the comm transport reads a stream: a read ends just after the first
    // of its marker pieces found (one that the last read's full buffer began
    // counts too), or when the buffer is full but for the marker string's
    // length; text after that stays for the next read. A host that has
    // nothing more leaves the read waiting until the teller quits: -2.
    std::int32_t streamRead(char* buffer, std::size_t length, const std::string& markers) {
        const std::string window = stream.substr(0, length);
        std::size_t end = std::string::npos, longest = 0;
        for (std::size_t at = 0; at <= markers.size();) {
            const std::size_t caret = std::min(markers.find('^', at), markers.size());
            const std::string piece = markers.substr(at, caret - at);
            at = caret + 1;
            longest = std::max(longest, piece.size());
            if (piece.empty() || end != std::string::npos) continue;
            const std::string joined = carried_ + window;
            const std::size_t found = joined.find(piece);
            if (found != std::string::npos && found + piece.size() > carried_.size())
                end = found + piece.size() - carried_.size();
        }
        if (end == std::string::npos && window.size() + markers.size() < length) return -2;
        const std::size_t n = end == std::string::npos ? window.size() : end;
        std::memcpy(buffer, stream.data(), n);
        buffer[n] = '\0';
        carried_ = end == std::string::npos ? window.substr(window.size() - std::min(window.size(), longest > 0 ? longest - 1 : 0)) : "";
        stream.erase(0, n);
        return 0;
    }
    std::string carried_;

    static std::string text(const plat::Variant& v) {
        const plat::AutoString* s = v.get<plat::AutoString>();
        return s ? s->toAnsi() : std::string();
    }
    std::int32_t read(std::span<plat::Variant> args) {
        char* buffer = static_cast<char*>(args[0].get<plat::Address>()->pointer);
        const auto length = static_cast<std::size_t>(*args[1].get<std::int16_t>());
        std::int16_t event = 0;
        std::memcpy(&event, buffer, sizeof event);
        readEvents.push_back(event);
        const plat::AutoString* const* marker = args[5].get<plat::AutoString*>();
        markers.push_back(marker && *marker ? (*marker)->toAnsi() : std::string());
        if (duringRead) duringRead();
        if (reads.empty() && !stream.empty()) return streamRead(buffer, length, markers.back());
        if (reads.empty()) return -2;
        Read next = reads.front();
        reads.pop_front();
        // As Plover does: at most length bytes of the text, then a NUL.
        const std::size_t n = std::min(next.text.size(), length);
        std::memcpy(buffer, next.text.data(), n);
        buffer[n] = '\0';
        return next.answer;
    }
};

class RecordingPrinter : public plat::Dispatch {
public:
    struct Line {
        std::int16_t code;
        plat::Date date;
        plat::Currency balance;
        plat::Currency amount;
        char kind;
        bool negative;
    };
    std::vector<Line> lines;
    int finishes = 0;

    std::string_view className() const override { return "RecordingPrinter"; }
    std::span<const plat::MemberInfo> members() const override { return {}; }
    plat::Status invoke(plat::DispId dispid, plat::InvokeKind, std::span<plat::Variant> args, plat::Variant*,
                        plat::ErrorInfo*) override {
        if (dispid == passbook::kFinishPrint) ++finishes;
        if (dispid == passbook::kPrintLine)
            lines.push_back({*args[0].get<std::int16_t>(), *args[1].get<plat::Date>(), *args[2].get<plat::Currency>(),
                             *args[3].get<plat::Currency>(), static_cast<char>(*args[4].get<std::int16_t>()),
                             static_cast<bool>(*args[5].get<plat::Bool>())});
        return plat::Status::Ok;
    }
};

}  // namespace marten::testing
