/*
 * Collects bytes from a descriptor into lines as the message loop finds it readable, and has the
 * desktop perform each line as parsed actions. An unfinished line waits in m_pending between
 * calls.
 */
#include "typed_actions.h"

#include "platform/loop/message_loop.h"
#include "platform/headless/ui_script.h"

#include <unistd.h>

#include <cerrno>

namespace setup {

namespace {

// A line longer than any action a person types is not kept whole.
constexpr std::size_t kMaxLine = 4096;

}  // namespace

TypedActions::TypedActions(plat::HeadlessDesktop& desktop, int fd, std::FILE* err)
    : m_desktop(desktop), m_fd(fd), m_err(err) {
    plat::messageLoop().watch(m_fd, plat::FdEvent::Read, [this](int, short) { Readable(); });
    m_watching = true;
}

// The loop's callback holds this object's address, so the watch must not outlive it.
TypedActions::~TypedActions() {
    if (m_watching) plat::messageLoop().unwatch(m_fd);
}

void TypedActions::Readable() {
    char buffer[512];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    // An interrupted or empty read is not the end of the input, so the watch stays.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        // The end of the input: the windows wait for nothing more from it.
        plat::messageLoop().unwatch(m_fd);
        m_watching = false;
        // A last line without a newline is still performed.
        if (!m_pending.empty()) Line(std::exchange(m_pending, {}));
        return;
    }
    for (ssize_t i = 0; i < n; ++i) {
        if (buffer[i] == '\n') {
            Line(std::exchange(m_pending, {}));
        } else if (m_pending.size() < kMaxLine) {
            // Bytes past the limit are dropped until the newline; the shortened line still goes to
            // Line.
            m_pending += buffer[i];
        }
    }
}

void TypedActions::Line(const std::string& line) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) return;
    auto actions = plat::parseUiActions(line);
    if (!actions) {
        std::fprintf(m_err, "%s\n", actions.error().message.c_str());
        return;
    }
    if (!m_desktop.perform(std::move(actions.value()))) std::fprintf(m_err, "no window is open\n");
}

}  // namespace setup
