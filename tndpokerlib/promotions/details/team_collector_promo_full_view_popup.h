#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/poker_mission_record.h"
#include "tndpokerlib/promotions/views/iteam_collector_promo_full_view_popup.h"

namespace libvint {
class CDisplayObject;
class CLangLocalizer;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class ITndPokerAppDB;
class ITndPokerDBMissionsTable;
class ITndPokerTokenData;

// The team collector's album over the promotions view: a group per phase of
// the collector's mission with the phase's name, an item per step with its
// team's icon and abbreviation, bright when collected and faded when not,
// and a description chosen by mission, brand or jurisdiction. Its objects
// are the stage's, found by the popup's name. Owned by the team collector
// page; message thread, display changes under the stage lock.
class CTeamCollectorPromoFullViewPopup : public ITeamCollectorPromoFullViewPopup {
 public:
  struct SLayout {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
    libvint::CDisplayObject* outerQuad = nullptr;
    libvint::CTextField* description = nullptr;
    std::vector<libvint::CDisplayObject*> groups;
  };
  struct SLook {
    uint32_t taskCompleted = 0xFFFFFFFF;
    uint32_t taskActive = 0xFF999999;
    uint32_t groupCompleted = 0xFF3AAA35;
    uint32_t groupActive = 0xFFFFFFFF;
    float completedAlpha = 1.0f;
    float nonCompletedAlpha = 0.4f;
  };

  // Null store: the poker container's.
  explicit CTeamCollectorPromoFullViewPopup(ITndPokerAppDB* store = nullptr);
  ~CTeamCollectorPromoFullViewPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // `container`: the stage's popup object, whose tag names its
  // configuration in `definitions` under "configurationDefId".
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant* definitions) override;
  void SetMissionId(uint32_t missionId) override { m_missionId = missionId; }
  // Always true.
  bool Show(bool show) override;
  void SetOrientation(uint32_t orientation) override;
  void Resize(uint32_t orientation, libvint::IStage* stage) override;
  bool IsShown() const { return m_shown; }

  virtual void BuildLayout(libvint::IStage* stage);
  virtual void FillGroups();

  SLayout* GetLayout() const { return m_layout; }
  const SLook& GetLook() const { return m_look; }

 private:
  void ReadConfiguration(const CTndVariant& configuration);
  void FillGroup(libvint::CDisplayObject& group, const CTndPokerMissionRecord::SMissionPhase& phase);
  void ChooseDescription();
  TTndString<char> DescriptionSuffix() const;
  void LoadMission();

  bool m_shown = false;
  libvint::IStage* m_stage = nullptr;
  uint32_t m_missionId = 0;
  TTndString<char> m_popupName;
  ITndPokerAppDB* m_store;
  ITndPokerDBMissionsTable* m_missions = nullptr;
  ITndPokerTokenData* m_session = nullptr;
  std::weak_ptr<CTndPokerMissionRecord> m_mission;
  libvint::CLangLocalizer* m_localizer = nullptr;
  std::map<libvint::IStage*, std::unique_ptr<SLayout>> m_layouts;
  SLayout* m_layout = nullptr;
  // "/"-separated child indexes under an item.
  TTndString<char> m_iconPath;
  TTndString<char> m_abbreviationPath;
  TTndString<char> m_descriptionPrefix;
  TTndString<char> m_jurisdiction;
  SLook m_look;
};

}  // namespace tndpokerlib
