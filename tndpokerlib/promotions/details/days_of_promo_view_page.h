#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CLangLocalizer;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerTextureServices;
class IPromotionProviderDaysOfPromo;

// The combined promotions view's page of the "daysofpromo" campaign, one
// mission a day: today's step with its progress, prize and check mark, the
// coming days' steps and prizes, each with its day of the month and symbol,
// the campaign's extra goals, a read-more area and the campaign's end. Reads
// the campaign through the days-of item the promotions hub answers. Owned by
// the view's page cache; message thread, display changes under the stage lock.
class CDaysOfPromoViewPage : public CPromotionPageBase {
 public:
  struct SDayParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CImage* calendar = nullptr;
    libvint::CTextField* dayOfMonth = nullptr;
    libvint::CImage* symbol = nullptr;
    libvint::CTextField* stepName = nullptr;
    libvint::CTextField* stepDescription = nullptr;
    libvint::CTextField* stepProgress = nullptr;
    libvint::CTextField* rewardLabel = nullptr;
    libvint::CTextField* rewardDescription = nullptr;
    libvint::CImage* checkmark = nullptr;
  };
  struct SGoalParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CTextField* description = nullptr;
    libvint::CTextField* rewardLabel = nullptr;
    libvint::CTextField* rewardDescription = nullptr;
    libvint::CTextField* progress = nullptr;
  };
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CTextField* expiry = nullptr;
    libvint::CDisplayObject* readMore = nullptr;
    std::vector<SDayParts> days;
    std::vector<SGoalParts> goals;
  };
  struct SColours {
    uint32_t calendarActive = 0xFFFFFFFF;
    uint32_t calendarCompleted = 0xFFFFFFFF;
    uint32_t calendarDefault = 0xFF999999;
    uint32_t stepActive = 0xFFFFFFFF;
    uint32_t stepCompleted = 0xFFFFFFFF;
    uint32_t rewardActive = 0xFFFFFFFF;
    uint32_t rewardCompleted = 0xFFFFFFFF;
    uint32_t rewardDescriptionActive = 0xFFFFFFFF;
    uint32_t rewardDescriptionCompleted = 0xFFFFFFFF;
  };

  CDaysOfPromoViewPage();
  ~CDaysOfPromoViewPage() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant* params) override;
  void OnViewHidden() override;
  void SelectItem(IPromotionProviderItem* item) override { m_item = item; }
  // No header button.
  int32_t GetCustomButtonMessage() override { return 0; }
  bool GetBannerTextures(CTndVariant& out) override;

  virtual void BuildLayout(libvint::IStage* stage, uint32_t orientation);
  void Refresh() override;
  // `campaign` is the campaign's data record; null without one.
  virtual void RefreshAdditionalMissions(int64_t currentMissionId, const CTndVariant* campaign);
  virtual void ReleaseTextureRequest();

  SParts* GetParts() const { return m_parts.Current(); }
  const SColours& GetColours() const { return m_colours; }
  int64_t GetTextureRequestId() const { return static_cast<int64_t>(m_textureRequest); }

 protected:
  void BindStage(libvint::IStage* stage, uint32_t orientation) override { BuildLayout(stage, orientation); }
  libvint::CDisplayObject* CurrentRoot() const override;
  // The day symbols are cleared for the next layout to fill.
  void OnOrientationLeave() override { ClearDaySymbols(); }

 private:
  void FindParts(SParts& parts, libvint::IStage* stage, uint32_t orientation);
  // Today's and the coming days' items; only today's shows when the current
  // mission is not among the missions.
  void RefreshDays(SParts& parts, int64_t current, const TndVariantVector& missions);
  void RefreshToday(SDayParts& day, const CTndVariant& mission, int64_t now);
  void RefreshComingDay(SDayParts& day, const CTndVariant& mission, int64_t now);
  // The symbol of mission position `index` of the campaign's day symbols;
  // nothing for an index outside them or an entry the rules refuse.
  void SetDaySymbol(libvint::CImage* symbol, int64_t index);
  void ClearDaySymbols();
  // The listener of the day symbols still loading: their arrival posts
  // 4099 with the page's request id negated, on which the shown page
  // refreshes.
  TTndTexturesListener SymbolArrival();
  TTndString<char> Localized(const TTndString<char>& id) const;

  TTndStageBindings<SParts> m_parts;
  TTndString<char> m_prefix;
  TTndString<char> m_layoutName;
  const CTndVariant* m_configuration = nullptr;
  const CTndVariant* m_daySymbols = nullptr;
  SColours m_colours;
  IPromotionProviderDaysOfPromo* m_daysOf = nullptr;
  libvint::CLangLocalizer* m_localizer;
  CTndPokerTextureServices* m_textures = nullptr;
  uint64_t m_textureRequest = 0;
  TTndTexturesListener m_symbolArrival;
  uint64_t m_symbolArrivalRequest = 0;
};

// Whether a day symbol's "file" from the configuration may be loaded: a
// plain relative name or a path under "app:" or "cache:app:", never one that
// climbs with "..", an absolute path, another scheme or a backslash.
bool TndIsAcceptedDaySymbolFile(const TTndString<char>& file);

}  // namespace tndpokerlib
