// What tellerctl tells a person about the windows the object opens.
//
// It reads the desktop's transcript lines as they are written and, on
// standard error:
//   - names a dialog, with its caption and controls, once no rule of the UI
//     script has answered it for a second (it then waits until it ends by
//     itself, or --timeout runs out), so that a wait screen that closes by
//     itself says nothing; verbose, names each dialog as it opens and says
//     when no rule matches it; message boxes the desktop prints itself;
//   - while a dialog is up and standard error is a terminal, shows its text
//     and the seconds it has been up on one line, redrawn in place;
//   - keeps ready, for the moment --timeout runs out, a report of the call
//     still running and the windows still open.
// The transcript lines are also passed on to --transcript's file, if any.
#pragma once

#include "platform/headless/ui_script.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tellerctl {

struct JsonNode;

class WindowWatch {
public:
    // transcript: --transcript's file or nullptr (not owned). err: where the
    // echo goes. terminal: whether err is a terminal (the redrawn line).
    // verbose: name every dialog as it opens (--verbose).
    WindowWatch(std::vector<plat::UiRule> rules, std::FILE* transcript, std::FILE* err, bool terminal, bool verbose);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    // The stream to give the desktop as its transcript.
    std::FILE* stream() const { return stream_; }

    // One transcript line, without its newline.
    void line(std::string_view json);

    // The call being run, for the time-limit report ("" when none).
    void running(const std::string& call, const std::string& where);

    // Names the dialogs no rule has answered for a second (also from a finer
    // timer of its own), and redraws the terminal line (once a second from
    // the message loop).
    void tick();

    // Writes the time-limit report to fd; only async-signal-safe calls.
    static void writeTimeLimitReport(int fd);

private:
    struct Shown {
        std::string windowClass;
        std::string caption;
        std::string text;          // what its visible controls read, on one line
        std::string controls;      // its visible controls' classes and texts, for naming it
        bool answered = false;     // a rule of the UI script matches it
        bool named = false;        // told on err as unanswered
        std::uint32_t openedAt = 0;
    };
    static long written(void* self, const char* data, std::size_t size);
    void opened(std::uint32_t window, const JsonNode& line, bool isNew);
    void nameUnanswered();
    void clearProgress();
    void updateReport();

    std::vector<plat::UiRule> rules_;
    std::FILE* transcript_;
    std::FILE* err_;
    bool terminal_;
    bool verbose_;
    std::FILE* stream_ = nullptr;
    std::string pending_;   // a transcript line not yet ended
    std::map<std::uint32_t, Shown> open_;
    std::string call_;
    std::string where_;
    bool progressShown_ = false;
};

}  // namespace tellerctl
