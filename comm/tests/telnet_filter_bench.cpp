// Throughput of the receive filter on full 2,000-byte blocks (the most one
// receive takes), beside a public Telnet library, libtelnet, doing the same
// work on the same blocks.
//
// Fair work on both sides:
// - Both see the same block and produce the same text: Telnet commands out,
//   CR and LF dropped, NUL turned into a blank. libtelnet hands its text out in
//   data events; the handler does the CR/LF/NUL step with the same
//   eight-bytes-at-a-time loop the filter uses, into an output buffer.
// - Both send the same answers, which go to the same sink (a count and a
//   checksum of the bytes). libtelnet answers option requests itself from its
//   option table (it refuses what the table does not hold); its handler
//   answers the terminal-type query with "ANSI" and Are-You-There with
//   "STILL HERE", and notes DO SUPPRESS-GA, as the filter does. libtelnet keeps
//   a state per option and answers a request it has already granted only
//   once, so the blocks hold only requests both answer the same every time:
//   refusals, the host's DO SUPPRESS-GA after our offer, the host's own
//   WONT and DONT, and the terminal-type query. Before timing, the two
//   results are compared; a difference ends the benchmark with an error.
// - The filter works in place, so each of its runs first copies the block
//   into the work buffer; libtelnet reads the block where it is. The copy
//   is counted against the filter.
// - Tracing is off, as it is in a branch most of the time.
//
// Each benchmark alternates the two in batches (filter, libtelnet, filter,
// ...) in the same run, times each side on its own, and reports both
// throughputs and the ratio x_libtelnet = libtelnet's time / the filter's
// time. Every timed run is checked: the kept length and the answers sent add
// up to the expected figures, and the last text's checksum is the expected
// one.
#include "comm/telnet/telnet_filter.h"
#include "comm/telnet/telnet_protocol.h"

#include <benchmark/benchmark.h>
#include <libtelnet.h>

#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBlock = 2000;
constexpr int kBatch = 32;   // runs of one side between switches

// Where both sides send their answers.
struct AnswerSink {
    std::uint64_t bytes = 0;
    std::uint64_t sum = 0;

    void take(const char* data, std::size_t size) {
        bytes += size;
        // Rotate and add: cheap, and a byte out of place still shows.
        for (std::size_t i = 0; i < size; ++i) sum = std::rotl(sum, 5) + static_cast<unsigned char>(data[i]);
    }
};

std::uint64_t checksum(const char* data, std::size_t size) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) sum = sum * 131 + static_cast<unsigned char>(data[i]);
    return sum;
}

// What one run of either side produced.
struct Outcome {
    std::size_t kept = 0;
    std::uint64_t textSum = 0;
    std::uint64_t answerBytes = 0;
    std::uint64_t answerSum = 0;
    bool goAheadSuppressed = false;

    bool operator==(const Outcome&) const = default;
};

// ---- the filter ----

class SinkEvents : public plover::TelnetEvents {
public:
    AnswerSink sink;
    bool goAheadSuppressed = false;

    bool SendExc(std::string_view bytes) override {
        sink.take(bytes.data(), bytes.size());
        return true;
    }
    bool Tracing(int) const override { return false; }
    void Trace(int, int, std::string_view) override {}
    void SetGoAheadSuppressed() override { goAheadSuppressed = true; }
};

class PloverSide {
public:
    explicit PloverSide(const std::string& block) : block_(block), work_(block.size() + 1) {}

    std::size_t run() {
        std::memcpy(work_.data(), block_.data(), block_.size());
        int length = static_cast<int>(block_.size());
        plover::StripProtocolData(work_.data(), length, events_, state_);
        return static_cast<std::size_t>(length);
    }
    Outcome outcome(std::size_t kept) const {
        return {kept, checksum(work_.data(), kept), events_.sink.bytes, events_.sink.sum, events_.goAheadSuppressed};
    }
    const SinkEvents& events() const { return events_; }

private:
    const std::string& block_;
    std::vector<char> work_;
    SinkEvents events_;
    plover::TelnetReceiveState state_;
};

// ---- libtelnet ----

// The filter's text step, for libtelnet's data events: NUL becomes a blank,
// CR and LF are dropped, eight bytes at a time where none of them occurs.
constexpr bool hasByte(std::uint64_t word, unsigned char value) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    const std::uint64_t t = word ^ (ones * value);
    return ((t - ones) & ~t & highs) != 0;
}

