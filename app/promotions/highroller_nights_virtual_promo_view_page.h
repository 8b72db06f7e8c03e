#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace libvint {
class CDisplayObject;
class CTextField;
}  // namespace libvint

// The promotions view's page of the high-roller nights promotion: its
// layout with one info text (chosen for monetary or play-money players) and
// a read-more link; it lists nothing and handles no message. Owned by the
// view's page cache; message thread, display changes under the stage lock.
class CHighrollerNightsVirtualPromoViewPage : public tndpokerlib::CPromotionPageBase {
 public:
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* readMore = nullptr;
    libvint::CTextField* promoInfo = nullptr;
  };

  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Create(tndpokerlib::IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant* params) override;
  bool Show(bool show) override;
  void SetOrientation(uint32_t orientation) override;
  void Resize(uint32_t orientation, libvint::IStage* stage) override;
  bool GetBannerTextures(CTndVariant& out) override;

  virtual void BindStage(libvint::IStage* stage, uint32_t orientation);

  SParts* GetParts() const { return m_parts.Current(); }

 private:
  void FindParts(SParts& parts);

  TTndString<char> m_prefix;
  TTndString<char> m_pageId;
  TTndString<char> m_langIdPromoInfoText;
  TTndString<char> m_promoInfoText;
  TTndString<char> m_langIdPromoInfoTextNonMonetary;
  TTndString<char> m_promoInfoTextNonMonetary;
  bool m_monetary = true;
  tndpokerlib::TTndStageBindings<SParts> m_parts;
};
