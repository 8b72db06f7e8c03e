#include "tndpokerlib/media/tournament_image_texture_id.h"

#include <openssl/evp.h>

#include <array>
#include <cctype>

namespace tndpokerlib {
namespace {

constexpr const char* kHttps = "https://";
constexpr const char* kHttp = "http://";
constexpr size_t kLongestExtension = 5;

TTndString<char> HostOf(const TTndString<char>& link, size_t schemeLength) {
  const size_t end = link.find_first_of("/?#", schemeLength);
  TTndString<char> authority = link.substr(schemeLength, end == TTndString<char>::npos ? end : end - schemeLength);
  if (const size_t at = authority.rfind('@'); at != TTndString<char>::npos) authority = authority.substr(at + 1);
  if (authority.starts_with("[")) return authority.substr(0, authority.find(']') + 1);
  return authority.substr(0, authority.find(':'));
}

bool IsAllowedLink(const TTndString<char>& link) {
  if (link.starts_with(kHttps)) return !HostOf(link, std::char_traits<char>::length(kHttps)).empty();
  if (!link.starts_with(kHttp)) return false;
  const TTndString<char> host = HostOf(link, std::char_traits<char>::length(kHttp));
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// ".png" of ".../banner.png?v=2"; empty when the last segment has none or an odd one.
TTndString<char> ExtensionOf(const TTndString<char>& link) {
  const TTndString<char> path = link.substr(0, link.find_first_of("?#"));
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == TTndString<char>::npos || (slash != TTndString<char>::npos && dot < slash)) return {};
  const TTndString<char> extension = path.substr(dot);
  if (extension.size() < 2 || extension.size() > kLongestExtension) return {};
  for (size_t i = 1; i < extension.size(); ++i)
    if (std::isalnum(static_cast<unsigned char>(extension[i])) == 0) return {};
  return extension;
}

}  // namespace

TTndString<char> TndTournamentImageTextureId(const TTndString<char>& link) {
  if (!IsAllowedLink(link)) return {};
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(link.data(), link.size(), digest.data(), &length, EVP_sha1(), nullptr) != 1) return {};
  TTndString<char> id = "mtt-img-";
  for (unsigned int i = 0; i < length; ++i) id += TTndString<char>::Format("%02x", digest[i]);
  return id + ExtensionOf(link);
}

}  // namespace tndpokerlib
