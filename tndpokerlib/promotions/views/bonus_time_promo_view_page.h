#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class IBonusTimePromotionProviderItem;

// The combined promotions view's page of "bonustime": the current bonus's
// theme text, its prizes (collapsible), the games played of the games
// needed, the unfinished games with a resume button, a button that selects
// an eligible jackpot game in the lobby, the end date and a themed read-more
// link. Owned by the view's page cache; message thread, display changes
// under the stage lock.
class CBonusTimePromoViewPage : public CPromotionPageBase {
 public:
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* expandButton = nullptr;
    libvint::CImage* expandIndicator = nullptr;
    libvint::CDisplayObject* prizesContainer = nullptr;
    libvint::CTextField* prizes = nullptr;
    libvint::CTextField* description = nullptr;
    libvint::CTextField* progress = nullptr;
    libvint::CDisplayObject* playEligibleButton = nullptr;
    libvint::CDisplayObject* brokenGamesContainer = nullptr;
    libvint::CTextField* brokenGames = nullptr;
    libvint::CDisplayObject* playBrokenButton = nullptr;
    libvint::CTextField* endDate = nullptr;
    libvint::CDisplayObject* readMore = nullptr;
  };

  CBonusTimePromoViewPage();
  ~CBonusTimePromoViewPage() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant* params) override;
  bool Show(bool show) override;
  void SetOrientation(uint32_t orientation) override;
  void Resize(uint32_t orientation, libvint::IStage* stage) override;
  void SelectItem(IPromotionProviderItem* item) override;
  bool GetBannerTextures(CTndVariant& out) override;

  virtual void BindStage(libvint::IStage* stage, uint32_t orientation);
  virtual void Refresh();
  virtual void UpdateExpandPrizes();
  virtual int32_t OnExpandPrizesClicked();
  virtual int32_t OnPlayEligibleGameClicked();
  virtual int32_t OnPlayBrokenGamesClicked();
  virtual void ClearTexts();

  SParts* GetParts() const { return m_parts.Current(); }

 private:
  void FindParts(SParts& parts, uint32_t orientation);
  TTndString<char> Theme() const;

  TTndString<char> m_rootName;
  const CTndVariant* m_pageConfiguration = nullptr;
  IBonusTimePromotionProviderItem* m_bonusTime = nullptr;
  TTndStageBindings<SParts> m_parts;
  bool m_prizesExpanded = false;
};

}  // namespace tndpokerlib
