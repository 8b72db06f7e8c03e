#include "tndpokerlib/table/formats/jackpot_sng_prize.h"

#include <cctype>
#include <cstdint>
#include <limits>

#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/services/server_value_readers.h"

namespace tndpokerlib {

namespace {

using TndRecord::MemberPointer;

bool IsContainer(const CTndVariant& value) {
  return value.GetType() == CTndVariant::TYPE_VECTOR || value.GetType() == CTndVariant::TYPE_MAP;
}

int64_t WholeNumber64(const CTndVariant& value) { return IsContainer(value) ? 0 : value.ToInt64(); }

int32_t WholeNumber32(const CTndVariant& value) { return IsContainer(value) ? 0 : value.ToInt32(); }

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

const CTndVariant* ListOrNull(const CTndVariant* value) {
  return value != nullptr && value->GetType() == CTndVariant::TYPE_VECTOR ? value : nullptr;
}

}  // namespace

bool TndParseJackpotSngPrizes(const CTndVariant* description, SJackpotSngPrize& prize) {
  if (description == nullptr) return false;
  int64_t total = prize.total;
  if (const CTndVariant* value = MemberPointer(description, "value")) {
    total = WholeNumber64(*value);
  } else if (const CTndVariant* prizes = MemberPointer(description, "prizes")) {
    total = 0;
    if (prizes->GetType() == CTndVariant::TYPE_VECTOR) {
      for (const TndVariantPtr& element : prizes->GetVector()) {
        const CTndVariant* amount = MemberPointer(MemberPointer(element.get(), "prize"), "value");
        if (amount != nullptr) total = SaturatingAdd(total, WholeNumber64(*amount));
      }
    }
  }
  // Written only on success, so that a failed parse leaves the record as it was.
  if (total <= 0) return false;
  prize.total = total;
  if (const CTndVariant* type = MemberPointer(description, "prizetype")) prize.prizeType = WholeNumber32(*type);
  if (const CTndVariant* count = MemberPointer(description, "mainprizeCount"))
    prize.mainPrizeCount = WholeNumber32(*count);
  prize.isTicket = prize.prizeType == 1 || prize.prizeType == 2;
  prize.value = prize.mainPrizeCount > 1 ? total / prize.mainPrizeCount : total;
  return true;
}

uint32_t TndJackpotSngColor(const CTndVariant& value) {
  uint32_t colour = 0;
  if (TndReadUInt32(value, colour)) return colour;
  if (value.GetType() != CTndVariant::TYPE_STRING) return 0;
  // A text whose digits run beyond 32 bits saturates; one without digits is 0.
  const TTndString<char>& text = value.GetStringRef();
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  if (at < text.size() && text[at] == '+') ++at;
  return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) ? std::numeric_limits<uint32_t>::max()
                                                                                : 0;
}

bool TndGetJackpotSngColorList(const CTndVariant* colorTable, CTndPokerSNGQueueRecord* queueRecord,
                               std::vector<uint32_t>& colors) {
  if (colorTable == nullptr || queueRecord == nullptr) return false;
  const CTndVariant* entry = nullptr;
  for (const TndVariantPtr& tag : queueRecord->GetTournamentTags()) {
    const TTndString<char> key = tag && tag->GetType() == CTndVariant::TYPE_STRING ? tag->GetStringRef() : "";
    if ((entry = MemberPointer(colorTable, key.c_str())) != nullptr) break;
  }
  const CTndVariant* topDefault = MemberPointer(colorTable, "default");
  const CTndVariant* chosen = nullptr;
  if (entry == nullptr) {
    chosen = topDefault;
  } else if (entry->GetType() == CTndVariant::TYPE_VECTOR) {
    chosen = entry;
  } else {
    const TTndString<char> variantTag = queueRecord->GetVariantTag();
    const CTndVariant* byVariant = variantTag.empty() ? nullptr : MemberPointer(entry, variantTag.c_str());
    if (byVariant != nullptr) {
      chosen = byVariant;
    } else if (const CTndVariant* entryDefault = MemberPointer(entry, "default")) {
      chosen = entryDefault;
    } else {
      chosen = topDefault;
    }
  }
  chosen = ListOrNull(chosen);
  if (chosen == nullptr) return false;
  colors.resize(chosen->Count());
  for (size_t i = 0; i < colors.size(); ++i) {
    const TndVariantPtr& element = chosen->GetVector()[i];
    colors[i] = element ? TndJackpotSngColor(*element) : 0;
  }
  return false;
}

}  // namespace tndpokerlib
