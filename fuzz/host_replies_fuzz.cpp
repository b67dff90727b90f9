// The reply loops of a posting and of a passbook update over any sequence of
// host replies. Input: a flags byte (bit 0: a passbook update, else a
// deposit; bits 1-2: the teller's answer to a rejection: Cancel, Modify,
// Override with a supervisor's approval, or closing the dialog), then the replies, each a
// 2-byte length (little-endian) and that many bytes. Each read gives the next
// reply as the comm transport would: at most the record's 1,219 bytes and a
// terminator. When the replies run out the read fails as a host that went
// away does (-2).
//
// Checked:
// - a posting answers one of the engine's status codes, and sends no more
//   requests than the reads it was given plus one;
// - a reply without its end marker is never settled: a posting that read
//   one answers 1 and reads nothing after it, and one that filled the
//   record ends the session;
// - no more pages are printed than the page limit allows, and nothing after
//   a line that does not read;
// - the balance handed with each printed line runs on from the book's
//   balance by a model of the passbook rules (a withdrawal, and a negative
//   deposit or interest, take the amount off; everything else adds it;
//   the sum stops at the currency's range).
#include "fuzz_check.h"

#include "build_db.h"
#include "comm_driver.h"
#include "host_app.h"
#include "host_callbacks.h"
#include "host_module_root.h"
#include "login_settings.h"
#include "native_host.h"
#include "passbook_driver.h"

#include "interfaces/comm_members.h"
#include "interfaces/passbook_members.h"
#include "platform/base/clock.h"
#include "platform/automation/dispatch.h"
#include "platform/headless/headless_desktop.h"
#include "platform/ui/message_box.h"
#include "platform/headless/ui_script.h"
#include "platform/automation/variant.h"
#include "support/product_path.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kBookBalanceUnits = 100'0000;   // "000000010000", in the currency's ten-thousandths

class FuzzHost : public plat::Dispatch {
public:
    std::deque<std::string> reads;
    std::vector<std::string> given;   // the replies the engine read, as it got them
    int sends = 0, closes = 0;
    // The teller's answer to the rejection dialog a reply may open, by its
    // index into the desktops; a plain rejection has no Override to press.
    int answer = 0;
    std::vector<std::unique_ptr<plat::HeadlessDesktop>>* desktops = nullptr;

    std::string_view className() const override { return "FuzzHost"; }
    std::span<const plat::MemberInfo> members() const override { return {}; }
    plat::Status invoke(plat::DispId dispid, plat::InvokeKind, std::span<plat::Variant> args, plat::Variant* result,
                        plat::ErrorInfo*) override {
        std::int32_t answer = 0;
        if (dispid == comm::kSend) ++sends;
        if (dispid == comm::kClose) ++closes;
        if (dispid == comm::kRead) answer = read(args);
        if (result) *result = plat::Variant(answer);
        return plat::Status::Ok;
    }

private:
    std::int32_t read(std::span<plat::Variant> args) {
        char* buffer = static_cast<char*>(args[0].get<plat::Address>()->pointer);
        const auto length = static_cast<std::size_t>(*args[1].get<std::int16_t>());
        if (reads.empty()) return -2;
        const std::string next = std::move(reads.front());
        reads.pop_front();
        const std::size_t n = std::min(next.size(), length);
        std::memcpy(buffer, next.data(), n);
        buffer[n] = '\0';
        given.push_back(next.substr(0, n));
        const bool overridable = n > 0 && (next[0] == 'T' || next[0] == 'S');
        plat::setDesktop((*desktops)[static_cast<std::size_t>(answer == 2 && !overridable ? 0 : answer)].get());
        return 0;
    }
};

class Printer : public plat::Dispatch {
public:
    struct Line {
        plat::Currency balance, amount;
        char kind;
        bool negative;
    };
    std::vector<Line> lines;
    int finishes = 0;

