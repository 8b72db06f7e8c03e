#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/stage_bindings.h"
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
class ITeamCollectorPromoFullViewPopup;
class ITndPokerAppDB;
class ITndPokerDBMissionsTable;
class ITndPokerTokenData;

// The combined promotions view's page of "teamcollector": one phase of the
// collector's mission at a time, each step an item with its team's icon,
// name and task, progress and check mark, with the phase's prize, its expiry
// and the promotion's description. The view's indicator moves between the
// phases; a button opens the collector's full view. Owned by the view's page
// cache; message thread, display changes under the stage lock.
class CTeamCollectorPromoViewPage : public CPromotionPageBase {
 public:
  struct SItemParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CImage* icon = nullptr;
    libvint::CTextField* progress = nullptr;
    libvint::CTextField* task = nullptr;
    libvint::CDisplayObject* checkmark = nullptr;
  };
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CTextField* reward = nullptr;
    libvint::CTextField* description = nullptr;
    libvint::CTextField* expiry = nullptr;
    libvint::CDisplayObject* openFullViewButton = nullptr;
    std::vector<SItemParts> items;
  };

  // `store` answers the missions table and the session; without the
  // missions table Create fails.
  explicit CTeamCollectorPromoViewPage(ITndPokerAppDB* store);
  ~CTeamCollectorPromoViewPage() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant* params) override;
  bool Show(bool show) override;
  bool ShowSubPage(int32_t index) override;
  void SetOrientation(uint32_t orientation) override;
  void Resize(uint32_t orientation, libvint::IStage* stage) override;
  void SelectItem(IPromotionProviderItem* item) override;
  int32_t GetSubPageCount() override;
  int32_t GetCurrentSubPage() override { return m_phaseNumber - 1; }
  bool UsesProgressIndicator() override { return true; }
  int32_t GetProgressIndex() override;
  bool GetProgressLabels(std::vector<TTndString<char>>& out) override;
  bool GetBannerTextures(CTndVariant& out) override;

  virtual void BindStage(libvint::IStage* stage, uint32_t orientation);
  virtual void Refresh();

  SParts* GetParts() const { return m_parts.Current(); }
  uint32_t GetMissionId() const { return m_missionId; }
  const std::shared_ptr<ITeamCollectorPromoFullViewPopup>& GetFullView() const { return m_fullView; }
  bool IsLoadingAssets() const { return m_assetsLoader != nullptr; }

 private:
  void FindParts(SParts& parts, libvint::IStage* stage, uint32_t orientation);
  void RefreshStep(SItemParts& item, const CTndVariant& step, const CTndPokerMissionRecord::SMissionPhase& phase);
  void RefreshDescription(SParts& parts);
  TTndString<char> DescriptionSuffix();
  TTndString<char> Localized(const TTndString<char>& id) const;
  void OpenFullView();
  int32_t ForwardToFullView(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);

  ITndPokerAppDB* m_store;
  TTndStageBindings<SParts> m_parts;
  const CTndVariant* m_definitions = nullptr;
  TTndString<char> m_prefix;
  TTndString<char> m_containerId;
  const CTndVariant* m_configuration = nullptr;
  TTndString<char> m_descriptionPrefix;
  TTndString<char> m_lastJurisdiction;
  ITndPokerDBMissionsTable* m_missionsTable = nullptr;
  ITndPokerTokenData* m_tokenData = nullptr;
  std::weak_ptr<CTndPokerMissionRecord> m_mission;
  uint32_t m_missionId = 0;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_assetsLoader;
  libvint::CLangLocalizer* m_localizer = nullptr;
  std::shared_ptr<ITeamCollectorPromoFullViewPopup> m_fullView;
  int32_t m_phaseNumber = -1;
  char m_firstLabel = 'A';
  uint32_t m_taskCompletedColour = 0xFF999999;
  uint32_t m_taskActiveColour = 0xFFFFFFFF;
  float m_completedAlpha = 1.0f;
  float m_notCompletedAlpha = 0.4f;
};

}  // namespace tndpokerlib
