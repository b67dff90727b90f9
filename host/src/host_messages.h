// The two fixed records exchanged with the native host: the 191-character
// request and the 1,219-character reply. Neither is terminated; whoever sends
// or reads one passes its length.
#pragma once

#include "platform/base/currency.h"

#include <cstdio>
#include <cstring>

namespace marten {

class CHostRequest {
public:
    static constexpr int kLength = 191;

    CHostRequest() { Clear(); }
    virtual ~CHostRequest() = default;

    virtual void Clear() { std::memset(data_, '0', sizeof data_); }
    virtual int GetLength() const { return kLength; }
    virtual char* GetData() { return data_; }
    // The host's next-page transaction code goes where the host code goes.
    virtual void MarkNextPage() { std::memcpy(data_ + 5, "0099", 4); }

    const char* GetData() const { return data_; }

private:
    char data_[kLength];
};

class CHostReply {
public:
    static constexpr int kLength = 1219;
    static constexpr int kTextOffset = 19;

    CHostReply() { Clear(); }
    virtual ~CHostReply() = default;

    virtual void Clear() {
        std::memset(data_, '0', kLength);
        data_[kLength] = '\0';
    }
    virtual bool IsLastPage() const { return data_[18] == 'L'; }
    virtual char* GetText() { return data_ + kTextOffset; }
    virtual char* GetData() { return data_; }
    virtual int GetLength() const { return kLength; }
    virtual plat::Currency GetAmount() const { return {}; }
    virtual char ReplyStatus() const { return data_[0]; }
    virtual void WriteTo(std::FILE* file) const { std::fwrite(data_, 1, kLength, file); }

    const char* GetData() const { return data_; }
    void CopyFrom(const CHostReply& other) { std::memcpy(data_, other.data_, sizeof data_); }

private:
    // The comm transport ends what it reads with a NUL after the length it
    // was given: the position after the record is kept for it.
    char data_[kLength + 1] = {};
};

}  // namespace marten
