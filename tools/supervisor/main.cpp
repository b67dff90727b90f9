// supervisor: the supervisor's side of a remote override, for trainers and
// tests: watches a teller's mailbox and answers its requests from a script,
// the command line or a prompt. See docs/tools/supervisor.md.
#include "answer_source.h"
#include "product_version.h"
#include "supervisor_options.h"
#include "supervisor_session.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Follows the error message on std::cerr when the command line is refused, while kHelp answers
// --help on std::cout.
constexpr const char* kUsage = R"(usage: supervisor MAILBOX [--script FILE | --answer TEXT] [--once] [--timeout MS]
                  [--name NAME] [--number N] [--pictures DIR]
supervisor --help tells more.
)";

// The exit statuses listed here must match main: it returns 2 itself for a bad command line or
// script and 1 when the watch cannot be opened, and otherwise passes on the number of the
// session's result.
constexpr const char* kHelp = R"(usage: supervisor MAILBOX [--script FILE | --answer TEXT] [--once] [--timeout MS]
                  [--name NAME] [--number N] [--pictures DIR]

Watches the remote override mailbox MAILBOX, shows each teller's request
(teller, level, message, screen picture as a PNG), takes it and answers it.

Answers: grant [NUMBER [NAME [NOTE]]]   deny [NOTE]   void [NOTE]
         wait NOTE   chat TEXT (then waits for the teller's reply)
A line may start with "STATION:" to answer only that station's request.

Options:
  --script FILE   the answers, one a line ('#' comments), used in order
  --answer TEXT   one answer, for the first request; then the program ends
  (neither: asks on the terminal for each answer)
  --once          end once one request is granted, denied or voided
  --timeout MS    end when nothing comes from the tellers for MS milliseconds
                  (default: wait for ever)
  --name NAME     the supervisor's name in each answer (default Supervisor)
  --number N      the teller number a grant gives when it names none (0-9999)
  --pictures DIR  where the STATION.png pictures go (default: the mailbox)
  --help, -h      this text
  --version       print the product's version
An option's value may also follow an '=': --timeout=5000.

Exit status: 0 done (--once: a request settled; or no answers left);
1 the mailbox cannot be read or an answer cannot be written;
2 bad command line or script; 3 nothing came for --timeout.
)";

}  // namespace

// The answers are built before the watch is opened and the session runs, so a bad script ends the
// program before the session has taken any request.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto options = supervisor::ParseOptions(args);
    if (!options) {
        std::cerr << "supervisor: " << options.error().message << "\n" << kUsage;
        return 2;
    }
    const supervisor::Options& o = options.value();
    // Tested before version, so with both set only the help is printed.
    if (o.help) {
        std::cout << kHelp;
        return 0;
    }
    if (o.version) {
        std::cout << "supervisor " << corvid::kProductVersion << "\n";
        return 0;
    }
    std::unique_ptr<supervisor::AnswerSource> answers;
    if (o.script || o.answer) {
        std::string text;
        std::vector<supervisor::ScriptAnswer> listed;
        if (o.script) {
            std::ifstream in(*o.script, std::ios::binary);
            if (!in) {
                std::cerr << "supervisor: cannot read the script " << *o.script << "\n";
                return 2;
            }
            std::stringstream s;
            // An empty script leaves the text empty, which parses to no answers and is refused
            // below as holding none, not as a read error.
            s << in.rdbuf();
            text = s.str();
            auto script = supervisor::parseAnswerScript(text, o.defaults);
            if (!script) {
                std::cerr << "supervisor: " << *o.script << ": " << script.error().message << "\n";
                return 2;
            }
            listed = std::move(script).value();
        } else {
            auto line = supervisor::parseAnswerLine(*o.answer, o.defaults);
            if (!line) {
                std::cerr << "supervisor: --answer: " << line.error().message << "\n";
                return 2;
            }
            // A blank text or a '#' comment parses to no answer, so nothing is added and the check
            // below refuses it. The 1 is the line number, as the text counts as a single line.
            if (line.value()) listed.push_back({1, std::move(*line.value())});
        }
        if (listed.empty()) {
            std::cerr << "supervisor: " << (o.script ? *o.script : std::string("--answer")) << " holds no answer\n";
            return 2;
        }
        answers = std::make_unique<supervisor::ListedAnswers>(listed);
    } else {
        // Keeps references to std::cin and std::cout, which last as long as the program. The
        // session is given the same std::cout, so prompts and its output share one stream.
        answers = std::make_unique<supervisor::PromptedAnswers>(std::cin, std::cout, o.defaults);
    }
    // Opened before the session runs, so a request that arrives in between leaves a notice queued
    // and still wakes the first wait.
    auto watch = supervisor::MailboxWatch::open(o.mailbox);
    if (!watch) {
        std::cerr << "supervisor: " << watch.error().message << "\n";
        return 1;
    }
    // The session works on the answer source and the watch owned here, not on copies, since
    // neither can be copied into it. Declared after both, it is destroyed first, while they still
    // exist.
    supervisor::SupervisorSession session({o.mailbox, o.pictures, o.once, o.timeoutMs}, *answers, watch.value(),
                                          std::cout);
    return static_cast<int>(session.run());
}
