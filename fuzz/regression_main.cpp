// The regression program of the fuzz entries in the test build: runs the
// entry its first argument names on every file of the folders given after it
// (sub-folders included), in name order, under the build's sanitizers. A
// folder that does not exist is skipped (a target has no saved crashes until
// one is found), but no input at all fails, so that a lost corpus shows.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::vector<std::filesystem::path> InputsUnder(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int index = 2; index < argc; ++index) {
    std::error_code error;
    if (!std::filesystem::is_directory(argv[index], error)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[index])) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  const auto entry = argc > 1 ? FuzzEntries().find(argv[1]) : FuzzEntries().end();
  if (entry == FuzzEntries().end()) {
    std::fprintf(stderr, "usage: %s <fuzz entry> <input folder>...\n", argv[0]);
    return 2;
  }
  LLVMFuzzerInitialize(&argc, &argv);
  const std::vector<std::filesystem::path> inputs = InputsUnder(argc, argv);
  if (inputs.empty()) {
    std::fprintf(stderr, "no input files in the folders given\n");
    return 1;
  }
  for (const std::filesystem::path& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) {
      std::fprintf(stderr, "cannot read %s\n", path.c_str());
      return 1;
    }
    // Printed first, so that a crash names its input.
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
    // libFuzzer never passes a null pointer, even for an empty input.
    const uint8_t none = 0;
    entry->second(bytes.empty() ? &none : bytes.data(), bytes.size());
  }
  std::printf("%zu inputs passed\n", inputs.size());
  return 0;
}
