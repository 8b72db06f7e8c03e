#pragma once

#include "tndpokerlib/promotions/banners/poker_promo_banners_provider_promotion_base.h"

namespace tndpokerlib {

class IPromotionProviderItem;
class IPromotionProviderItemTridora21;

// The banner of the token wheel ("tridora21"): shown while the wheel's item
// is available, the player has attempts left today and has opted in; the
// item is looked up again on the wheel's progress messages, as the
// promo-games provider may build it after login. Owned by the banner service.
class CTndPokerPromoBannersProviderTridora21Promo : public CTndPokerPromoBannersProviderPromotionBase {
 public:
  explicit CTndPokerPromoBannersProviderTridora21Promo(const STndClientServicesContext& context);

  void Shutdown() override;
  bool Start() override;
  bool Stop() override;
  bool IsActive() override;
  virtual bool ResolveItem();

 protected:
  bool Reevaluates(uint32_t id, const CTndVariant& data) override;
  bool IsOwnCategory(const TTndString<char>& category) const override {
    return category == "tridora" || category == "dashboard";
  }
  bool InitKind(const CTndVariant&) override { return true; }

 private:
  IPromotionProviderItemTridora21* m_tokenItem = nullptr;
  IPromotionProviderItem* m_baseItem = nullptr;
};

}  // namespace tndpokerlib
