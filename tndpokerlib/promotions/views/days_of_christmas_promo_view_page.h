#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/data/ipoker_db_missions_campaigns_table.h"
#include "tndpokerlib/data/poker_mission_record.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CLangLocalizer;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class IDaysOfChristmasPromoFullViewPopup;
class ITndPokerAppDB;
class ITndPokerDBMissionsTable;

// The combined promotions view's page of "daysOfChristmas" and
// "daysOfChristmasFr": a campaign of one mission a day shown as a calendar
// from today on (today's step, progress, prize and check mark, the coming
// days' steps and prizes), the campaign's end, the week's mission and the
// configured extra goals. The header's custom button opens the calendar's
// full view. Owned by the view's page cache; message thread, display changes
// under the stage lock.
class CDaysOfChristmasPromoViewPage : public CPromotionPageBase {
 public:
  struct SDayParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CImage* calendar = nullptr;
    libvint::CTextField* dayNumber = nullptr;
    libvint::CImage* symbol = nullptr;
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
    libvint::CDisplayObject* weekly = nullptr;
    SGoalParts weeklyData;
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

  // `store` answers the campaigns and missions tables; without the campaigns
  // table Create fails.
  explicit CDaysOfChristmasPromoViewPage(ITndPokerAppDB* store);
  ~CDaysOfChristmasPromoViewPage() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant* params) override;
  bool Show(bool show) override;
  void SetOrientation(uint32_t orientation) override;
  void Resize(uint32_t orientation, libvint::IStage* stage) override;
  void SelectItem(IPromotionProviderItem* item) override;
  int32_t GetCustomButtonMessage() override { return m_customButtonMessage; }
  const TTndString<char>& GetCustomButtonText() override;
  bool GetBannerTextures(CTndVariant& out) override;

  virtual void BindStage(libvint::IStage* stage, uint32_t orientation);
  virtual void Refresh();
  // `campaign` is the campaign's data record; null without a campaign.
  virtual void RefreshAdditionalMissions(int64_t today, const CTndVariant* campaign);
  virtual void RefreshWeeklyMission(int64_t today, const CTndVariant* campaign);

  SParts* GetParts() const { return m_parts.Current(); }
  const std::shared_ptr<IDaysOfChristmasPromoFullViewPopup>& GetFullView() const { return m_fullView; }

 private:
  void FindParts(SParts& parts, libvint::IStage* stage, uint32_t orientation);
  // Today's and the coming days' items from the campaign's missions.
  void RefreshDays(SParts& parts, int64_t today, const TndVariantVector& missions);
  void RefreshToday(SDayParts& day, int64_t today, const CTndVariant& mission, size_t index);
  void RefreshComingDay(SDayParts& day, const CTndVariant& mission, int64_t symbol, size_t index);
  // Today's step progress from the missions table; hidden when there is none.
  void RefreshTodayProgress(SDayParts& day, int64_t today);
  TTndString<char> Localized(const TTndString<char>& id) const;
  void OpenFullView();
  int32_t ForwardToFullView(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);

  ITndPokerAppDB* m_store;
  TTndStageBindings<SParts> m_parts;
  TTndString<char> m_prefix;
  TTndString<char> m_containerId;
  const CTndVariant* m_configuration = nullptr;
  TTndString<char> m_campaignKey;
  int32_t m_customButtonMessage;
  const CTndVariant* m_customButtonLabel = nullptr;
  TTndString<char> m_customButtonText;
  SColours m_colours;
  int32_t m_weeklyCount = 5;
  int32_t m_firstWeekCount = 4;
  int32_t m_lastWeekCount = 4;
  ITndPokerDBMissionsCampaignsTable* m_campaigns = nullptr;
  ITndPokerDBMissionsTable* m_missions = nullptr;
  std::weak_ptr<CTndPokerMissionRecord> m_mission;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_assetsLoader;
  libvint::CLangLocalizer* m_localizer;
  std::shared_ptr<IDaysOfChristmasPromoFullViewPopup> m_fullView;
};

}  // namespace tndpokerlib
