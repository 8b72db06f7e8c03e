#include <csignal>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "app/shell/talmir_app.h"
#include "app/shell/talmir_poker_manager.h"
#include "foundation/client_log.h"
#include "foundation/path_resolver.h"
#include "platform/folders.h"
#include "platform/instance_gate.h"
#include "platform/system.h"

// The XMPP library's TLS credentials live until the process ends; the leak
// checker of sanitized builds is told so, as the tests' is; so does
// fontconfig's configuration, behind the tooltips' fonts.
#if defined(__SANITIZE_ADDRESS__)
// The web engine keeps allocations of its own for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgnutls.so\nleak:libfontconfig.so\nleak:libWPEWebKit-1.1.so\n";
}
#endif

#if defined(__SANITIZE_THREAD__)
// As the tests' (tests/support/test_main.cpp): the libraries built without
// ThreadSanitizer go unchecked, their locks still seen.
extern "C" const char* __tsan_default_options() { return "ignore_noninstrumented_modules=1"; }
#endif

namespace {

// The gate every instance of the client meets at, one per user.
constexpr std::string_view kInstanceGateName = "f8d0feb2-4799-49a9-8950-bca75486ab57";
// A number of frames after which the client ends its main loop without
// asking; for runs that must end on their own.
constexpr const char* kExitAfterFramesVariable = "TND_EXIT_AFTER_FRAMES";

uint64_t ExitAfterFrames() {
  const char* text = std::getenv(kExitAfterFramesVariable);
  if (text == nullptr) {
    return 0;
  }
  uint64_t frames = 0;
  const char* end = text + std::strlen(text);
  const auto [rest, error] = std::from_chars(text, end, frames);
  return error == std::errc() && rest == end ? frames : 0;
}

void OnStopSignal(int) { CTalmirApp::RequestStop(); }

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int32_t RunFirstInstance(std::unique_ptr<platform::CInstanceGate> gate) {
  if (!CTalmirApp::StartWindowSystem()) {
    CClientLog::GetInstance()->Shutdown();
    return 1;
  }
  InstallStopSignals();
  int32_t result = 0;
  {
    CTalmirApp app(ExitAfterFrames());
    app.SetInstanceGate(std::move(gate));
    result = app.Run();
  }
  CClientLog::GetInstance()->Shutdown();
  return result;
}

}  // namespace

int main() {
  platform::system::IgnoreBrokenPipes();
  // "app:" is the program's own folder.
  platform::folders::ChangeWorkingDirectory(platform::folders::ExecutableDirectory());
  CTndPathResolver::GetInstance()->SetApplicationName("Morvik Poker");
  CTalmirPokerManager::Install();
  std::unique_ptr<platform::CInstanceGate> gate = platform::CInstanceGate::TryClaim(kInstanceGateName);
  if (gate == nullptr && platform::CInstanceGate::HandTo(kInstanceGateName, platform::ProcessCommandLine())) {
    return -1;
  }
  // Without a gate to claim or hand over to, the client still runs, alone.
  return RunFirstInstance(std::move(gate));
}
