// The stored text of a secret (a profile value), on any bytes.
//
// Checked:
// - a text that is not sealed opens to itself;
// - a sealed text that decodes carries at least a nonce and a tag, and no
//   more than the longest secret a workstation seals; its bytes, written out
//   in base64 again, decode to the same bytes;
// - no text made without the key opens: a sealed text from the input is an
//   error, never a secret (forging one would need the key);
// - the input sealed as a secret opens to itself, when it is not too long.
#include "fuzz_check.h"
#include "platform/config/secret_store.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kOverhead = 24 + 16;   // nonce and tag

const std::string& keyFile() {
    static const std::string path = [] {
        std::string p = fuzzcheck::scratchDirectory() + "/secret.key";
        setenv("CORVID_SECRET_KEY", p.c_str(), 1);
        return p;
    }();
    return path;
}

std::string base64(const std::vector<unsigned char>& bytes) {
    static const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)keyFile();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    auto opened = plat::openSecret(text);
    if (!plat::isSealed(text)) {
        CHECK(opened, fuzzcheck::escaped(text));
        CHECK(opened.value() == text, fuzzcheck::escaped(text));
    } else {
        CHECK(!opened, fuzzcheck::escaped(text));
        CHECK(!opened.error().message.empty());
    }

    if (auto decoded = plat::decodeSealed(text)) {
        const auto& bytes = decoded.value();
        CHECK(bytes.size() >= kOverhead, fuzzcheck::escaped(text));
        CHECK(bytes.size() <= kOverhead + plat::kMaxSecretBytes, fuzzcheck::escaped(text));
        auto again = plat::decodeSealed(std::string(plat::kSealedPrefix) + base64(bytes));
        CHECK(again && again.value() == bytes, fuzzcheck::escaped(text));
    } else {
        CHECK(!decoded.error().message.empty());
    }

    if (size <= plat::kMaxSecretBytes) {
        auto sealed = plat::sealSecret(text);
        CHECK(sealed, sealed ? std::string() : sealed.error().message);
        CHECK(plat::isSealed(sealed.value()));
        auto back = plat::openSecret(sealed.value());
        CHECK(back && back.value() == text, fuzzcheck::escaped(text));
    }
    return 0;
}
