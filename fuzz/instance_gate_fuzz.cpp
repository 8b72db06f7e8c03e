// A later start's command line as the instance gate hands it over: once
// through HandTo, as a later start of the client sends it, and once as raw
// bytes on the gate's socket, as any program of the user may write them. No
// crash, leak or undefined behaviour; both arrive, in the order sent, each
// cut at its first NUL byte and held to the hand-over size; HandTo's cut
// keeps whole UTF-8 sequences and loses nothing shorter.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/folders.h"
#include "platform/instance_gate.h"

namespace {

using platform::CInstanceGate;

constexpr const char* kName = "fuzz-gate";
// More than a socket's buffer would make the send wait for a reader that
// is this same thread.
constexpr size_t kMaxRawBytes = 64 * 1024;

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

struct SGate {
  std::string folder;
  std::unique_ptr<CInstanceGate> gate;
};

SGate& Gate() {
  static SGate held = [] {
    SGate made;
    // Under the entry's scratch home, which goes at exit.
    made.folder = platform::folders::GetTestRoots()->scratch + "/gates";
    std::filesystem::create_directories(made.folder);
    CInstanceGate::UseRuntimeFolderForTests(made.folder);
    made.gate = CInstanceGate::TryClaim(kName);
    if (!made.gate) std::abort();
    return made;
  }();
  return held;
}

void SendRaw(std::string_view bytes) {
  const std::string path = Gate().folder + "/" + kName + "/socket";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connection < 0 || ::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    std::abort();
  bytes = bytes.substr(0, kMaxRawBytes);
  while (!bytes.empty()) {
    const ssize_t sent = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) std::abort();
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  ::shutdown(connection, SHUT_WR);
  ::close(connection);
}

// HandTo's text: the input up to its first NUL, whole when short enough,
// else cut at most three bytes early and only to keep a sequence whole.
void CheckHandedText(std::string_view input, const std::string& text) {
  const std::string_view line = input.substr(0, input.find('\0'));
  if (line.size() <= CInstanceGate::kMaxHandoverBytes) {
    if (text != line) std::abort();
    return;
  }
  const size_t cut = text.size();
  if (line.compare(0, cut, text) != 0 || cut > CInstanceGate::kMaxHandoverBytes ||
      cut + 3 < CInstanceGate::kMaxHandoverBytes)
    std::abort();
  if (cut == CInstanceGate::kMaxHandoverBytes) return;
  if (IsContinuation(line[cut])) std::abort();
  for (size_t at = cut + 1; at <= CInstanceGate::kMaxHandoverBytes; ++at)
    if (!IsContinuation(line[at])) std::abort();
}

// Waits for the next hand-over; both were sent whole before this is asked.
std::string Next() {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    if (std::optional<std::string> text = Gate().gate->NextHandover()) return *text;
  }
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Gate();
  if (!CInstanceGate::HandTo(kName, input)) std::abort();
  SendRaw(input);
  CheckHandedText(input, Next());
  const std::string_view raw = input.substr(0, std::min(input.size(), CInstanceGate::kMaxHandoverBytes));
  if (Next() != raw.substr(0, raw.find('\0'))) std::abort();
  if (Gate().gate->NextHandover()) std::abort();
  return 0;
}
