/*
 * Runs the lines of a script that start with ':'. IsScriptCommand picks them out, and
 * RunScriptCommand hands the line to run, which splits off the command name and calls the routine
 * for it. Those routines return either finished JSON or a bare reason marked as failed, and
 * RunScriptCommand alone turns a reason into an error object. :wait goes through
 * RunMessageLoopFor, which can also be called directly.
 */
#include "script_commands.h"

#include "json_writer.h"
#include "menu_json.h"
#include "teller_callbacks.h"

#include "platform/loop/message_loop.h"
#include "platform/base/quoted_words.h"

#include <charconv>
#include <string>

namespace tellerctl {

namespace {

// A handle of tellerctl's own for the timer of :wait, far from the ranges the
// layer hands out to windows (from 0x100) and sockets (from 0x40000000).
constexpr plat::WindowHandle kWaitWindow = 0x7FFF0001;
// 86,400,000 milliseconds, one day, which fits in 32 bits.
constexpr std::uint32_t kLongestWait = 24u * 60 * 60 * 1000;

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && plat::isWordBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && plat::isWordBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The failure of a ':' line: why, to be prefixed with where the line was.
CallReport error(const std::string& why) { return {why, true}; }

// Text starting with a quote is split into words, and only a single word replaces what was typed:
// "a b" prints as a b, while "a" "b" keeps its quotes. A failed split is an error.
CallReport echo(std::string_view text) {
    std::string shown(text);
    if (!text.empty() && text.front() == '"') {
        auto words = plat::splitQuotedWords(text);
        if (!words) return error(":echo: " + words.error().message);
        if (words.value().size() == 1) shown = words.value().front();
    }
    return {JsonObject().text("echo", shown).str(), false};
}

CallReport wait(std::string_view text) {
    std::uint32_t ms = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // from_chars takes no sign or leading blank and stops at the first character that is not a
    // digit, so "250ms" fails the end test. Overflow shows in ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || ms > kLongestWait)
        return error(":wait needs a whole number of milliseconds up to " + std::to_string(kLongestWait) + ", got \"" +
                     std::string(text) + "\"");
    RunMessageLoopFor(ms);
    return {};
}

CallReport run(std::string_view line) {
    line = trimmed(line);
    // Drops the ':' without looking, so the line must have passed IsScriptCommand; an empty one
    // would break remove_prefix's precondition.
    line.remove_prefix(1);
    std::size_t nameEnd = 0;
    while (nameEnd < line.size() && !plat::isWordBlank(line[nameEnd])) ++nameEnd;
    std::string_view name = line.substr(0, nameEnd);
    std::string_view rest = trimmed(line.substr(nameEnd));
    if (name == "echo") return echo(rest);
    if (name == "wait") return wait(rest);
    if (name == "menus") {
        if (!rest.empty()) return error(":menus takes nothing, got \"" + std::string(rest) + "\"");
        return {MenuBarJson(MainMenu()), false};
    }
    return error("unknown command :" + std::string(name) + " (:wait MS, :echo TEXT or :menus)");
}

}  // namespace

bool IsScriptCommand(std::string_view line) {
    line = trimmed(line);
    return !line.empty() && line.front() == ':';
}

CallReport RunScriptCommand(std::string_view line, const std::string& where) {
    CallReport report = run(line);
    if (report.failed) report.json = JsonObject().text("error", where + ": " + report.json).str();
    return report;
}

void RunMessageLoopFor(std::uint32_t ms) {
    plat::MessageLoop& loop = plat::messageLoop();
    // A zero wait sets no timer: it handles what is already pending and returns.
    if (ms == 0) {
        loop.dispatchPending();
        return;
    }
    bool due = false;
    loop.setWindowHandler(kWaitWindow, [&due](const plat::Message& m) {
        if (m.id == plat::msg::Timer) due = true;
    });
    loop.setTimer(kWaitWindow, 1, ms);
    loop.pumpUntil([&due] { return due; });
    // The handler holds a reference to the local `due`, so both timer and handler must be gone
    // before this function returns.
    loop.killTimer(kWaitWindow, 1);
    loop.removeWindowHandler(kWaitWindow);
}

}  // namespace tellerctl
