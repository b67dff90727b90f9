// A supervisor's answer in the override mailbox, on any bytes: the answer
// file is another station's and may be short, long, unterminated or
// anything at all.
//
// Checked:
// - the parsed answer is a simple model's: the code is byte 0, the number
//   bytes 1-4, the name bytes 5-30 and the note bytes 31-97, each up to its
//   first zero and never past what was read (the bytes after 98 are never
//   looked at; the input is copied to a buffer of its own size, so the
//   sanitizer sees any read beyond);
// - a request that gets this answer ends as its code says: 'A' granted with
//   the answer's number, 'D' and 'V' refused, each after one note; any other
//   code goes on waiting (then the teller cancels before a supervisor has
//   taken the request); 'C' asks for one reply and writes it;
// - the note shown is "<name> received your request.\n<note>".
#include "fuzz_check.h"
#include "remote_override/override_records.h"
#include "remote_override/remote_override_request.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace marten::remote;

std::string ModelField(const std::uint8_t* data, std::size_t size, std::size_t begin, std::size_t end) {
    std::string out;
    for (std::size_t i = begin; i < end && i < size && i < 98; ++i) {
        if (data[i] == 0) break;
        out.push_back(static_cast<char>(data[i]));
    }
    return out;
}

// The answer arrives at the first look; the teller cancels at the second.
struct Side : OverrideMailbox, OverrideTeller {
    std::vector<std::uint8_t> answer;
    bool answerThere = false, requestThere = false, aside = false;
    int looks = 0, tells = 0, chats = 0, messages = 0;
    std::string told;

    void remove(MailboxFile f) override {
        if (f == MailboxFile::Request) requestThere = false;
        if (f == MailboxFile::Answer) answerThere = false;
    }
    bool writeMessage(std::string_view) override { return ++messages, true; }
    bool writeRequestAside(const RequestRecord&) override { return aside = true; }
    bool writePicture(const plat::Canvas&) override { return aside; }
    bool placeRequest() override {
        requestThere = std::exchange(aside, false);
        return requestThere;
    }
    void dropRequestAside() override { aside = false; }
    bool requestPresent() override { return requestThere; }
    std::optional<std::size_t> takeAnswer(AnswerBuffer& into) override {
        if (!answerThere) return std::nullopt;
        answerThere = false;
        const std::size_t n = std::min(answer.size(), into.size());
        if (n) std::memcpy(into.data(), answer.data(), n);
        return n;
    }

    void tell(const std::string& text) override {
        ++tells;
        told = text;
    }
    std::string chatMessage() override { return ++chats, std::string(66, 'm'); }
    void showStatus(const std::string&) override {}
    bool keepTrying() override { return false; }
    plat::Canvas picture() override { return plat::Canvas(1, 1); }
    bool wait() override {
        if (++looks == 1) answerThere = true;
        return looks >= 2;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<std::uint8_t[]> own(new std::uint8_t[size ? size : 1]);
    if (size) std::memcpy(own.get(), data, size);

    const Answer parsed = ParseAnswer(own.get(), size);
    const char code = size ? static_cast<char>(own[0]) : '\0';
    CHECK(parsed.code == code, "the code is byte 0");
    CHECK(parsed.number == ModelField(own.get(), size, 1, 5), parsed.number);
    CHECK(parsed.name == ModelField(own.get(), size, 5, 31), parsed.name);
    CHECK(parsed.note == ModelField(own.get(), size, 31, 98), parsed.note);

    Side side;
    side.answer.assign(own.get(), own.get() + size);
    const OverrideResult result = RemoteOverrideRequest(side, side, '4', "0042").run();
    const std::string note = parsed.name + " received your request.\n" + parsed.note;
    switch (code) {
    case 'A':
        CHECK(result.outcome == OverrideOutcome::Granted && result.number == parsed.number, "granted");
        break;
    case 'D':
    case 'V': CHECK(result.outcome == OverrideOutcome::Refused, "refused"); break;
    default: CHECK(result.outcome == OverrideOutcome::Cancelled, "waits on, then cancelled"); break;
    }
    const bool noted = code == 'A' || code == 'C' || code == 'D' || code == 'V' || code == 'W';
    CHECK(side.tells == (noted ? 1 : 0), std::to_string(side.tells));
    if (noted) CHECK(side.told == note, side.told);
    CHECK(side.chats == (code == 'C' ? 2 : 1), "one chat for the request, one for a 'C'");
    CHECK(side.messages == side.chats, "each chat's text written");
    CHECK(!side.requestThere || code == 'A' || code == 'D' || code == 'V', "a cancel removes the request");
    return 0;
}