std::size_t appendText(char* out, const char* in, std::size_t size) {
    std::size_t w = 0;
    std::size_t r = 0;
    for (; r + 8 <= size; r += 8) {
        std::uint64_t word;
        std::memcpy(&word, in + r, 8);
        if (!hasByte(word, 0) && !hasByte(word, '\r') && !hasByte(word, '\n')) {
            std::memcpy(out + w, &word, 8);
            w += 8;
            continue;
        }
        for (std::size_t k = 0; k < 8; ++k) {
            const unsigned char c = static_cast<unsigned char>(in[r + k]);
            out[w] = c == 0 ? ' ' : static_cast<char>(c);
            w += (c != '\r' && c != '\n');
        }
    }
    for (; r < size; ++r) {
        const unsigned char c = static_cast<unsigned char>(in[r]);
        out[w] = c == 0 ? ' ' : static_cast<char>(c);
        w += (c != '\r' && c != '\n');
    }
    return w;
}

// Our policy as libtelnet's option table: we will send our terminal type and
// suppress go-ahead, and let the host suppress go-ahead; everything else is
// refused.
const telnet_telopt_t kTelopts[] = {
    {TELNET_TELOPT_TTYPE, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

class LibtelnetSide {
public:
    explicit LibtelnetSide(const std::string& block) : block_(block), out_(block.size() + 1) {
        telnet_ = telnet_init(kTelopts, &LibtelnetSide::handle, 0, this);
        // Our opening offer, so that the host's DO SUPPRESS-GA is its
        // acknowledgement, as it is for the transport; its bytes are not counted.
        opening_ = true;
        telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
        opening_ = false;
    }
    ~LibtelnetSide() { telnet_free(telnet_); }
    LibtelnetSide(const LibtelnetSide&) = delete;
    LibtelnetSide& operator=(const LibtelnetSide&) = delete;

    std::size_t run() {
        kept_ = 0;
        telnet_recv(telnet_, block_.data(), block_.size());
        return kept_;
    }
    Outcome outcome(std::size_t kept) const {
        return {kept, checksum(out_.data(), kept), sink_.bytes, sink_.sum, goAheadSuppressed_};
    }

private:
    static void handle(telnet_t* telnet, telnet_event_t* event, void* self) {
        static_cast<LibtelnetSide*>(self)->onEvent(telnet, *event);
    }

    void onEvent(telnet_t* telnet, const telnet_event_t& event) {
        switch (event.type) {
        case TELNET_EV_DATA:
            kept_ += appendText(out_.data() + kept_, event.data.buffer, event.data.size);
            break;
        case TELNET_EV_SEND:
            if (!opening_) sink_.take(event.data.buffer, event.data.size);
            break;
        case TELNET_EV_TTYPE:
            if (event.ttype.cmd == TELNET_TTYPE_SEND) telnet_ttype_is(telnet, "ANSI");
            break;
        case TELNET_EV_IAC:
            if (event.iac.cmd == TELNET_AYT) telnet_send(telnet, "STILL HERE\r\n", 12);
            break;
        case TELNET_EV_DO:
            if (event.neg.telopt == TELNET_TELOPT_SGA) goAheadSuppressed_ = true;
            break;
        default:
            break;
        }
    }

    const std::string& block_;
    std::vector<char> out_;
    telnet_t* telnet_ = nullptr;
    AnswerSink sink_;
    std::size_t kept_ = 0;
    bool goAheadSuppressed_ = false;
    bool opening_ = false;
};

// ---- the blocks ----

std::string plainText() {
    const std::string line = "ACCT 0012345678 BAL 000001234567 CUSTOMER NAME ";
    std::string b;
    while (b.size() < kBlock) b += line;
    b.resize(kBlock);
    return b;
}

// Every other byte a CR or LF, as in a reply of one-character lines.
std::string crLfDense() {
    std::string b;
    for (std::size_t i = 0; b.size() < kBlock; ++i) {
        b.push_back(static_cast<char>('A' + i % 26));
        b.push_back(i % 2 == 0 ? '\r' : '\n');
    }
    return b;
}

// IAC NOP and IAC IAC pairs: a command or an escaped 255 every two bytes.
std::string iacDense() {
    std::string b;
    for (std::size_t i = 0; b.size() < kBlock; ++i) {
        b.push_back(static_cast<char>(plover::kIac));
        b.push_back(static_cast<char>(i % 2 == 0 ? plover::kNop : plover::kIac));
    }
    return b;
}

// Option negotiation only: requests refused with an answer (DO and WILL of
// options we do not take, defined and undefined), the host's refusals and its
// DO SUPPRESS-GA (no answer), and now and then the terminal-type query and an
// Are-You-There. No text. Cut at a whole command.
std::string negotiationDense() {
    using namespace plover;
    const std::uint8_t refused[] = {kOptEcho, 31, 34, 100, 39, 200, 5, 32};
    std::string b;
    for (std::size_t i = 0;; ++i) {
        std::string next;
        const std::uint8_t option = refused[i % std::size(refused)];
        switch (i % 8) {
        case 0: case 3: next = {char(kIac), char(kDo), char(option)}; break;
        case 1: case 4: next = {char(kIac), char(kWill), char(option)}; break;
        case 2: next = {char(kIac), char(kDont), char(option)}; break;
        case 5: next = {char(kIac), char(kWont), char(option)}; break;
        case 6: next = {char(kIac), char(kDo), char(kOptSuppressGoAhead)}; break;
        default: next = i % 16 == 7 ? std::string(kTerminalTypeQuery) : std::string{char(kIac), char(kAyt)}; break;
        }
        if (b.size() + next.size() > kBlock) break;
        b += next;
    }
    return b;
}

// ---- the comparison ----

void compare(benchmark::State& state, const std::string& block) {
    PloverSide plover(block);
    LibtelnetSide libtelnet(block);

    // One run of each outside the timing: the expected figures, and proof
    // that both do the same work.
    const Outcome expected = plover.outcome(plover.run());
    const Outcome theirs = libtelnet.outcome(libtelnet.run());
    if (!(expected == theirs)) {
        state.SkipWithError("libtelnet's text or answers differ from the filter's");
        return;
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration ploverTime{};
    Clock::duration libtelnetTime{};
    std::uint64_t ploverKept = 0;
    std::uint64_t libtelnetKept = 0;
    std::size_t lastPlover = 0;
    std::size_t lastLibtelnet = 0;
    std::int64_t batches = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int k = 0; k < kBatch; ++k) {
            lastPlover = plover.run();
            ploverKept += lastPlover;
            benchmark::ClobberMemory();
        }
        const auto t1 = Clock::now();
        for (int k = 0; k < kBatch; ++k) {
            lastLibtelnet = libtelnet.run();
            libtelnetKept += lastLibtelnet;
            benchmark::ClobberMemory();
        }
        const auto t2 = Clock::now();
        ploverTime += t1 - t0;
        libtelnetTime += t2 - t1;
        ++batches;
    }

    // Each timed run kept the expected text and sent the expected answers.
    const std::uint64_t runs = static_cast<std::uint64_t>(batches) * kBatch + 1;
    const Outcome ploverLast = plover.outcome(lastPlover);
    const Outcome libtelnetLast = libtelnet.outcome(lastLibtelnet);
    const bool ok = ploverKept == (runs - 1) * expected.kept && libtelnetKept == ploverKept &&
                    ploverLast.textSum == expected.textSum && libtelnetLast.textSum == expected.textSum &&
                    ploverLast.answerBytes == runs * expected.answerBytes &&
                    libtelnetLast.answerBytes == ploverLast.answerBytes &&
                    libtelnetLast.answerSum == ploverLast.answerSum &&
                    ploverLast.goAheadSuppressed == expected.goAheadSuppressed &&
                    libtelnetLast.goAheadSuppressed == expected.goAheadSuppressed;
    if (!ok) {
        state.SkipWithError("a timed run gave a different result");
        return;
    }

    const double bytes = static_cast<double>(batches) * kBatch * static_cast<double>(block.size());
    const double ploverSeconds = std::chrono::duration<double>(ploverTime).count();
    const double libtelnetSeconds = std::chrono::duration<double>(libtelnetTime).count();
    state.counters["plover_MBps"] = bytes / ploverSeconds / 1e6;
    state.counters["libtelnet_MBps"] = bytes / libtelnetSeconds / 1e6;
    state.counters["x_libtelnet"] = libtelnetSeconds / ploverSeconds;
    state.counters["answer_bytes"] = static_cast<double>(expected.answerBytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * 2);
}

void BM_FilterPlainText(benchmark::State& state) { compare(state, plainText()); }
void BM_FilterCrLfDense(benchmark::State& state) { compare(state, crLfDense()); }
void BM_FilterIacDense(benchmark::State& state) { compare(state, iacDense()); }
void BM_FilterNegotiationDense(benchmark::State& state) { compare(state, negotiationDense()); }

BENCHMARK(BM_FilterPlainText)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_FilterCrLfDense)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_FilterIacDense)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_FilterNegotiationDense)->Repetitions(5)->DisplayAggregatesOnly(true);

}  // namespace
