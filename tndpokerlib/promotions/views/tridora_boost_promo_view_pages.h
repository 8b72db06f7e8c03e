#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace libvint {
class CDisplayObject;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class ITridoBoostPromotionProviderItem;

// The combined promotions view's page of "tridoboost": one item per boosted
// buy-in tier (icon in the tier's colour, information, games and reward
// texts by tier number), a read-more link and the promotion's end date.
// Tiers, colours, text prefixes and paths are fixed by Create. Owned by the
// view's page cache; message thread, display changes under the stage lock.
class CTridoraBoostPromoViewPages : public CPromotionPageBase {
 public:
  struct STier {
    libvint::CDisplayObject* item = nullptr;
    libvint::CDisplayObject* icon = nullptr;
    libvint::CTextField* info = nullptr;
    libvint::CTextField* games = nullptr;
    libvint::CTextField* reward = nullptr;
  };
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* readMore = nullptr;
    libvint::CTextField* endDate = nullptr;
    std::vector<STier> tiers;
  };

  CTridoraBoostPromoViewPages();
  ~CTridoraBoostPromoViewPages() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant* params) override;
  bool Show(bool show) override;
  void SetOrientation(uint32_t orientation) override;
  void Resize(uint32_t orientation, libvint::IStage* stage) override;
  bool GetBannerTextures(CTndVariant& out) override;

  virtual void BindStage(libvint::IStage* stage, uint32_t orientation);
  virtual void Refresh();

  SParts* GetParts() const { return m_parts.Current(); }

 private:
  void BindTiers(libvint::IStage* stage, SParts& parts, uint32_t orientation);

  TTndString<char> m_rootName;
  CTndVariant m_definitions[2];
  CTndVariant m_patterns[2];
  std::vector<uint32_t> m_colours;
  std::vector<int32_t> m_tiers;
  TTndString<char> m_infoPrefix;
  TTndString<char> m_rewardPrefix;
  TTndString<char> m_gamesPrefix;
  TTndStageBindings<SParts> m_parts;
  ITridoBoostPromotionProviderItem* m_boost = nullptr;
};

}  // namespace tndpokerlib
