// One hostsim session fed arbitrary client bytes, in arbitrary segments,
// under a small fixed rule set that has every kind of fault.
//
// The first byte picks the session: Telnet or plain, with or without the
// login, with or without a password. The rest is cut into segments, each a
// length byte and that many bytes.
//
// Checked, for every segment:
// - the output so far is bounded by the input so far: Telnet answers by a
//   few bytes per byte, the application's output by one reply per line end
//   plus the echo;
// - no request line is empty or longer than the line limit, and there are no
//   more of them than line ends;
// - nothing follows a close: neither steps nor requests;
// - the password is never in a note unless the client itself sent it;
// - written to the diagnostic log, each note is one line without control
//   characters, whatever the client put in its terminal type or name;
// - the steps carried out by a step queue leave every byte written before
//   the close, in order, and the queue drains.
#include "fuzz_check.h"
#include "log_files.h"
#include "rules_parser.h"
#include "session.h"
#include "step_queue.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace hostsim;

constexpr std::string_view kRules = R"(time 101010
greeting "READY~E"
banner "BANK\r\n"
rule book
  when code 1500
  kind P
  line D 0111 123191 1.00
  page
  line W 0112 123191 2.00
end
rule pieces
  when code 2200
  kind A
  balance -12.34
  text "split \xff reply"
  split 7 pause 5ms
  iac do terminal-type at 19 split
  iac ga at end
end
rule noise
  when code 3300
  garbage 40 binary
  delay 10ms
end
rule hangup
  when code 9000
  kind A
  text bye
  close-after 5
end
rule quiet
  when code 5500
  silence
end
rule odd
  when malformed account 0000TO*
  kind R
  text malformed
end
rule full
  when code 7700
  kind A
  text Accepted
  fill
end
rule default
  kind A
  text Accepted
end
)";

constexpr std::string_view kPassword = "Pa55-w0rd!";
// The most one request may send back: a full record with every byte doubled,
// its trailer and the injected commands.
constexpr std::size_t kMostPerLine = 2 * kReplyLength + 64;

const RuleSet& rules() {
    static const RuleSet set = [] {
        auto parsed = ParseRules(kRules, "fuzz rules");
        CHECK(parsed.ok(), parsed.ok() ? "" : parsed.error().message);
        return std::move(parsed).value();
    }();
    return set;
}

std::size_t writtenBytes(const std::vector<Step>& steps) {
    std::size_t n = 0;
    for (const Step& s : steps) n += s.kind == Step::Kind::Write ? s.bytes.size() : 0;
    return n;
}

// Carries the steps out as the event loop would with a client that reads at
// once; returns whether they closed the connection.
bool drain(StepQueue& queue, const std::vector<Step>& steps, StepQueue::TimePoint& now) {
    std::string expected;
    bool closes = false;
    for (const Step& s : steps) {
        if (s.kind == Step::Kind::Close) {
            closes = true;
            break;
        }
        if (s.kind == Step::Kind::Write) expected += s.bytes;
    }
    queue.push(steps);
    std::string sent;
    bool closed = false;
    for (std::size_t round = 0; !queue.empty(); ++round) {
        CHECK(round <= steps.size() + 1, "the step queue does not drain");
        StepQueue::Due due = queue.take(now, true);
        sent += due.bytes;
        if (due.wakeAt) {
            CHECK(*due.wakeAt > now);
            now = *due.wakeAt;
        }
        if (due.close) closed = true;
    }
    CHECK(sent == expected);
    CHECK(closed == closes);
    return closed;
}

// The diagnostic log the notes go to: a file in memory.
int notesFile() {
    static const int fd = memfd_create("hostsim-notes", MFD_CLOEXEC);
    CHECK(fd >= 0);
    return fd;
}

// Emptied for each input.
int emptyNotesFile() {
    const int fd = notesFile();
    CHECK(ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0);
    return fd;
}

// Every line of the log is one note, stamped, with no control character.
void checkLogLines() {
    const int fd = notesFile();
    const off_t end = lseek(fd, 0, SEEK_END);
    std::string text(static_cast<std::size_t>(end), '\0');
    CHECK(pread(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()));
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t stop = text.find('\n', start);
        CHECK(stop != std::string::npos);
        const std::string_view line(text.data() + start, stop - start);
        CHECK(line.starts_with("hostsim "), fuzzcheck::escaped(line));
        CHECK(std::none_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
              fuzzcheck::escaped(line));
        start = stop + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    SessionConfig config;
    config.telnet = mode & 1;
    config.login = mode & 2;
    if (mode & 4) config.credentials = Credentials{"teller", std::string(kPassword)};
    config.lineLimit = mode & 8 ? 16 : 8192;

    // Whether the client sent the password itself: in what it typed, its
    // Telnet commands taken out as the session's server side takes them out
    // (a password cut by a command is still the password), or inside a
    // subnegotiation such as its terminal type (its bytes without the
    // command bytes).
    std::optional<TelnetServer> shadow;
    if (config.telnet) shadow.emplace();
    std::string typed, raw;
    DiagnosticLog log(LogFile::Borrow(emptyNotesFile()), false);

    Responder responder(rules(), Faults{}, [] { return std::string("101010"); }, 1234);
    Session session(config, rules(), std::move(responder));
    StepQueue queue;
    StepQueue::TimePoint now{};
    bool closed = false;

    // Bounds over the whole session so far: a command or a line cut by a
    // segment boundary is answered in the segment that completes it.
    std::size_t bytesIn = 0, lineEnds = 0, immediate = 0, written = 0;
    const std::size_t opening = config.telnet ? TelnetServer().opening().size() : 0;
    auto check = [&](const SessionOutput& out, std::string_view segment, std::size_t more) {
        bytesIn += segment.size();
        lineEnds += more;
        immediate += out.immediate.size();
        written += writtenBytes(out.steps);
        CHECK(immediate <= 5 * bytesIn + opening);
        CHECK(written <= kMostPerLine * (lineEnds + 1) + 2 * bytesIn);
        CHECK(out.requests.size() <= more);
        for (const std::string& r : out.requests) CHECK(!r.empty() && r.size() <= config.lineLimit);
        typed += shadow ? shadow->receive(segment).data : std::string(segment);
        for (const char c : segment)
            if (static_cast<unsigned char>(c) < 0xf0) raw += c;
        const bool sent = typed.find(kPassword) != std::string::npos || raw.find(kPassword) != std::string::npos;
        for (const std::string& note : out.notes) {
            if (!sent) CHECK(note.find(kPassword) == std::string::npos, note);
            log.note(note);
        }
        if (closed) CHECK(out.steps.empty() && out.requests.empty());
        closed = drain(queue, out.steps, now) || closed;
    };

    check(session.start(), {}, 0);
    FuzzedDataProvider input(data + 1, size - 1);
    while (input.remaining_bytes() > 0) {
        const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(1, 64);
        const std::string segment = input.ConsumeBytesAsString(length);
        const auto ends = static_cast<std::size_t>(std::count_if(
            segment.begin(), segment.end(), [](char c) { return c == '\r' || c == '\n'; }));
        check(session.receive(segment), segment, ends);
    }
    check(session.endOfInput(), {}, 1);
    checkLogLines();
    return 0;
}
