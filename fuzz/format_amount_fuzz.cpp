#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/format_amount.h"

namespace {

const char* const kKeys[] = {"currency",   "currency_nd",    "integer",  "compact",       "long",
                             "long_cents", "long_thousands", "coinsize", "coinsize_cent", "credits"};

}  // namespace

// Any configured templates, then every kind (and two unknown ones) on fuzzed and
// extreme amounts: printf must never be handed a template it would misread.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  libvint::CTndFormatAmount::Settings settings;
  for (const char* key : kKeys) {
    if (input.ConsumeBool()) {
      settings[key] = input.ConsumeRandomLengthString(64);
    }
  }
  libvint::CTndFormatAmount format;
  format.Configure(settings);
  const int64_t amounts[] = {input.ConsumeIntegral<int64_t>(), 0, 50, -50, 123456789, INT64_MIN, INT64_MAX};
  for (int64_t amount : amounts) {
    for (int32_t kind = -1; kind <= 12; ++kind) {
      if (format.Format(amount, kind).size() > 1u << 20) {
        __builtin_trap();
      }
    }
  }
  return 0;
}
