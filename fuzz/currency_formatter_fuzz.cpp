#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

// A configuration JSON (any shape, any templates), a language and a
// jurisdiction, then every kind of the three formats and every style on
// fuzzed and extreme amounts: no crash, no undefined behaviour, no runaway text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string language = input.ConsumeRandomLengthString(8);
  const std::string jurisdiction = input.ConsumeRandomLengthString(4);
  const int64_t fuzzedAmount = input.ConsumeIntegral<int64_t>();
  const std::string json = input.ConsumeRemainingBytesAsString();
  CTndVariant configuration;
  try {
    tnddefparser::CTndDefinitionParser2 parser(json.c_str(), static_cast<int>(json.size()));
    parser.ParseVariant(configuration);
  } catch (...) {
    configuration.Clear();
  }
  tndpokerlib::CTndPokerCurrencyFormatter formatter(configuration, nullptr);
  formatter.ConfigureForLanguage(language);
  formatter.SetJurisdiction(jurisdiction);
  const int64_t amounts[] = {fuzzedAmount, 0, 1, 99, -50, 123456789, INT64_MIN, INT64_MAX};
  for (int64_t amount : amounts) {
    for (int32_t kind = -1; kind <= 12; ++kind) {
      if (formatter.FormatEuro(amount, kind).size() > 1u << 20 ||
          formatter.FormatCredits(amount, kind).size() > 1u << 20 ||
          formatter.FormatNative(amount, kind).size() > 1u << 20)
        __builtin_trap();
    }
    for (uint32_t style = 0; style <= 8; ++style) {
      for (int flags = 0; flags < 4; ++flags) {
        if (formatter.FormatAmount(amount, style, flags & 1, flags & 2).size() > 1u << 20) __builtin_trap();
      }
    }
  }
  return 0;
}
