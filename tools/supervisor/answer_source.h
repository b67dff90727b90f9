// Where the supervisor's answers come from: a script read whole before the
// first request (--script), one answer given on the command line (--answer),
// or a person typing at a prompt.
//
// A source hands out the next answer for a request of one station. A script
// line for another station is kept for that station's request; an answer
// handed out for a request that the teller withdrew before it was taken is
// given back (putBack) and comes again for the next request. A source does
// not report the texts it cut; the session does when it uses the answer.
#pragma once

#include "answer_line.h"
#include "platform/base/result.h"

#include <deque>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace supervisor {

// The lines of a script, in order; an error reads "line N: column C: ...".
struct ScriptAnswer {
    int lineNumber = 0;
    AnswerLine line;
};
plat::Result<std::vector<ScriptAnswer>> parseAnswerScript(std::string_view text, const AnswerDefaults& defaults);

class AnswerSource {
public:
    enum class Outcome { Answer, NoneForStation, Finished };
    struct Next {
        Outcome outcome = Outcome::Finished;
        AnswerLine line;
    };
    virtual ~AnswerSource() = default;
    virtual Next next(const std::string& station) = 0;
    virtual void putBack(const AnswerLine& line) = 0;
    // No answer will come any more.
    virtual bool exhausted() const = 0;
};

// The answers of a script or of --answer, each used once.
class ListedAnswers : public AnswerSource {
public:
    explicit ListedAnswers(const std::vector<ScriptAnswer>& answers);
    Next next(const std::string& station) override;
    void putBack(const AnswerLine& line) override { left_.push_front(line); }
    bool exhausted() const override { return left_.empty(); }

private:
    std::deque<AnswerLine> left_;
};

// A person at a terminal: a prompt on `out` for each answer, read from `in`
// until it parses; the end of the input ends the run.
class PromptedAnswers : public AnswerSource {
public:
    PromptedAnswers(std::istream& in, std::ostream& out, AnswerDefaults defaults)
        : in_(in), out_(out), defaults_(std::move(defaults)) {}
    Next next(const std::string& station) override;
    void putBack(const AnswerLine&) override {}
    bool exhausted() const override { return ended_; }

private:
    std::istream& in_;
    std::ostream& out_;
    AnswerDefaults defaults_;
    bool ended_ = false;
};

}  // namespace supervisor
