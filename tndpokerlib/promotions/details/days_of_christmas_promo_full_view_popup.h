#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/promotions/views/idays_of_christmas_promo_full_view_popup.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CLangLocalizer;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class ITndPokerAppDB;
class ITndPokerDBMissionsCampaignsTable;

// The Christmas calendar's full view: a grid of one cell per mission (its
// symbol, its day number and a cover until it is done), the current week's
// goal and the campaign's extra goals, closed by its close button or outer
// quad. Its frame lies on the stage; the rows and cells are made from the
// definitions. Owned by the calendar's view page; message thread, display
// changes under the stage lock (the page may already hold it).
class CDaysOfChristmasPromoFullViewPopup : public IDaysOfChristmasPromoFullViewPopup {
 public:
  // At most this many cells, whatever "numberOfItemsTotal" asks.
  static constexpr int32_t kMaxCells = 64;

  struct SCell {
    libvint::CDisplayObject* root = nullptr;
    libvint::CImage* cover = nullptr;
    libvint::CTextField* dayNumber = nullptr;
    libvint::CImage* symbol = nullptr;
  };
  struct SGoalParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CTextField* description = nullptr;
    libvint::CTextField* rewardLabel = nullptr;
    libvint::CTextField* rewardDescription = nullptr;
  };
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* outerQuad = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
    libvint::CDisplayObject* readMore = nullptr;
    // The rows made in the grid, in order.
    std::vector<libvint::CDisplayObject*> rows;
    std::vector<SCell> cells;
    std::vector<SGoalParts> goals;
    SGoalParts weekly;
  };
  // Where the grid's cells go in one orientation.
  struct SCalendarSetup {
    int32_t total = 0;
    int32_t start = 0;
    float columnWidth = 0.0f;
    int32_t perRow = 1;
    float rowMarginTop = 0.0f;
  };

  // `store` answers the missions campaigns table; without it Create fails.
  explicit CDaysOfChristmasPromoFullViewPopup(ITndPokerAppDB* store);
  ~CDaysOfChristmasPromoFullViewPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetCampaignKey(const TTndString<char>& key) override { m_campaignId = key; }
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant* definitions) override;
  bool IsShown() const { return m_shown; }
  // Always false, as the calendar page expects nothing of it.
  bool Show(bool show) override;
  void SetOrientation(uint32_t orientation) override;
  void Resize(uint32_t orientation, libvint::IStage* stage) override;

  virtual void BuildLayout(libvint::IStage* stage);
  virtual void Refresh();
  // `campaign` is the campaign's data record; null without one.
  virtual void RefreshAdditionalMissions(int64_t currentMissionId, const CTndVariant* campaign);
  virtual void RefreshWeeklyMission(int64_t currentMissionId, const CTndVariant* campaign);

  // The name other parts of the client use; forwards to SetCampaignKey.
  void SetCampaignId(const TTndString<char>& id) { SetCampaignKey(id); }
  SParts* GetParts() const { return m_parts.Current(); }
  const SCalendarSetup& GetSetup(uint32_t orientation) const { return m_setup[orientation == 2 ? 1 : 0]; }

 private:
  void FindParts(SParts& parts, libvint::IStage* stage);
  void BuildGrid(SParts& parts, libvint::IStage* stage, uint32_t orientation, const CTndVariant* patterns);
  TTndString<char> Localized(const TTndString<char>& id) const;

  ITndPokerAppDB* m_store;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_containerName;
  bool m_shown = false;
  TTndString<char> m_campaignId;
  const CTndVariant* m_configuration = nullptr;
  // Portrait first, landscape second.
  const CTndVariant* m_rowDefinitions[2] = {nullptr, nullptr};
  const CTndVariant* m_cellDefinitions[2] = {nullptr, nullptr};
  SCalendarSetup m_setup[2];
  uint32_t m_dayNumberDefault = 0xFF808080;
  uint32_t m_dayNumberToday = 0xFFFFFFFF;
  int32_t m_weeklyCount = 5;
  int32_t m_firstWeekCount = 4;
  int32_t m_lastWeekCount = 4;
  TTndStageBindings<SParts> m_parts;
  ITndPokerDBMissionsCampaignsTable* m_campaigns = nullptr;
  libvint::CLangLocalizer* m_localizer;
};

}  // namespace tndpokerlib
