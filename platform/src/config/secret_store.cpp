/*
 * Seals short secrets into prefixed base64 text and opens them again, using libsodium's secretbox
 * under a key kept in a file. Sealing creates that file when it is missing; opening only reads it.
 * The key is read from the file anew for each seal or open, and its owner, mode and size are
 * checked each time. Under the base64 lie the nonce, the tag and the encrypted bytes, in that
 * order, and sealSecret and openSecret must agree on this layout. Both start libsodium before they
 * use it, openSecret by way of decodeSealed.
 */
#include "platform/config/secret_store.h"

#include "platform/config/directories.h"

#include <sodium.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr std::size_t kKeyBytes = crypto_secretbox_KEYBYTES;
constexpr std::size_t kNonceBytes = crypto_secretbox_NONCEBYTES;
constexpr std::size_t kTagBytes = crypto_secretbox_MACBYTES;
// The encrypted bytes are as many as the plain ones, so sealing adds a fixed 24 + 16 bytes: a
// secret of 10 bytes becomes 50 before base64.
constexpr std::size_t kMaxSealedBytes = kNonceBytes + kTagBytes + kMaxSecretBytes;
// Stored secrets depend on this variant; another alphabet or padding would make them unreadable.
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;

// The key lives only as long as one seal or open, and leaves no copy behind.
struct Key {
    unsigned char bytes[kKeyBytes];
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    // An ordinary memset on an object about to die may be optimised away; sodium_memzero is not.
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

// The static runs sodium_init once, even with several threads, and its result is kept for the life
// of the process. A positive result means it was already started, so only a negative one is a
// failure.
Result<void> startSodium() {
    static const int started = sodium_init();
    if (started < 0) return Error::plain("the cryptography library (libsodium) did not start");
    return success();
}

// "a/b/key" gives "a/b", "/key" gives "/" and a bare "key" gives ".".
std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The mask drops the file type bits, so a regular file with mode 0644 shows as "0644".
std::string modeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Owns the descriptor and closes it on every return. It may hold the negative result of a failed
// open, which callers test through get().
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads the key, but only from a file that nobody but its owner, the user,
// could have read or replaced.
Result<void> readKey(const std::string& path, Key& key) {
    // O_NONBLOCK: a FIFO planted at the name must not hang the open.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        // errno is saved first, since building the message may change it. The code also travels in
        // the error, where loadOrCreateKey looks for ENOENT.
        const int err = errno;
        if (err == ELOOP)
            return Error::ofErrno(err, "the secret key file " + path +
                                           " is a symbolic link; the key is read from a regular file only");
        return Error::ofErrno(err, "cannot open the secret key file " + path + ": " + std::strerror(err));
    }
    struct stat st {};
    // The checks ask the open descriptor, not the path, so they concern the very file that is read
    // below even if the name is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0) {
        const int err = errno;
        return Error::ofErrno(err, "cannot look at the secret key file " + path + ": " + std::strerror(err));
    }
    if (!S_ISREG(st.st_mode))
        return Error::plain("the secret key file " + path + " is not a regular file; it is not used");
    if (st.st_uid != ::geteuid())
        return Error::plain("the secret key file " + path + " belongs to another user (uid " +
                            std::to_string(st.st_uid) + "); it is not used");
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        return Error::plain("the secret key file " + path + " can be read or changed by others (mode " +
                            modeText(st.st_mode) + "); it is not used until it is mode 0600");
    if (st.st_size != static_cast<off_t>(kKeyBytes))
        return Error::plain("the secret key file " + path + " holds " + std::to_string(st.st_size) +
                            " bytes, not a key of " + std::to_string(kKeyBytes));
    std::size_t got = 0;
    while (got < kKeyBytes) {
        const ssize_t n = ::read(fd.get(), key.bytes + got, kKeyBytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A read of 0 means the file shrank after its size was checked. errno is not set then,
            // so EIO takes its place.
            const int err = n < 0 ? errno : EIO;
            return Error::ofErrno(err, "cannot read the secret key file " + path + ": " + std::strerror(err));
        }
        got += static_cast<std::size_t>(n);
    }
    return success();
}

// Only the last directory is made here with mode 0700; missing parents are left to
// ensureDirectory. One that already exists keeps its mode.
Result<void> makeKeyDirectory(const std::string& dir) {
    if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) return success();
    if (errno != ENOENT) {
        const int err = errno;
        return Error::ofErrno(err, "cannot create directory " + dir + ": " + std::strerror(err));
    }
    PLAT_TRY(ensureDirectory(parentOf(dir)));
    // EEXIST is accepted again because another process may have made the directory since the first
    // try.
    if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) return success();
    const int err = errno;
    return Error::ofErrno(err, "cannot create directory " + dir + ": " + std::strerror(err));
}

