/*
 * Maps stations to files in a shared directory and does the file work of an exchange: list the
 * waiting requests, read and stamp files, remove a request, leave an answer. The functions keep no
 * state between calls, so the directory itself is the record of what is pending. Failures come
 * back as errors carrying the system's error number, but a request already gone and a file that
 * stampOf cannot stat are ordinary results.
 */
#include "mailbox_files.h"

#include "answer_line.h"

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace supervisor {

namespace {

constexpr const char* kRequestPrefix = "RSO-REQ.";

plat::Error errnoError(int err, const std::string& what) {
    return plat::Error::ofErrno(err, what + ": " + std::strerror(err));
}

}  // namespace

std::string inDirectory(const std::string& dir, const std::string& name) {
    // An empty dir yields the bare name, relative to the working directory; adding a slash would
    // point it at the root instead.
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::string requestPath(const std::string& m, const std::string& s) { return inDirectory(m, kRequestPrefix + s); }
std::string messagePath(const std::string& m, const std::string& s) { return inDirectory(m, "RSO-MSG." + s); }
std::string answerPath(const std::string& m, const std::string& s) { return inDirectory(m, "RSO-ANS." + s); }
std::string picturePath(const std::string& m, const std::string& s) { return inDirectory(m, s + ".bmp"); }

plat::Result<std::vector<std::string>> waitingStations(const std::string& mailbox) {
    struct Waiting {
        std::int64_t modifiedNs;
        std::string station;
    };
    std::vector<Waiting> found;
    std::error_code error;
    std::filesystem::directory_iterator it(mailbox, error), end;
    if (error) return plat::Error::ofErrno(error.value(), "cannot read the mailbox " + mailbox + ": " + error.message());
    for (; it != end; it.increment(error)) {
        if (error) return plat::Error::ofErrno(error.value(), "cannot read the mailbox " + mailbox + ": " + error.message());
        const std::string name = it->path().filename().string();
        // rfind with position 0 tests only the start of the name: "RSO-REQ.T01" passes and leaves
        // "T01" as the station, while ".RSO-REQ.T01" is skipped.
        if (name.rfind(kRequestPrefix, 0) != 0) continue;
        const std::string station = name.substr(std::strlen(kRequestPrefix));
        if (!isStationName(station)) continue;
        // The file may be removed between the listing and this stat; it then has no stamp and
        // drops out of the list.
        const FileStamp stamp = stampOf(it->path().string());
        if (stamp.exists) found.push_back({stamp.modifiedNs, station});
    }
    std::sort(found.begin(), found.end(), [](const Waiting& a, const Waiting& b) {
        return a.modifiedNs != b.modifiedNs ? a.modifiedNs < b.modifiedNs : a.station < b.station;
    });
    std::vector<std::string> stations;
    for (Waiting& w : found) stations.push_back(std::move(w.station));
    return stations;
}

plat::Result<FilePrefix> readFilePrefix(const std::string& path, std::size_t limit) {
    // O_NONBLOCK keeps the open from hanging when the name is a FIFO with no writer. The type
    // check below is made on the open descriptor, so it holds for the very file that is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errnoError(errno, "cannot open " + path);
    FilePrefix out;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        return errnoError(err, path + " is not a plain file");
    }
    out.size = static_cast<std::uint64_t>(st.st_size);
    // Sized for the limit, then trimmed to what arrived. With a limit of 32, a 40-byte file gives
    // 32 bytes and size 40, so a caller can tell that there was more.
    out.bytes.resize(limit);
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(fd, out.bytes.data() + got, limit - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return errnoError(err, "cannot read " + path);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.bytes.resize(got);
    return out;
}

FileStamp stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<std::uint64_t>(st.st_ino), static_cast<std::uint64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

plat::Result<bool> takeRequest(const std::string& mailbox, const std::string& station) {
    const std::string path = requestPath(mailbox, station);
    // The unlink is both test and claim: when two supervisors race for one request, the system
    // lets just one remove the name, and the other gets ENOENT.
    if (::unlink(path.c_str()) == 0) return true;
    if (errno == ENOENT) return false;
    return errnoError(errno, "cannot take the request " + path);
}

plat::Result<void> placeAnswer(const std::string& mailbox, const std::string& station,
                               const std::array<std::uint8_t, 98>& record) {
    // A dot name the teller never looks for, in the mailbox itself so the
    // rename stays on one file system.
    const std::string aside = inDirectory(mailbox, ".RSO-ANS." + station + ".part");
    const std::string target = answerPath(mailbox, station);
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errnoError(errno, "cannot write the answer " + aside);
    std::size_t put = 0;
    while (put < record.size()) {
        const ssize_t n = ::write(fd, record.data() + put, record.size() - put);
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 sets no errno and could repeat for ever, so it counts as EIO.
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(aside.c_str());
            return errnoError(err, "cannot write the answer " + aside);
        }
        put += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only at close, so the rename waits for this result;
    // otherwise an incomplete record could be put in place.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(aside.c_str());
        return errnoError(err, "cannot write the answer " + aside);
    }
    if (::rename(aside.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(aside.c_str());
        return errnoError(err, "cannot put the answer in place as " + target);
    }
    return {};
}

}  // namespace supervisor
