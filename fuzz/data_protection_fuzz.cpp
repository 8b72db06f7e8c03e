// A protected text as a page hands it back to be unprotected, under a key
// file holding the bytes 0, 1, ... 31 (the seeds are made under that key).
// No crash, leak or undefined behaviour; a refused text leaves the output
// untouched, an accepted one is as long as protecting its bytes again gives;
// the input's bytes protect and unprotect back to themselves, and their
// protected text with one byte changed, cut short or lengthened is refused.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include "platform/data_protection.h"
#include "platform/folders.h"

namespace {

// Under the entry's scratch home, which goes at exit.
const std::string& KeyFile() {
  static const std::string path = platform::folders::GetTestRoots()->scratch + "/protection/key";
  return path;
}

// The known key, written once, private as the protection requires.
struct SKnownKey {
  SKnownKey() {
    std::filesystem::create_directories(std::filesystem::path(KeyFile()).parent_path());
    const int file = ::open(KeyFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    uint8_t key[platform::protection::kKeyBytes];
    for (size_t index = 0; index < sizeof key; ++index) key[index] = static_cast<uint8_t>(index);
    if (file < 0 || ::write(file, key, sizeof key) != static_cast<ssize_t>(sizeof key)) std::abort();
    ::close(file);
  }
};

void CheckRoundTrip(std::string_view bytes) {
  std::string text;
  if (!platform::protection::Protect(KeyFile(), bytes, text)) std::abort();
  std::string back;
  if (!platform::protection::Unprotect(KeyFile(), text, back) || back != bytes) std::abort();
  // A changed byte, at a place the input picks, is refused.
  const size_t at = bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]) * text.size() / 256;
  std::string changed = text;
  changed[at] = changed[at] == 'A' ? 'B' : 'A';
  std::string untouched = "untouched";
  if (platform::protection::Unprotect(KeyFile(), changed, untouched) || untouched != "untouched") std::abort();
  if (platform::protection::Unprotect(KeyFile(), text.substr(0, text.size() - 4), untouched)) std::abort();
  if (platform::protection::Unprotect(KeyFile(), text + "AAAA", untouched)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SKnownKey key;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string bytes = "untouched";
  if (platform::protection::Unprotect(KeyFile(), input, bytes)) {
    // Only a text this key protected opens, and it has the same length as
    // one made now from the bytes it gave.
    std::string again;
    if (!platform::protection::Protect(KeyFile(), bytes, again) || again.size() != input.size()) std::abort();
  } else if (bytes != "untouched") {
    std::abort();
  }
  CheckRoundTrip(input);
  return 0;
}
