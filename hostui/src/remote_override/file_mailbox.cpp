/*
 * Carries the override request and its answer as files, using POSIX calls and reporting failure by
 * return value. A message is written aside and renamed in one call. The request takes two,
 * writeRequestAside and placeRequest, so a caller can finish other work, such as the picture,
 * before the request appears, or abandon it with dropRequestAside. takeAnswer looks once without
 * waiting and is meant to be called again until it gives a size.
 */
#include "remote_override/file_mailbox.h"

#include "platform/paint/bmp_writer.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marten::remote {

namespace {

// write may take fewer bytes than asked, so the loop goes on from where it stopped: if 600 of 1000
// are taken, the next call offers the other 400. A signal only causes a retry, and a result of 0
// counts as failure so that the loop cannot spin.
bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The bytes at a hidden name, complete; nothing left there on failure.
bool WriteWhole(const std::string& path, const void* data, std::size_t size) {
    // O_TRUNC clears what an interrupted attempt may have left, and O_NOFOLLOW makes the open fail
    // if the name is a symbolic link.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, data, size);
    // Some file systems report a write error only at close, so the file counts as written only if
    // this succeeds too. It runs even after a failed write, so the descriptor is released either
    // way.
    const bool closed = ::close(fd) == 0;
    if (written && closed) return true;
    ::unlink(path.c_str());
    return false;
}

bool RenameIntoPlace(const std::string& from, const std::string& to) {
    // rename replaces an existing target in one step, but only within one file system, so both
    // names must be on the same one.
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    ::unlink(from.c_str());
    return false;
}

}  // namespace

FileMailbox::FileMailbox(MailboxNames names) : m_names(std::move(names)) {}

// The result of unlink is ignored, so removing a file that is not there is harmless.
void FileMailbox::remove(MailboxFile file) {
    const std::string& path = file == MailboxFile::Request   ? m_names.request
                              : file == MailboxFile::Message ? m_names.message
                                                             : m_names.answer;
    ::unlink(path.c_str());
}

bool FileMailbox::writeMessage(std::string_view text) {
    return WriteWhole(m_names.messageAside, text.data(), text.size()) &&
           RenameIntoPlace(m_names.messageAside, m_names.message);
}

bool FileMailbox::writeRequestAside(const RequestRecord& record) {
    return WriteWhole(m_names.requestAside, record.data(), record.size());
}

bool FileMailbox::writePicture(const plat::Canvas& picture) {
    return plat::writeBmp24(picture, m_names.picture).ok();
}

bool FileMailbox::placeRequest() { return RenameIntoPlace(m_names.requestAside, m_names.request); }

void FileMailbox::dropRequestAside() { ::unlink(m_names.requestAside.c_str()); }

bool FileMailbox::requestPresent() {
    // lstat looks at the name itself, so even a dangling link counts as present. Any error reads
    // as absent.
    struct stat st;
    return ::lstat(m_names.request.c_str(), &st) == 0;
}

// Nothing means there is no answer to take yet; a size, even 0, means the answer was taken and its
// file removed. The file is unlinked while the lock is still held, and closing the descriptor
// releases the lock.
std::optional<std::size_t> FileMailbox::takeAnswer(AnswerBuffer& into) {
    // Not waiting on anything: neither a writer of a pipe nor a lock.
    const int fd = ::open(m_names.answer.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    struct stat st;
    // The type is checked on the open descriptor, so it is the type of the very file that will be
    // read, whatever happens to the name meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    std::size_t size = 0;
    // Reads until the end of the file or a full buffer; bytes beyond the buffer are not read and
    // go with the file.
    while (size < into.size()) {
        const ssize_t n = ::read(fd, into.data() + size, into.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            // A failed read leaves the file in place, so a later call can try again.
            return std::nullopt;
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    ::unlink(m_names.answer.c_str());
    ::close(fd);
    return size;
}

}  // namespace marten::remote
