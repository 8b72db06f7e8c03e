#include "tndpokerlib/net/internal/xmpp_log_filter.h"

#include <openssl/evp.h>

namespace tndpokerlib {

namespace {

TTndString<char> Base64(const TTndString<char>& bytes) {
  std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
  const int length =
      EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  return TTndString<char>(std::string(reinterpret_cast<const char*>(out.data()), length > 0 ? length : 0));
}

void ReplaceAll(TTndString<char>& text, const TTndString<char>& secret) {
  if (secret.empty()) return;
  for (size_t at = text.find(secret); at != TTndString<char>::npos; at = text.find(secret, at + 3)) {
    text.replace(at, secret.size(), "***");
  }
}

}  // namespace

TTndString<char> TndRedactXmppSecrets(const TTndString<char>& line, const std::vector<TTndString<char>>& secrets) {
  TTndString<char> redacted = line;
  for (const TTndString<char>& secret : secrets) {
    if (secret.empty()) continue;
    ReplaceAll(redacted, secret);
    ReplaceAll(redacted, Base64(secret));
  }
  return redacted;
}

}  // namespace tndpokerlib
