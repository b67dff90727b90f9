// The trace log's file: kept open for appending between writes, and kept
// under a size limit by moving it aside.
//
// Each Append is one write() to a descriptor opened with O_APPEND, so two
// logs (two modules of one process, or two processes) that append to the one
// file keep every batch whole and in its place. Before each write the open
// file is looked at (fstat): a file that someone removed is left and the
// path opened afresh. The path itself is looked at again (lstat, three times
// the cost) at most every kCheckEveryMs of the layer's clock, and at once
// after a log of this process moved a file aside: a file that another log
// moved aside, or that someone renamed, is left and the path opened afresh,
// so lines go on to the new file within that time. A file that would grow
// past the limit is renamed to "<path>.old" (replacing an older one) and
// started anew with a line that says so; when two logs find it full at once,
// a lock on the old file lets only the first one move it.
// Rules: single thread per object; nothing here reports a failure (a batch
// that cannot be written is lost).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace support {

class CTraceFile {
public:
    // How often, in ms of plat::clock(), the path is looked at again.
    static constexpr std::uint32_t kCheckEveryMs = 100;

    CTraceFile() = default;
    ~CTraceFile() { Close(); }
    CTraceFile(const CTraceFile&) = delete;
    CTraceFile& operator=(const CTraceFile&) = delete;

    // Appends the bytes to the file at path. A file this call creates starts
    // with a line feed when lineFeedFirst is set. The file never grows past
    // the limit: a batch that does not fit is cut.
    void Append(const std::string& path, std::string_view bytes, bool lineFeedFirst);
    // Opens (creating) the file at path unless it is open there already.
    void Touch(const std::string& path, bool lineFeedFirst);
    void Close();

    void SetMaxSize(std::uint64_t bytes) { maxSize_ = bytes; }
    std::uint64_t MaxSize() const { return maxSize_; }

private:
    bool openAt(const std::string& path, bool lineFeedFirst);
    // The size of the file at the path when it is still the open one.
    bool stillOurs(std::uint64_t& size) const;
    // The size of the open file when it is still linked to a name.
    bool stillLinked(std::uint64_t& size) const;
    void moveAside(std::uint64_t& size);

    int fd_ = -1;
    std::string path_;
    std::uint32_t lastLook_ = 0;      // tick of the last look at the path
    std::uint64_t movesSeen_ = 0;     // this process's moves aside at the last look
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    std::uint64_t maxSize_ = 50ull << 20;
};

}  // namespace support
