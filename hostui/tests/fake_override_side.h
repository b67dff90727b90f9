// Test fixture piece: a remote override request's mailbox and teller in
// memory. The mailbox keeps its files as strings and can be told to fail
// writes; the teller answers chats and the keep-trying question from lists
// and runs, at each half-second wait, the next thing the test put in (what a
// supervisor or the teller does meanwhile). Both write down what happens, in
// one log, in order.
#pragma once

#include "remote_override/override_mailbox.h"
#include "remote_override/override_teller.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace marten::testing {

struct OverrideLog {
    std::vector<std::string> events;
    void add(std::string e) { events.push_back(std::move(e)); }
    std::size_t count(const std::string& e) const {
        std::size_t n = 0;
        for (const auto& x : events) n += x == e;
        return n;
    }
};

class FakeMailbox : public remote::OverrideMailbox {
public:
    explicit FakeMailbox(OverrideLog& log) : log_(log) {}

    std::map<remote::MailboxFile, std::string> files;
    std::optional<std::string> requestAside;
    int pictures = 0;
    int failingWrites = 0;   // the next this many message writes fail
    bool answerLocked = false;

    void putAnswer(std::string bytes) { files[remote::MailboxFile::Answer] = std::move(bytes); }
    bool has(remote::MailboxFile f) const { return files.count(f) != 0; }

    void remove(remote::MailboxFile f) override {
        if (files.erase(f)) log_.add(f == remote::MailboxFile::Answer    ? "remove answer"
                                     : f == remote::MailboxFile::Message ? "remove message"
                                                                         : "remove request");
    }
    bool writeMessage(std::string_view text) override {
        if (failingWrites > 0) {
            --failingWrites;
            log_.add("message write failed");
            return false;
        }
        files[remote::MailboxFile::Message] = std::string(text);
        log_.add("message " + std::to_string(text.size()));
        return true;
    }
    bool writeRequestAside(const remote::RequestRecord& record) override {
        requestAside = std::string(record.begin(), record.end());
        return true;
    }
    bool writePicture(const plat::Canvas&) override {
        ++pictures;
        log_.add(requestAside ? "picture" : "picture without a request");
        return true;
    }
    bool placeRequest() override {
        if (!requestAside) return false;
        files[remote::MailboxFile::Request] = *std::exchange(requestAside, std::nullopt);
        log_.add("request");
        return true;
    }
    void dropRequestAside() override { requestAside.reset(); }
    bool requestPresent() override { return has(remote::MailboxFile::Request); }
    std::optional<std::size_t> takeAnswer(remote::AnswerBuffer& into) override {
        auto it = files.find(remote::MailboxFile::Answer);
        if (it == files.end() || answerLocked) return std::nullopt;
        const std::size_t n = std::min(it->second.size(), into.size());
        std::copy_n(it->second.begin(), n, into.begin());
        files.erase(it);
        log_.add("answer taken");
        return n;
    }

private:
    OverrideLog& log_;
};

class FakeTeller : public remote::OverrideTeller {
public:
    explicit FakeTeller(OverrideLog& log) : log_(log) {}

    std::deque<std::string> chats;   // empty: the chat closed without Send
    std::deque<bool> keepTryingAnswers;
    // One per wait: true when the teller cancelled in it. Once they run out
    // the wait reports nothing, `waitsLeft` times, then cancels (so a test
    // that goes wrong ends).
    std::deque<std::function<bool()>> waits;
    int waitsLeft = 50;
    int waitCount = 0;
    std::string status;

    void tell(const std::string& text) override { log_.add("tell " + text); }
    std::string chatMessage() override {
        log_.add("chat");
        if (chats.empty()) return {};
        std::string c = chats.front();
        chats.pop_front();
        return c;
    }
    void showStatus(const std::string& text) override {
        status = text;
        log_.add("status " + text);
    }
    bool keepTrying() override {
        log_.add("keep trying?");
        const bool yes = !keepTryingAnswers.empty() && keepTryingAnswers.front();
        if (!keepTryingAnswers.empty()) keepTryingAnswers.pop_front();
        return yes;
    }
    plat::Canvas picture() override { return plat::Canvas(2, 2); }
    bool wait() override {
        ++waitCount;
        if (!waits.empty()) {
            auto w = std::move(waits.front());
            waits.pop_front();
            return w();
        }
        return --waitsLeft <= 0;
    }

private:
    OverrideLog& log_;
};

}  // namespace marten::testing
