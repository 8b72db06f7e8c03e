// Bytes as a TZif file. No crash or leak; a refused file leaves the zone
// answering UTC, and an accepted one answers every instant, from the first
// representable to the last (offsets are the file's own: the format bounds
// them only by recommendation).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "tndpokerlib/net/tzif_zone.h"

namespace {

void CheckInstants(const tndpokerlib::CTndTzifZone& zone) {
  const int64_t instants[] = {
      std::numeric_limits<int64_t>::min(), -(int64_t{1} << 59), -1, 0, 1, 1800000000, int64_t{1} << 40,
      std::numeric_limits<int64_t>::max()};
  for (const int64_t instant : instants) {
    int32_t offset = 0;
    std::string abbreviation;
    zone.Evaluate(instant, offset, abbreviation);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tndpokerlib::CTndTzifZone zone;
  if (!zone.Parse(data, size)) {
    int32_t offset = 7;
    std::string abbreviation = "x";
    zone.Evaluate(0, offset, abbreviation);
    if (offset != 0) std::abort();
    return 0;
  }
  CheckInstants(zone);
  return 0;
}
