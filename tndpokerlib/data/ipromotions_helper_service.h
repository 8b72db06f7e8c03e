#pragma once

#include <vector>

#include "foundation/string.h"
#include "tndpokerlib/poker_lib_service.h"

namespace tndpokerlib {

class IPromotionProvider;
class IPromotionProviderItem;
struct SPromotionTableFilter;

// The service GUID of the promotions hub in the service container.
inline constexpr const char* kPromotionsHelperServiceGuid = "b854e57b-0034-4aac-ba31-8925906d6ab3";

// The promotions hub as providers, views and the data store see it: the
// providers by id, their items, and the player's opt-in states. Built above
// the data store (tndpokerlib/promotions) and found in the service container.
// Item and provider pointers are borrowed until the providers stop.
class IPromotionsHelperService : public ITndPokerLibService {
 public:
  ~IPromotionsHelperService() override = default;

  // The first item, providers in ascending id order, that answers
  // `interfaceId` (and is available, when asked), stored in `out`; false,
  // `out` untouched, when none does.
  virtual bool QueryItemInterface(const char* interfaceId, bool availableOnly, void** out) = 0;
  virtual bool HasAvailableItems(const SPromotionTableFilter* filter) = 0;
  virtual std::vector<IPromotionProvider*> GetProvidersWithItems(const SPromotionTableFilter* filter) = 0;
  virtual std::vector<IPromotionProviderItem*> CollectItems(const SPromotionTableFilter* filter,
                                                            bool optInAllowedOnly) = 0;
  virtual IPromotionProvider* GetProvider(const TTndString<char>& providerId, bool availableOnly) = 0;
  virtual IPromotionProviderItem* FindItem(const TTndString<char>& itemId, bool availableOnly) = 0;
  virtual bool HasActivatedItems() = 0;
  // An empty jurisdiction is the player's own.
  virtual bool IsMonetary(const TTndString<char>& jurisdiction) = 0;
  // 0-3 (promotion_types.h).
  virtual int32_t GetOptInState(const TTndString<char>& category) = 0;
  virtual bool SelectOptIn(const TTndString<char>& category, bool optIn) = 0;
  // Opt-in handling is on since the last login.
  virtual bool AreOptInsKnown() = 0;
  // The greatest known category that begins with the promotion id.
  virtual bool FindOptInCategory(const TTndString<char>& promotionId, TTndString<char>& outCategory) = 0;
  // Between Start and Stop.
  virtual bool IsStarted() = 0;

  // The names other parts of the client use; each forwards to the operation named.
  // HasAvailableItems.
  bool HasItems(const SPromotionTableFilter* filter) { return HasAvailableItems(filter); }
  // CollectItems, appending to `out`; true when something was appended.
  bool CollectItems(std::vector<IPromotionProviderItem*>& out, const SPromotionTableFilter* filter,
                    bool optInAllowedOnly) {
    const std::vector<IPromotionProviderItem*> items = CollectItems(filter, optInAllowedOnly);
    out.insert(out.end(), items.begin(), items.end());
    return !items.empty();
  }
};

}  // namespace tndpokerlib
