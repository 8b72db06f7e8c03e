#include "tndpokerlib/casino/cip_address.h"

#include <cctype>
#include <cstring>

namespace tndpokerlib {
namespace {

bool StartsWithNoCase(const TTndString<char>& text, const char* prefix) {
  const size_t length = std::strlen(prefix);
  if (text.size() < length) return false;
  for (size_t i = 0; i < length; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool TndIsSafeHttpAddress(const TTndString<char>& address) {
  size_t schemeLength = 0;
  if (StartsWithNoCase(address, "http://")) schemeLength = 7;
  if (StartsWithNoCase(address, "https://")) schemeLength = 8;
  if (schemeLength == 0 || address.size() == schemeLength) return false;
  for (size_t i = 0; i < address.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(address[i]);
    if (c <= 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace tndpokerlib