    std::string_view className() const override { return "Printer"; }
    std::span<const plat::MemberInfo> members() const override { return {}; }
    plat::Status invoke(plat::DispId dispid, plat::InvokeKind, std::span<plat::Variant> args, plat::Variant*,
                        plat::ErrorInfo*) override {
        if (dispid == passbook::kFinishPrint) ++finishes;
        if (dispid == passbook::kPrintLine)
            lines.push_back({*args[2].get<plat::Currency>(), *args[3].get<plat::Currency>(),
                             static_cast<char>(*args[4].get<std::int16_t>()),
                             static_cast<bool>(*args[5].get<plat::Bool>())});
        return plat::Status::Ok;
    }
};

extern "C" std::int32_t ApproveEverySupervisor(const char*, const char*) { return 9; }

// The workstation, the engine and the desktops, made once.
struct Bench {
    plat::ManualClock clock;
    plat::DispatchPtr hostObject{new FuzzHost};
    FuzzHost& host = static_cast<FuzzHost&>(*hostObject);
    plat::DispatchPtr printerObject{new Printer};
    Printer& printer = static_cast<Printer&>(*printerObject);
    marten::CommDriver comm;
    marten::PassbookDriver passbook;
    marten::CallbackTable callbacks;
    std::unique_ptr<marten::CHostModuleRoot> root;
    std::unique_ptr<marten::CNativeHost> engine;
    std::vector<std::unique_ptr<plat::HeadlessDesktop>> desktops;   // one per rejection answer
    std::string productDir;

    Bench() {
        namespace fs = std::filesystem;
        const std::string base = fuzzcheck::scratchDirectory();
        const std::string windows = base + "/windows";
        productDir = base + "/product";
        fs::create_directories(windows);
        fs::create_directories(productDir);
        setenv("CORVID_WINDOWS_DIR", windows.c_str(), 1);
        setenv("CORVID_SECRET_KEY", (windows + "/secret.key").c_str(), 1);
        // The product directory is the current one when the module starts,
        // and the engine's trace directory the current one when it is made;
        // libFuzzer's own paths are the caller's, so it is given back after.
        const fs::path callers = fs::current_path();
        fs::current_path(productDir);
        plat::setClock(&clock);
        if (!hostdb::BuildHostDb(CORVID_SOURCE_DIR "/data/host.sql", productDir + "/host.mdb", true)) std::abort();
        root = std::make_unique<marten::CHostModuleRoot>();
        root->App().StartEngine();
        marten::HostLoginData login;
        login.userId = "teller1";
        login.password = "s3cret-pw";
        login.errorMessages = "ogin incorrect";
        if (!marten::WriteLoginData(login)) std::abort();
        host.desktops = &desktops;
        comm.Attach(hostObject);
        passbook.Attach(printerObject);
        callbacks.Set(marten::CallbackTable::kOverrideVerify, reinterpret_cast<void*>(&ApproveEverySupervisor));
        engine = std::make_unique<marten::CNativeHost>(&comm, &callbacks, &passbook);
        engine->LoadHostDatabase();
        if (!engine->HostDatabaseReady()) std::abort();
        fs::current_path(callers);
        // The last: a rejection shown to be read only (a passbook update's).
        for (const char* answer :
             {"press \"Cancel\"", "press \"Modify\"", "press \"Override\"", "close", "press \"Close\""}) {
            const std::string script = std::string("on caption \"Host Rejection Message\"\n  ") + answer +
                                       "\non caption \"Override Required\"\n  focus 1004\n  type \"7\"\n"
                                       "  focus 1009\n  type \"pw\"\n  press \"OK\"\n"
                                       "on caption \"Host Message\"\n  press \"Finished\"\n";
            auto rules = plat::parseUiScript(script);
            if (!rules) std::abort();
            desktops.push_back(std::make_unique<plat::HeadlessDesktop>(std::move(rules.value()), nullptr));
        }
        plat::setMessageBoxHandler([](const plat::MessageBoxRequest& r) { return plat::defaultAnswer(r); });
    }