// A new key appears whole or not at all: it is written to a name of its own
// and linked into place, and a key another process linked first wins.
Result<void> createKey(const std::string& path) {
    PLAT_TRY(makeKeyDirectory(parentOf(path)));
    unsigned char suffix[8];
    // Eight random bytes give 16 hex digits, so processes creating a key at the same time write to
    // different names.
    randombytes_buf(suffix, sizeof suffix);
    char hex[2 * sizeof suffix + 1];
    sodium_bin2hex(hex, sizeof hex, suffix, sizeof suffix);
    const std::string temp = path + ".new-" + hex;

    // O_EXCL refuses a name already in use, and mode 0600 is what readKey demands later.
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        const int err = errno;
        return Error::ofErrno(err, "cannot create the secret key file " + path + ": " + std::strerror(err));
    }
    Key key;
    randombytes_buf(key.bytes, sizeof key.bytes);
    std::size_t put = 0;
    // Holds the first failure and skips the steps after it, so that the temporary name is removed
    // on success and failure alike.
    int err = 0;
    while (put < kKeyBytes && err == 0) {
        const ssize_t n = ::write(fd.get(), key.bytes + put, kKeyBytes - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) err = n < 0 ? errno : EIO;
        else put += static_cast<std::size_t>(n);
    }
    // The bytes reach the disk before the real name exists, so a crash cannot leave that name on a
    // half-written key.
    if (err == 0 && ::fsync(fd.get()) != 0) err = errno;
    // Unlike rename, link never replaces an existing file. Replacing a key would make everything
    // sealed under it impossible to open.
    if (err == 0 && ::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) err = errno;
    ::unlink(temp.c_str());
    if (err != 0)
        return Error::ofErrno(err, "cannot create the secret key file " + path + ": " + std::strerror(err));
    return success();
}

Result<void> loadOrCreateKey(Key& key) {
    const std::string path = secretKeyPath();
    auto read = readKey(path, key);
    // Only a missing file leads to a new key. A key with a wrong owner, mode or size is reported
    // and left in place.
    if (read || !read.error().is(ErrorDomain::Errno, ENOENT)) return read;
    PLAT_TRY(createKey(path));
    // The file is read back because the key now in place may be the one another process linked
    // first.
    return readKey(path, key);
}

}  // namespace

std::string secretKeyPath() {
    // The variable names the key file and does not hold the key; an empty value counts as unset.
    if (const char* set = std::getenv("CORVID_SECRET_KEY"); set && *set) return set;
    return joinPath(userConfigDirectory(), "corvid/secret.key");
}

bool isSealed(std::string_view stored) { return stored.starts_with(kSealedPrefix); }

Result<std::vector<unsigned char>> decodeSealed(std::string_view stored) {
    if (!isSealed(stored)) return Error::plain("the value is not a sealed secret");
    const std::string_view body = stored.substr(kSealedPrefix.size());
    // Bounds the work before decoding. The encoded length includes a terminating NUL, so the limit
    // is one character generous; the buffer size below still holds the decoder to kMaxSealedBytes.
    if (body.size() > sodium_base64_ENCODED_LEN(kMaxSealedBytes, kBase64))
        return Error::plain("the sealed secret is longer than any this workstation seals");
    PLAT_TRY(startSodium());
    std::vector<unsigned char> bytes(kMaxSealedBytes);
    std::size_t length = 0;
    const char* end = nullptr;
    // No characters are ignored, so a blank or line break inside is an error. The decoder may stop
    // early and still succeed, hence the check that it reached the end.
    if (sodium_base642bin(bytes.data(), bytes.size(), body.data(), body.size(), nullptr, &length, &end, kBase64) != 0 ||
        end != body.data() + body.size())
        return Error::plain("the sealed secret is not valid base64");
    // Exactly nonce plus tag is allowed and means an empty secret. openSecret relies on this check
    // when it subtracts both lengths.
    if (length < kNonceBytes + kTagBytes) return Error::plain("the sealed secret is too short to hold a secret");
    bytes.resize(length);
    return bytes;
}

Result<std::string> sealSecret(std::string_view plain) {
    if (plain.size() > kMaxSecretBytes)
        return Error::plain("a secret is at most " + std::to_string(kMaxSecretBytes) + " bytes long");
    PLAT_TRY(startSodium());
    Key key;
    if (auto loaded = loadOrCreateKey(key); !loaded) return loaded.error().within("cannot seal the secret");

    std::vector<unsigned char> sealed(kNonceBytes + kTagBytes + plain.size());
    // A fresh nonce for every seal is essential, since secretbox must not use one twice under the
    // same key. It also makes equal secrets seal to different texts.
    randombytes_buf(sealed.data(), kNonceBytes);
    crypto_secretbox_easy(sealed.data() + kNonceBytes, reinterpret_cast<const unsigned char*>(plain.data()),
                          plain.size(), sealed.data(), key.bytes);
    std::string text(sodium_base64_ENCODED_LEN(sealed.size(), kBase64), '\0');
    sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), kBase64);
    // Drops the NUL that the encoded length counts: an empty secret has 40 bytes, which need 57
    // characters of room and leave 56.
    text.resize(std::strlen(text.c_str()));
    return std::string(kSealedPrefix) + text;
}

// A value without the prefix comes back unchanged, with neither the key nor libsodium touched.
Result<std::string> openSecret(std::string_view stored) {
    if (!isSealed(stored)) return std::string(stored);
    auto sealed = decodeSealed(stored);
    if (!sealed) return sealed.error().within("cannot open the sealed secret");
    Key key;
    // A missing key is an error here, not a reason to create one: a new key could not open what an
    // older one sealed.
    if (auto loaded = readKey(secretKeyPath(), key); !loaded) return loaded.error().within("cannot open the sealed secret");

    const std::vector<unsigned char>& bytes = sealed.value();
    std::string plain(bytes.size() - kNonceBytes - kTagBytes, '\0');
    // The tag is verified as part of opening, so changed bytes and a wrong key fail in the same
    // way and cannot be told apart.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), bytes.data() + kNonceBytes,
                                   bytes.size() - kNonceBytes, bytes.data(), key.bytes) != 0) {
        sodium_memzero(plain.data(), plain.size());
        return Error::plain("cannot open the sealed secret: it was changed, or sealed under another key than " +
                            secretKeyPath());
    }
    return plain;
}

}  // namespace plat
