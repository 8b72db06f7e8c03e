#pragma once

#include <vector>

#include "tndpokerlib/promotions/banners/ipoker_promo_banners_provider.h"

namespace tndpokerlib {

// The fixed banner ("singleStatic"): its content lives in the carousel's
// page definition, so it is there for every category whenever it is
// enabled. Owned by the banner service, called under its lock.
class CTndPokerPromoBannersProviderStaticSingleBanner : public ITndPokerPromoBannersProvider {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant& entry) override;
  void Shutdown() override {}
  bool Start() override { return IsActive(); }
  bool Stop() override { return true; }
  bool IsActive() override { return m_enabled; }
  const TTndString<char>& GetId() override { return m_id; }
  int32_t GetType() override { return kPromoBannerTypeStaticSingle; }
  bool CollectBanners(const TTndString<char>& category, bool includeNonCategorized,
                      std::vector<SPromoBannerEntry>& out) override;

 private:
  bool m_enabled = false;
  TTndString<char> m_id;
  SPromoBannerEntry m_banner;
};

// A configuration value as a banner priority: integers as they are,
// fractions cut, true 1, a text by its leading decimal number, else 0.
int32_t TndBannerPriorityOf(const CTndVariant& value);

}  // namespace tndpokerlib
