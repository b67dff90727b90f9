// hostsim's rules reader, on any text.
//
// Checked:
// - a file that does not read is reported line by line: every line of the
//   message names the source and a line of the file and holds no control
//   character, and there are at most twenty of them and a count of the rest;
// - a file that reads gives rules that pass their own checks, with good and
//   unique names, whose every page lays out as a reply of at most 1,219
//   characters whose first "~E" is its end (a client stops reading there);
//   no rule of the file is named like the implicit default ("built-in");
// - the faults of each rule plan a reply whose bytes are the reply's, the
//   trailer's and the injected commands', and nothing else; a close comes
//   last and only when asked for; no segment is empty.
#include "fuzz_check.h"
#include "fault_plan.h"
#include "reply_builder.h"
#include "rule_statements.h"
#include "rules_parser.h"
#include "telnet_server.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <string_view>

namespace {

using namespace hostsim;

constexpr std::string_view kSource = "rules.txt";

bool goodName(const std::string& name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
}

void checkErrors(const std::string& message, std::size_t lines) {
    std::size_t count = 0, start = 0;
    for (;;) {
        std::size_t end = message.find('\n', start);
        const std::string line = message.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.front() == '(') {
            CHECK(line.ends_with(" more errors not shown)") && end == std::string::npos, message);
        } else {
            ++count;
            CHECK(line.starts_with(std::string(kSource) + ":"), message);
            const long number = std::strtol(line.c_str() + kSource.size() + 1, nullptr, 10);
            CHECK(number >= 1 && static_cast<std::size_t>(number) <= lines, line);
            CHECK(std::none_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
                  fuzzcheck::escaped(line));
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    CHECK(count >= 1 && count <= 20, message);
}

void checkPlan(const std::string& reply, const Faults& faults, bool telnet) {
    const std::string trailer = telnet ? "\r\n\xff\xf9" : "\n";
    const std::vector<Step> steps = PlanReply(reply, faults, telnet, trailer);
    if (faults.silence) {
        CHECK(steps.empty());
        return;
    }
    std::string wire;
    std::size_t commands = 0;
    for (const IacInsert& insert : faults.iac) commands += insert.bytes.size();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (step.kind == Step::Kind::Write) {
            CHECK(!step.bytes.empty());
            wire += step.bytes;
        } else if (step.kind == Step::Kind::Close) {
            CHECK(i + 1 == steps.size() && faults.closeAfter.has_value());
        } else {
            CHECK(step.pause.count() >= 0 && step.pause.count() <= 3'600'000);
        }
    }
    const std::string encoded = telnet ? TelnetServer::EncodeData(reply) : reply;
    if (faults.closeAfter && *faults.closeAfter < reply.size()) {
        CHECK(wire.size() <= encoded.size() + commands);
    } else if (faults.iac.empty()) {
        CHECK(wire == encoded + trailer);
    } else {
        CHECK(wire.size() == encoded.size() + trailer.size() + commands);
    }
}

void checkRule(const Rule& rule, bool isDefault) {
    CHECK(goodName(rule.name) || (isDefault && rule.name == kBuiltInRuleName), rule.name);
    // The log names the rule that answered: only the implicit default, which
    // no line of the file made, is called "built-in".
    CHECK((rule.name == kBuiltInRuleName) == (isDefault && rule.line == 0), rule.name);
    CHECK(rule.when.empty() == isDefault);
    const std::vector<std::string> errors = CheckRule(rule);
    CHECK(errors.empty(), errors.empty() ? "" : errors.front());
    for (std::size_t i = 0; i < rule.pages.size(); ++i) {
        const char flag = i + 1 < rule.pages.size() ? 'M' : 'L';
        const std::string reply = BuildReply(rule.pages[i], "093000", flag);
        CHECK(reply.size() <= kReplyLength, rule.name);
        CHECK(reply.find("~E") == reply.size() - 2, rule.name + ": " + fuzzcheck::escaped(reply));
        checkPlan(reply, rule.faults, i % 2 == 0);
    }
    // Bounded so that one input stays cheap; the planning does not depend on the count.
    if (rule.faults.garbage && *rule.faults.garbage <= 4096) {
        std::mt19937 random(7);
        const std::string noise = Garbage(*rule.faults.garbage, rule.faults.garbageBinary, random);
        CHECK(noise.size() == *rule.faults.garbage + 2 && noise.ends_with("~E"));
        if (!rule.faults.garbageBinary) CHECK(noise.find('~') == noise.size() - 2);
        checkPlan(noise, rule.faults, true);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    if (!text.empty() && text.back() != '\n') ++lines;

    auto parsed = ParseRules(text, kSource);
    if (!parsed) {
        checkErrors(parsed.error().message, lines);
        return 0;
    }
    const RuleSet& set = parsed.value();
    std::set<std::string> names;
    for (const Rule& rule : set.rules) {
        checkRule(rule, false);
        CHECK(names.insert(rule.name).second, rule.name);
        CHECK(rule.line >= 1 && static_cast<std::size_t>(rule.line) <= lines);
    }
    checkRule(set.fallback, true);
    CHECK(!names.count(set.fallback.name), set.fallback.name);
    if (set.time) CHECK(set.time->size() == 6);
    return 0;
}
