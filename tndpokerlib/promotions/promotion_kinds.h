#pragma once

#include "foundation/string.h"

namespace tndpokerlib {

// One kind of "promotionProviders" entry: the configured "id" that selects
// it, the provider class the hub builds, and the second interface id its
// items answer in QueryInterface (empty: only the base id).
struct SPromotionKind {
  const char* id;
  const char* providerClass;
  const char* itemInterfaceId;
};

// The kind an entry selects: its "id" when it names a kind (a known kind
// wins over "virtual"), else the virtual kind when the entry's "virtual" is
// true, else null. Ids are compared exactly, letter case included.
const SPromotionKind* TndFindPromotionKind(const TTndString<char>& id, bool entryIsVirtual);

inline constexpr const char* kTridoraPromoItemInterfaceId = "1abd6a11-2ec3-474e-9b69-379105123380";
inline constexpr const char* kPrizeDropItemInterfaceId = "3d0db5e0-5074-4111-9a21-1e1b65252e6f";
inline constexpr const char* kTridora21ItemInterfaceId = "8ee5ea1e-febc-400a-ad47-e9d35210695f";
inline constexpr const char* kDaysOfPromoItemInterfaceId = "47b88e55-fa92-4338-b086-65e72ae2ec86";
inline constexpr const char* kTridoBoostItemInterfaceId = "19c668f0-ee30-4150-a7cf-eacc3fdfa56d";
inline constexpr const char* kVirtualPromoItemInterfaceId = "990762fd-6aa1-4497-b9f4-360b116dbe4d";
inline constexpr const char* kBingoItemInterfaceId = "3080159d-af24-497e-aa02-a276d61999b3";
inline constexpr const char* kSportsPredictorItemInterfaceId = "6dbaeda8-cfd2-41f5-a76b-1f2d6d6191f9";
inline constexpr const char* kBonusTimeItemInterfaceId = "19ac617c-ebd5-4577-b570-6dc7a738fde7";

}  // namespace tndpokerlib
