// Secrets kept in configuration files: sealed with a key of the user's own.
//
// A sealed value is printable text that fits an INI value:
// "sealed:v1:" + base64 of a 24-byte nonce and the secretbox ciphertext
// (XSalsa20-Poly1305, with its 16-byte tag). The key is 32 random bytes in
// the user's key file (secretKeyPath()), made on the first seal. Anyone who
// can read the key file can open the secrets, so the file must be the
// user's own, a regular file, and readable by nobody else; one that is not
// is refused, never used.
//
// Rules a caller relies on:
// - A stored value that is not sealed (isSealed() false) is a plain value:
//   openSecret() gives it back as it is, without touching the key.
// - A sealed value that does not open (changed, cut, sealed under another
//   key, or no key file) is an error, never an empty or partial secret.
// - The layer never logs or traces a secret; buffers of its own that held
//   one are wiped. What it hands back belongs to the caller to wipe.
#pragma once

#include "platform/base/result.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

inline constexpr std::string_view kSealedPrefix = "sealed:v1:";
// The longest secret that seals (its sealed text stays well inside the 4,096
// characters a profile value is read with).
inline constexpr std::size_t kMaxSecretBytes = 1024;

// $CORVID_SECRET_KEY, else <user configuration directory>/corvid/secret.key.
std::string secretKeyPath();

// True when the text is a sealed value (it starts with kSealedPrefix);
// whether it opens is openSecret()'s business.
bool isSealed(std::string_view stored);

// The secret as a sealed value, under the user's key (made now if there is
// none yet).
Result<std::string> sealSecret(std::string_view plain);

// The secret a stored value holds: a plain value as it is, a sealed one
// opened under the user's key.
Result<std::string> openSecret(std::string_view stored);

// The nonce and ciphertext a sealed value carries, without opening it (the
// parsing half of openSecret()).
Result<std::vector<unsigned char>> decodeSealed(std::string_view stored);

}  // namespace plat
