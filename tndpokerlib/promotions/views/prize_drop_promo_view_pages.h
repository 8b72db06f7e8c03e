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
class CImage;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class ITndAppGlobalThemeService;
class ITndPokerAppDB;
class ITndPokerDBPrizeDropPromoTable;

// The combined promotions view's page of "prizedrop": one panel per tier of
// the day's prize drop (awarded of total, the tier's line, its games and
// prize, greyed once every prize is gone), the end date and a read-more
// link. Figures from the prize-drop table, tier icons from the theme. Owned
// by the view's page cache; message thread, display changes under the stage
// lock.
class CPrizeDropPromoViewPages : public CPromotionPageBase {
 public:
  struct STier {
    libvint::CDisplayObject* item = nullptr;
    libvint::CImage* icon = nullptr;
    libvint::CTextField* progress = nullptr;
    libvint::CTextField* info = nullptr;
    libvint::CTextField* gamesTitle = nullptr;
    libvint::CTextField* gamesValue = nullptr;
    libvint::CTextField* rewardTitle = nullptr;
    libvint::CTextField* rewardValue = nullptr;
  };
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* readMore = nullptr;
    libvint::CTextField* endDate = nullptr;
    std::vector<STier> tiers;
  };
  struct SColours {
    std::vector<uint32_t> tierWidgets;
    uint32_t valuesNormal = 0xFFFFFFFF;
    uint32_t valuesFinished = 0xFF999999;
    uint32_t headersNormal = 0xFF3AAA35;
    uint32_t headersFinished = 0x803AAA35;
    uint32_t prize = 0xFFF6D63F;
  };

  // Null store and theme: the poker container's.
  explicit CPrizeDropPromoViewPages(ITndPokerAppDB* store = nullptr, ITndAppGlobalThemeService* theme = nullptr);
  ~CPrizeDropPromoViewPages() override;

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
  virtual void UpdateTierView(uint32_t tier);

  SParts* GetParts() const { return m_parts.Current(); }
  const SColours& GetColours() const { return m_colours; }

 private:
  bool BindParts(libvint::IStage* stage, SParts& parts, uint32_t orientation);
  void BindTier(STier& tier, size_t index, const CTndVariant& patterns, const CTndVariant* icons);
  const CTndVariant* ThemeProperty(const char* key) const;

  TTndString<char> m_rootName;
  CTndVariant m_definitions[2];
  SColours m_colours;
  TTndStageBindings<SParts> m_parts;
  ITndPokerAppDB* m_store = nullptr;
  ITndPokerDBPrizeDropPromoTable* m_table = nullptr;
  ITndAppGlobalThemeService* m_theme = nullptr;
};

}  // namespace tndpokerlib
