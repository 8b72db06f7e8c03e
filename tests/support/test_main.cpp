#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/system.h"
#include "tests/support/fake_home.h"
#include "tests/support/temp_dir.h"
#ifdef TND_ENGINE_PARTS
#include "libvint/parts/engine_parts.h"
#endif

// gloox's GnuTLS client never frees its certificate credentials (and the
// system trust store loaded into them) when a TLS session ends; that leak of
// the library is not the tests'. Every program that logs in over XMPP needs it.
// Fontconfig, behind the tooltips' fonts, keeps its configuration for the
// life of the process.
// The web engine keeps allocations of its own for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgnutls.so\nleak:libfontconfig.so\nleak:libWPEWebKit-1.1.so\n";
}

#if defined(__SANITIZE_THREAD__)
// The libraries built without ThreadSanitizer (the web engine, GLib, the TLS
// and XMPP libraries) meet on locks and atomics of their own, which it cannot
// see: the memory their calls into its interceptors touch goes unchecked,
// while the locks they take through them still order our threads.
extern "C" const char* __tsan_default_options() { return "ignore_noninstrumented_modules=1"; }
#endif

namespace {

// A death test's child re-runs this program with gtest's internal flag and
// may end without unwinding: it works inside its parent's run folder.
bool IsDeathTestChild(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strstr(argv[i], "internal_run_death_test") != nullptr) return true;
  }
  return false;
}

}  // namespace

// Every test program runs with the known folders in a fresh tree of its own,
// removed at exit, so that no test reaches the real home. Every temporary
// folder of the run, a child's or a peer's included, lies in one run folder
// removed at exit, so that a child that exits early leaves nothing behind.
// Programs that bring the engine up register its own parts first, as the
// client's start-up does.
// A peer that drops its connection fails the write, as in the client, instead
// of ending the run.
int main(int argc, char** argv) {
  platform::system::IgnoreBrokenPipes();
  std::optional<CTempDir> runFolder;
  if (!IsDeathTestChild(argc, argv)) {
    runFolder.emplace();
    const std::string& path = runFolder->Path();
    setenv("TMPDIR", path.substr(0, path.size() - 1).c_str(), 1);
  }
  testing::InitGoogleTest(&argc, argv);
#ifdef TND_ENGINE_PARTS
  libvint::RegisterEngineParts();
#endif
  const CFakeHome home;
  return RUN_ALL_TESTS();
}
