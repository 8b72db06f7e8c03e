// JSON text through CTndObject and back through our printer: no crash or
// leak, the printed text always parses as an object, and after two rounds
// printing and parsing reach a fixed point (the first round may still move a
// value such as -1e-7, which prints as -0.000000 and then as 0).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/json.h"
#include "foundation/object.h"

namespace {

TTndString<char> Round(const TTndString<char>& text) { return TndObjectToJson(CTndObject(text.c_str())); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const TTndString<char> first = Round(text);
  if (first.empty() || first.front() != '{' || first.back() != '}') std::abort();
  const TTndString<char> second = Round(first);
  if (first != "{}" && CTndObject(first.c_str()).GetEntries().empty()) std::abort();
  if (Round(second) != second) std::abort();
  return 0;
}
