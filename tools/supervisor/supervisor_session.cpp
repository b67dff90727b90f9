/*
 * Runs the supervisor's end of the mailbox as one loop: wait until a request is new, then carry
 * each such station through to an outcome that tells the loop to go on or to end. Handling a
 * request shows it, draws answers from the source and repeats until one settles it. File stamps
 * are the memory between steps: they tell which requests were left in place and whether the teller
 * has replied. The output is flushed before the waits, so that a person watching sees where things
 * stand.
 */
#include "supervisor_session.h"

#include "picture_copy.h"
#include "request_record.h"

#include "platform/base/quoted_words.h"

#include <cerrno>
#include <chrono>
#include <vector>

namespace supervisor {

namespace {

bool missing(const plat::Error& e) { return e.is(plat::ErrorDomain::Errno, ENOENT); }

}  // namespace

// Counted afresh at each call, so the timeout limits each single wait and not the whole session:
// with 5000 ms, a reply after 4 seconds still leaves 5 seconds for the next wait. The steady clock
// keeps a change of the system time from shortening or stretching it.
MailboxWatch::Deadline SupervisorSession::deadline() const {
    if (!settings_.timeoutMs) return std::nullopt;
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(*settings_.timeoutMs);
}

std::string SupervisorSession::timeoutText() const { return std::to_string(settings_.timeoutMs.value_or(0)) + " ms"; }

SessionEnd SupervisorSession::run() {
    out_ << "watching " << settings_.mailbox << "\n" << std::flush;
    std::vector<std::string> fresh;
    std::optional<plat::Error> failure;
    // The requests not yet shown, or put in place again since.
    const auto look = [&] {
        auto stations = waitingStations(settings_.mailbox);
        if (!stations) {
            // Returning true ends the wait so that run can report the error; false would keep it
            // waiting.
            failure = stations.error();
            return true;
        }
        fresh.clear();
        // The map is rebuilt at each look: a left request stays in it only while its file has the
        // same stamp. One that is gone or was replaced drops out, so a new request from that
        // station counts as fresh.
        std::map<std::string, FileStamp> stillLeft;
        for (const std::string& s : stations.value()) {
            const FileStamp stamp = stampOf(requestPath(settings_.mailbox, s));
            const auto it = left_.find(s);
            if (it != left_.end() && it->second == stamp) stillLeft.insert(*it);
            else fresh.push_back(s);
        }
        left_ = std::move(stillLeft);
        return !fresh.empty();
    };
    while (true) {
        // Checked before waiting, so that a used-up source ends the session instead of waiting for
        // a request that nothing can answer.
        if (answers_.exhausted()) {
            out_ << "no answers left\n" << std::flush;
            return SessionEnd::Done;
        }
        if (!watch_.waitUntil(look, deadline())) {
            out_ << "nothing came in " << timeoutText() << "\n" << std::flush;
            return SessionEnd::TimedOut;
        }
        if (failure) {
            out_ << failure->message << "\n" << std::flush;
            return SessionEnd::Failed;
        }
        for (const std::string& station : fresh) {
            switch (handle(station)) {
            case Handled::Settled:
                if (settings_.once) return SessionEnd::Done;
                break;
            case Handled::Left: break;
            case Handled::Finished:
                out_ << "no answers left\n" << std::flush;
                return SessionEnd::Done;
            case Handled::Failed: return SessionEnd::Failed;
            case Handled::TimedOut: return SessionEnd::TimedOut;
            }
        }
    }
}

void SupervisorSession::showMessage(const std::string& station, const char* heading) {
    const std::string prefix = "station " + station + ": ";
    auto file = readFilePrefix(messagePath(settings_.mailbox, station), kMessageChars + 1);
    if (!file) {
        out_ << prefix << (missing(file.error()) ? "no message" : "bad message: " + file.error().message) << "\n";
        return;
    }
    if (file.value().size != 0 && file.value().size != kMessageChars) {
        out_ << prefix << "bad message: message is " << file.value().size << " bytes, not 66\n";
        return;
    }
    auto text = readTellerMessage(file.value().bytes);
    if (!text) out_ << prefix << "bad message: " << text.error().message << "\n";
    else out_ << prefix << heading << ": " << plat::quoteWord(text.value()) << "\n";
}

void SupervisorSession::showPicture(const std::string& station) {
    const std::string png = inDirectory(settings_.pictures, station + ".png");
    auto size = convertPicture(picturePath(settings_.mailbox, station), png);
    out_ << "station " << station << ": ";
    if (size) out_ << "picture " << png << " (" << size.value().width << "x" << size.value().height << ")\n";
    else if (missing(size.error())) out_ << "no picture\n";
    else out_ << "bad picture: " << size.error().message << "\n";
}

SupervisorSession::Handled SupervisorSession::handle(const std::string& station) {
    const std::string prefix = "station " + station + ": ";
    const std::string request = requestPath(settings_.mailbox, station);
    // The stamp is taken before the file is read. If the teller replaces the file in between,
    // left_ gets the older stamp and the new request is shown again, not passed over.
    const FileStamp stamp = stampOf(request);
    auto file = readFilePrefix(request, kRequestBytes);
    // The list of stations may be old by now, since an earlier one can hold the loop through a
    // whole chat. A request gone meanwhile is no error.
    if (!file && missing(file.error())) {
        out_ << prefix << "request withdrawn\n" << std::flush;
        return Handled::Left;
    }
    std::optional<std::string> bad;
    if (!file) bad = file.error().message;
    else if (file.value().size != kRequestBytes)
        bad = "request is " + std::to_string(file.value().size) + " bytes, not 31";
    std::optional<Request> r;
    if (!bad) {
        auto read = readRequest(file.value().bytes);
        if (read) r = std::move(read).value();
        else bad = read.error().message;
    }
    if (bad) {
        out_ << prefix << "bad request, left in place: " << *bad << "\n" << std::flush;
        left_[station] = stamp;
        return Handled::Left;
    }
    out_ << prefix << "request from teller " << plat::quoteWord(r->tellerId) << " for level "
         << plat::quoteWord(std::string(1, r->level)) << ": " << plat::quoteWord(r->text) << "\n";
    showMessage(station, "message");
    showPicture(station);
    out_ << std::flush;

    bool taken = false;
    while (true) {
        AnswerSource::Next next = answers_.next(station);
        if (next.outcome == AnswerSource::Outcome::Finished) return Handled::Finished;
        if (next.outcome == AnswerSource::Outcome::NoneForStation) {
            out_ << prefix << "no answer for this station, left in place\n" << std::flush;
            // A taken request has no file left to remember. An untouched one is noted, or it would
            // be shown again at the next look.
            if (!taken) left_[station] = stamp;
            return Handled::Left;
        }
        for (const std::string& cut : next.line.cuts) out_ << prefix << cut << "\n";
        if (!taken) {
            auto took = takeRequest(settings_.mailbox, station);
            if (!took) {
                out_ << prefix << took.error().message << "\n" << std::flush;
                return Handled::Failed;
            }
            if (!took.value()) {
                // The request went away while the answer was being chosen. The answer was not
                // used, so it goes back to the source.
                answers_.putBack(next.line);
                out_ << prefix << "request withdrawn before it was taken\n" << std::flush;
                return Handled::Left;
            }
            taken = true;
            out_ << prefix << "taken\n" << std::flush;
        }
        const std::string answer = answerPath(settings_.mailbox, station);
        if (stampOf(answer).exists) {
            out_ << prefix << "waiting for the teller to read the earlier answer\n" << std::flush;
            if (!watch_.waitUntil([&] { return !stampOf(answer).exists; }, deadline())) {
                out_ << prefix << "the teller did not read the earlier answer in " << timeoutText() << "\n"
                     << std::flush;
                return Handled::TimedOut;
            }
        }
        const Answer& a = next.line.answer;
        // Stamped before the answer is placed, because the teller may reply at once. A stamp taken
        // afterwards could already be the reply's, and the wait below would then see no change.
        const FileStamp messageBefore = stampOf(messagePath(settings_.mailbox, station));
        auto placed = placeAnswer(settings_.mailbox, station, encodeAnswer(a));
        if (!placed) {
            out_ << prefix << placed.error().message << "\n" << std::flush;
            return Handled::Failed;
        }
        out_ << prefix << "answered " << describeAnswer(a) << "\n" << std::flush;
        if (settles(a.code)) {
            out_ << prefix << "settled\n" << std::flush;
            return Handled::Settled;
        }
        if (a.code == AnswerCode::Chat) {
            out_ << prefix << "waiting for the teller's reply\n" << std::flush;
            const std::string message = messagePath(settings_.mailbox, station);
            // The message sent with the request may still be there, so its existence alone proves
            // nothing. A reply is a file whose stamp differs from the earlier one.
            if (!watch_.waitUntil([&] {
                    const FileStamp now = stampOf(message);
                    return now.exists && !(now == messageBefore);
                }, deadline())) {
                out_ << prefix << "no reply from the teller in " << timeoutText() << "\n" << std::flush;
                return Handled::TimedOut;
            }
            showMessage(station, "teller replies");
            out_ << std::flush;
        }
    }
}

}  // namespace supervisor
