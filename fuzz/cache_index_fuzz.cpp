// Bytes as the web cache's index file: no crash or leak, a text the reader
// takes prints back to a text it takes again with the same entries (the index
// is a hash map, so the lines may come in another order), and a refused text
// leaves the index empty.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tndpokerlib/media/cached_files_index.h"

namespace {

std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tndpokerlib::CTndCachedFilesIndex index;
  if (!index.Parse(reinterpret_cast<const char*>(data), size)) {
    if (index.GetCount() != 0) std::abort();
    return 0;
  }
  const TTndString<char> printed = index.Serialize();
  tndpokerlib::CTndCachedFilesIndex again;
  if (!again.Parse(printed.data(), printed.size()) || again.GetCount() != index.GetCount()) std::abort();
  if (SortedLines(again.Serialize()) != SortedLines(printed)) std::abort();
  return 0;
}
