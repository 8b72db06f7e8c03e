#pragma once

#include "tndpokerlib/promotions/banners/poker_promo_banners_provider_promotion_base.h"

namespace tndpokerlib {

class IPromotionProviderItemTridoraPromo;

// The banner of the jackpot format's launch promotion ("tridoraPromo"):
// shown while the launch item is available (and has levels, unless told
// otherwise) and the player has opted in; starts only when the login's
// token value under "tokenKeyEnabled" is true. Owned by the banner service.
class CTndPokerPromoBannersProviderTridoraPromo : public CTndPokerPromoBannersProviderPromotionBase {
 public:
  explicit CTndPokerPromoBannersProviderTridoraPromo(const STndClientServicesContext& context);

  void Shutdown() override;
  bool Start() override;
  bool IsActive() override;

 protected:
  bool Reevaluates(uint32_t id, const CTndVariant& data) override;
  bool IsOwnCategory(const TTndString<char>& category) const override { return category == "tridora"; }
  bool InitKind(const CTndVariant& entry) override;

 private:
  TTndString<char> m_tokenKey;
  bool m_activeOnlyWithEntries = true;
  IPromotionProviderItemTridoraPromo* m_item = nullptr;
};

}  // namespace tndpokerlib
