// Every fuzz entry, in the fuzzer and in its regression program, gets a user
// tree of its own under the temporary folder, so that the client log and the
// data store's files never land in the real home. The tree goes at exit.
// This is every entry's LLVMFuzzerInitialize: an entry that needs more sets
// it up on its first input.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/client_log.h"
#include "foundation/path_resolver.h"
#include "platform/folders.h"

namespace {

std::string& ScratchRoot() {
  static std::string root;
  return root;
}

void RemoveScratchRoot() {
  CClientLog::GetInstance()->Flush();
  std::error_code ignored;
  std::filesystem::remove_all(ScratchRoot(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string root = (std::filesystem::temp_directory_path() / "tnd-fuzz-XXXXXX").string();
  if (mkdtemp(root.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  ScratchRoot() = root;
  for (const char* folder : {"/data", "/documents", "/scratch"}) std::filesystem::create_directories(root + folder);
  platform::folders::UseTestRoots({root + "/data", root + "/documents", root + "/scratch"});
  CTndPathResolver::GetInstance()->SetApplicationName("MorvikPoker");
  std::atexit(RemoveScratchRoot);
  return 0;
}
