#pragma once

#include <string>
#include <string_view>

// Protection of the data that pages store through the client: AES-256-GCM
// under a random key of this user, kept in a key file only its owner may
// read (mode 0600), made on first use. The protected form is Base64 text of
// a version byte, a random 96-bit nonce, the cipher text and the 128-bit
// tag, so a text changed in any byte, or made under another key, fails to
// unprotect instead of giving other bytes. The key file stands for the
// user's logon secret the platform would bind to: anyone who can read the
// file as this user can unprotect. Any thread; each call reads the file.
//   std::string text;
//   if (platform::protection::Protect(keyFile, "secret", text)) ...
namespace platform::protection {

// The size of the key file's key, in bytes.
inline constexpr size_t kKeyBytes = 32;

// Protects the bytes into `text`. Makes the key file (and its folder) when
// it is missing; two processes making it at once end with one key. False,
// and `text` untouched, when the key file cannot be made or read, is not a
// regular file of this user with no access for others, or does not hold
// exactly one key.
bool Protect(const std::string& keyFile, std::string_view bytes, std::string& text);

// The bytes a Protect call under the same key file made. False, and `bytes`
// untouched, for a text that is not such a form (not Base64, too short,
// another version), that was changed, or that another key protected, and
// when the key file is missing or unusable as for Protect (a missing key
// file is never made here).
bool Unprotect(const std::string& keyFile, std::string_view text, std::string& bytes);

}  // namespace platform::protection
