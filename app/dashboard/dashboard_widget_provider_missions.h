#pragma once

#include <cstdint>

#include "app/dashboard/dashboard_widget_provider_promotions_base.h"
#include "foundation/string.h"

namespace tndpokerlib {
class IPromotionProvider;
class IPromotionProviderItem;
class ITndPokerDBMissionsTable;
}  // namespace tndpokerlib

inline constexpr const char* kDashboardWidgetProviderMissionsInterfaceId = "6cc20daa-b67a-4894-b2c9-6d45769faa16";

// The mission of the missions widget: its current phase's progress.
struct SDashboardMissionEntry {
  // Borrowed from the hub until the next refresh.
  tndpokerlib::IPromotionProviderItem* item = nullptr;
  uint32_t missionId = 0;
  int32_t phaseId = 0;
  int32_t priority = 0;
  uint64_t expires = 0;
  int32_t doneSteps = 0;
  int32_t totalSteps = 0;
};

// What the missions widget reads.
class IDashboardWidgetProviderMissions {
 public:
  virtual ~IDashboardWidgetProviderMissions() = default;
  // False while no mission is chosen.
  virtual bool GetMission(SDashboardMissionEntry& out) = 0;
};

// The mission of one missions promotion ("promotionProviderId") whose
// current phase expires first; missions only open to opt-in when no other
// qualifies. Owned by the helper service; main window's message thread.
class CDashboardWidgetProviderMissions : public CDashboardWidgetProviderPromotionsBase,
                                         public IDashboardWidgetProviderMissions {
 public:
  explicit CDashboardWidgetProviderMissions(STndDashboardContext context);

  bool QueryInterface(const char* interfaceId, void** out) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool IsReady() override;
  bool IsVisible() override { return IsActive() && m_chosen.item != nullptr && m_chosen.missionId != 0; }
  bool CanOptIn() override;
  bool GetMission(SDashboardMissionEntry& out) override;

  void Refresh();

 protected:
  bool LoadSpecificConfig(const CTndVariant& entry) override;
  bool OnStart() override;
  void OnStop() override { m_chosen = SDashboardMissionEntry(); }

 private:
  bool Candidate(tndpokerlib::IPromotionProviderItem& item, SDashboardMissionEntry& out) const;

  TTndString<char> m_promotionProviderId;
  SDashboardMissionEntry m_chosen;
  tndpokerlib::ITndPokerDBMissionsTable* m_missions = nullptr;
  tndpokerlib::IPromotionProvider* m_promotionProvider = nullptr;
  bool m_waitingForData = true;
};
