#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "foundation/variant.h"
#include "tndpokerlib/promotions/providers/promotion_single_item_provider.h"

namespace tndpokerlib {

// The tournament cup ("frenchcup"): on for good with "activeStatus" 1 of
// the client configuration's "promotionFrenchCup", or, with 2, once the
// first tournament-list update after Start shows a tournament carrying one
// of its tags. Owned by the hub (Init, Start, Stop, OnMessage on the window
// message thread); the item is read from view threads, so the flags are
// atomic and the tags are written only by Init.
class CPromotionProviderFrenchCup : public TPromotionSingleItemProvider<IPromotionProviderItem> {
 public:
  explicit CPromotionProviderFrenchCup(const STndClientServicesContext& context);

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& entry) override;
  bool Start() override;
  bool Stop() override;
  bool GetItems(const SPromotionTableFilter* filter, bool optInAllowedOnly,
                std::vector<IPromotionProviderItem*>& out) override;

  // Whether a tournament of the list carries one of the tags.
  virtual bool DetermineActive();

  bool IsAvailable(const SPromotionTableFilter* filter) override;
  bool IsMonetary() override;
  int32_t GetPriority() override;
  int64_t GetEndTime() override { return 0; }
  SPromotionProgress GetProgress() override { return SPromotionProgress{}; }
  bool IsOptInAllowed() override { return false; }
  bool CanOptIn(const TTndString<char>&, bool) override { return false; }
  bool OptIn(const TTndString<char>&) override { return false; }

 protected:
  bool ListsItselfInAll() const override { return false; }

 private:
  std::atomic<int32_t> m_priority{kPromotionNoPriority};
  std::atomic<int32_t> m_activeStatus{0};
  std::atomic<bool> m_needsEvaluation{true};
  std::atomic<bool> m_activeDetermined{false};
  // A copy of the tags: the configuration may be replaced meanwhile.
  CTndVariant m_determineActiveStatusTags;
};

}  // namespace tndpokerlib
