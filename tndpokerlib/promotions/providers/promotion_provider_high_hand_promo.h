#pragma once

#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/promotions/providers/promotion_single_item_provider.h"

namespace tndpokerlib {

class ITndPokerDBHighHandPromoTable;

// The best-hands promotion ("besthands"): the best-hands table's running
// window, priority, progress and end, announced with 111243 whenever the
// table's change message shows a new running state. Its eligibility and
// opt-in key is the table's kind ("besthand"), not the provider id. Made
// and owned by the hub; the table locks itself, so the item needs no lock.
class CPromotionProviderHighHandPromo : public TPromotionSingleItemProvider<IPromotionProviderItem> {
 public:
  using TPromotionSingleItemProvider::TPromotionSingleItemProvider;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& entry) override;
  bool Start() override { return StartWithTable(); }
  void Shutdown() override;

  SPromotionProgress GetProgress() override;
  bool IsOptInAllowed() override;
  bool CanOptIn(const TTndString<char>& category, bool fromBanner) override;

 protected:
  TTndString<char> EligibilityKey() const override;
  TTndString<char> OptInKey() const override { return EligibilityKey(); }
  bool ListsItselfInAll() const override { return false; }
};

}  // namespace tndpokerlib
