// The jackpot sit-and-go's readers of server and definition data: the prize
// descriptions of the lottery details and the tag-keyed colour tables, for
// a queue record whose tags and variant tag come from the input too.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/table/formats/jackpot_sng_prize.h"

namespace {

CTndVariant Parse(const std::string& json) {
  CTndVariant value;
  try {
    tnddefparser::CTndDefinitionParser2 parser(json.c_str(), static_cast<int>(json.size()));
    parser.ParseVariant(value);
  } catch (...) {
    value.Clear();
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string queue = input.ConsumeRandomLengthString(256);
  const std::string variantTags = input.ConsumeRandomLengthString(64);
  const CTndVariant description = Parse(input.ConsumeRemainingBytesAsString());
  tndpokerlib::SJackpotSngPrize prize;
  const tndpokerlib::SJackpotSngPrize before = prize;
  if (!tndpokerlib::TndParseJackpotSngPrizes(&description, prize) && prize.total != before.total) __builtin_trap();
  if (prize.mainPrizeCount > 1 && prize.value > prize.total) __builtin_trap();
  // Each mode of a lottery's list, as the lottery reads them.
  CTndVariant* modes = nullptr;
  if (description.TryGet("modeList", &modes) && modes->GetType() == CTndVariant::TYPE_VECTOR) {
    for (const TndVariantPtr& mode : modes->GetVector()) {
      tndpokerlib::SJackpotSngPrize modePrize;
      tndpokerlib::TndParseJackpotSngPrizes(mode.get(), modePrize);
    }
  }
  auto record = std::make_shared<tndpokerlib::CTndPokerSNGQueueRecord>();
  record->Update(Parse(queue));
  const CTndVariant candidates = Parse(variantTags);
  if (candidates.GetType() == CTndVariant::TYPE_VECTOR) record->ResolveTag(candidates.GetVector());
  std::vector<uint32_t> colors = {1};
  tndpokerlib::TndGetJackpotSngColorList(&description, record.get(), colors);
  return 0;
}