    // On-line, whatever the last input left.
    void OnLine() {
        if (engine->LastStatus() == 0) return;
        host.reads = {"login: ", "Password: ", "ready~E"};
        if (engine->Revive() != 0) std::abort();
        host.given.clear();
    }
};

// What the printer must have been handed as the next line's balance.
plat::Currency ModelNextBalance(plat::Currency balance, const Printer::Line& line) {
    const bool takesOff = (line.kind == 'W' && !line.negative) || ((line.kind == 'D' || line.kind == 'I') && line.negative);
    const __int128 next = static_cast<__int128>(balance.units) + (takesOff ? -1 : 1) * static_cast<__int128>(line.amount.units);
    const __int128 high = INT64_MAX, low = INT64_MIN;
    return plat::Currency::fromUnits(static_cast<std::int64_t>(std::clamp(next, low, high)));
}

bool Ends(const std::string& reply) { return reply.find("~E") != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Bench bench;
    if (size < 1) return 0;
    const bool update = data[0] & 1;
    bench.host.answer = update ? 4 : (data[0] >> 1) & 3;
    plat::setDesktop(bench.desktops[0].get());

    std::deque<std::string> replies;
    for (std::size_t at = 1; at + 2 <= size && replies.size() < 64;) {
        const std::size_t length = std::min<std::size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
        replies.emplace_back(reinterpret_cast<const char*>(data + at + 2), length);
        at += 2 + length;
    }

    bench.OnLine();
    // The record as the teller application starts every transaction.
    bench.engine->InitHost();
    marten::TranRecord& rec = bench.engine->Record();
    std::memcpy(rec.szCommandID, "01025", 6);
    std::memcpy(rec.szAccount, "0000001234567890", 16);
    std::memcpy(rec.szPbBalance, "000000010000", 12);
    bench.host.reads = replies;
    bench.host.given.clear();
    bench.host.sends = bench.host.closes = 0;
    bench.printer.lines.clear();
    bench.printer.finishes = 0;

    std::int32_t result = 0;
    if (update) bench.engine->PbUpdate();
    else result = bench.engine->Post();
    std::error_code ignored;
    std::filesystem::remove(bench.productDir + "/pbtrace.txt", ignored);
    std::filesystem::remove(bench.productDir + "/trandump.txt", ignored);

    const std::vector<std::string>& given = bench.host.given;
    if (!update) {
        constexpr std::int32_t kCodes[] = {0, 1, -2, -10, -11, -12, -13};
        CHECK(std::find(std::begin(kCodes), std::end(kCodes), result) != std::end(kCodes), std::to_string(result));
    }
    CHECK(bench.host.sends <= static_cast<int>(given.size()) + 1, std::to_string(bench.host.sends));

    // Nothing is read after a reply without its end marker, and a posting
    // that read one fails.
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (Ends(given[i])) continue;
        CHECK(i + 1 == given.size(), "a read after a reply without its end marker");
        if (!update) CHECK(result == 1, std::to_string(result));
        const std::size_t shown = std::min(given[i].find('\0'), given[i].size());
        if (shown >= marten::CHostReply::kLength - 2) CHECK(bench.host.closes >= 1, "the session goes on");
    }

    // The pages printed: at most the limit's worth of lines (each page holds
    // at most 54), and the balance of every line runs on from the book's.
    const auto& lines = bench.printer.lines;
    CHECK(lines.size() <= static_cast<std::size_t>(marten::CNativeHost::kDefaultPassbookPageLimit) * 54,
          std::to_string(lines.size()));
    plat::Currency expected = plat::Currency::fromUnits(kBookBalanceUnits);
    for (const Printer::Line& line : lines) {
        CHECK(line.balance == expected, std::to_string(line.balance.units) + " != " + std::to_string(expected.units));
        CHECK(line.amount.units >= 0);
        expected = ModelNextBalance(expected, line);
    }
    CHECK(bench.printer.finishes <= 1);
    if (!update) CHECK(bench.printer.finishes == 0, "a posting finished the print");
    return 0;
}
