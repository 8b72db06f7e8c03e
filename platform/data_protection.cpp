#include "platform/data_protection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace platform::protection {

namespace {

constexpr uint8_t kVersion = 1;
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;

using TKey = std::array<uint8_t, kKeyBytes>;

// Wipes the key when it goes out of scope.
struct SKeyHolder {
  TKey key{};
  ~SKeyHolder() { OPENSSL_cleanse(key.data(), key.size()); }
};

struct SCipherFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using TCipher = std::unique_ptr<EVP_CIPHER_CTX, SCipherFree>;

class CDescriptor {
 public:
  explicit CDescriptor(int descriptor) : m_descriptor(descriptor) {}
  ~CDescriptor() {
    if (m_descriptor >= 0) ::close(m_descriptor);
  }
  CDescriptor(const CDescriptor&) = delete;
  CDescriptor& operator=(const CDescriptor&) = delete;
  int Get() const { return m_descriptor; }

 private:
  int m_descriptor;
};

bool ReadExactly(int descriptor, uint8_t* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(descriptor, buffer + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

bool WriteExactly(int descriptor, const uint8_t* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t put = ::write(descriptor, buffer + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

enum class EKeyRead { Read, Missing, Unusable };

// A key file counts only as a regular file of this user that nobody else
// may read or write, holding exactly one key: a key others could read is
// no secret, and a damaged one is refused rather than replaced, which
// would make every stored text unreadable.
EKeyRead ReadKey(const std::string& keyFile, TKey& key) {
  // Non-blocking, so that a FIFO in the key's place is refused, not waited on.
  const CDescriptor file(::open(keyFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) return errno == ENOENT ? EKeyRead::Missing : EKeyRead::Unusable;
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
      (status.st_mode & 077) != 0 || status.st_size != static_cast<off_t>(kKeyBytes)) {
    return EKeyRead::Unusable;
  }
  return ReadExactly(file.Get(), key.data(), key.size()) ? EKeyRead::Read : EKeyRead::Unusable;
}

// Writes a new key into a private temporary file and links it under the
// key file's name, so that readers never see a part-written key and a
// second process making one at the same time keeps the first key.
bool MakeKey(const std::string& keyFile) {
  const std::filesystem::path folder = std::filesystem::path(keyFile).parent_path();
  std::error_code error;
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (error) return false;
  std::string pattern = keyFile + ".XXXXXX";
  const CDescriptor file(::mkostemp(pattern.data(), O_CLOEXEC));
  if (file.Get() < 0) return false;
  SKeyHolder fresh;
  const bool written = ::fchmod(file.Get(), 0600) == 0 && RAND_bytes(fresh.key.data(), kKeyBytes) == 1 &&
                       WriteExactly(file.Get(), fresh.key.data(), kKeyBytes) && ::fsync(file.Get()) == 0;
  const bool linked = written && (::link(pattern.c_str(), keyFile.c_str()) == 0 || errno == EEXIST);
  ::unlink(pattern.c_str());
  return linked;
}

bool LoadOrMakeKey(const std::string& keyFile, TKey& key) {
  const EKeyRead read = ReadKey(keyFile, key);
  if (read != EKeyRead::Missing) return read == EKeyRead::Read;
  return MakeKey(keyFile) && ReadKey(keyFile, key) == EKeyRead::Read;
}

std::string EncodeBase64(const std::vector<uint8_t>& bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
  text.resize(static_cast<size_t>(length));
  return text;
}

bool IsBase64Character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Strict: padded groups of four, the alphabet only, "=" only at the end,
// and the one spelling of the bytes (unused bits zero), so that no changed
// text reads as the same bytes. OpenSSL's block decoder alone would skip
// blanks and keep the padding's zero bytes.
bool DecodeBase64(std::string_view text, std::vector<uint8_t>& bytes) {
  if (text.empty() || text.size() % 4 != 0) return false;
  size_t padding = 0;
  if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  for (size_t index = 0; index < text.size() - padding; ++index) {
    if (!IsBase64Character(text[index])) return false;
  }
  bytes.assign(text.size() / 4 * 3, 0);
  const int length =
      EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (length < 0 || static_cast<size_t>(length) < padding) return false;
  bytes.resize(static_cast<size_t>(length) - padding);
  return EncodeBase64(bytes) == text;
}

bool Seal(const TKey& key, std::string_view bytes, std::vector<uint8_t>& sealed) {
  sealed.assign(1 + kNonceBytes + bytes.size() + kTagBytes, 0);
  sealed[0] = kVersion;
  uint8_t* nonce = sealed.data() + 1;
  uint8_t* cipherText = nonce + kNonceBytes;
  if (RAND_bytes(nonce, kNonceBytes) != 1) return false;
  const TCipher context(EVP_CIPHER_CTX_new());
  int length = 0;
  if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
      EVP_EncryptUpdate(context.get(), nullptr, &length, sealed.data(), 1) != 1) {
    return false;
  }
  if (!bytes.empty() &&
      EVP_EncryptUpdate(context.get(), cipherText, &length, reinterpret_cast<const uint8_t*>(bytes.data()),
                        static_cast<int>(bytes.size())) != 1) {
    return false;
  }
  return EVP_EncryptFinal_ex(context.get(), cipherText + bytes.size(), &length) == 1 &&
         EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, cipherText + bytes.size()) == 1;
}

// The version byte is authenticated too, so a changed version fails.
bool Open(const TKey& key, const std::vector<uint8_t>& sealed, std::string& bytes) {
  if (sealed.size() < 1 + kNonceBytes + kTagBytes || sealed[0] != kVersion) return false;
  const uint8_t* nonce = sealed.data() + 1;
  const uint8_t* cipherText = nonce + kNonceBytes;
  const size_t cipherBytes = sealed.size() - 1 - kNonceBytes - kTagBytes;
  std::array<uint8_t, kTagBytes> tag{};
  std::copy(cipherText + cipherBytes, cipherText + cipherBytes + kTagBytes, tag.begin());
  std::string plain(cipherBytes, '\0');
  const TCipher context(EVP_CIPHER_CTX_new());
  int length = 0;
  if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
      EVP_DecryptUpdate(context.get(), nullptr, &length, sealed.data(), 1) != 1) {
    return false;
  }
  if (cipherBytes > 0 && EVP_DecryptUpdate(context.get(), reinterpret_cast<uint8_t*>(plain.data()), &length, cipherText,
                                           static_cast<int>(cipherBytes)) != 1) {
    return false;
  }
  if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1 ||
      EVP_DecryptFinal_ex(context.get(), reinterpret_cast<uint8_t*>(plain.data()) + cipherBytes, &length) != 1) {
    OPENSSL_cleanse(plain.data(), plain.size());
    return false;
  }
  bytes = std::move(plain);
  return true;
}

}  // namespace

bool Protect(const std::string& keyFile, std::string_view bytes, std::string& text) {
  SKeyHolder holder;
  std::vector<uint8_t> sealed;
  if (keyFile.empty() || !LoadOrMakeKey(keyFile, holder.key) || !Seal(holder.key, bytes, sealed)) return false;
  text = EncodeBase64(sealed);
  return true;
}

bool Unprotect(const std::string& keyFile, std::string_view text, std::string& bytes) {
  std::vector<uint8_t> sealed;
  if (!DecodeBase64(text, sealed)) return false;
  SKeyHolder holder;
  return !keyFile.empty() && ReadKey(keyFile, holder.key) == EKeyRead::Read && Open(holder.key, sealed, bytes);
}

}  // namespace platform::protection
