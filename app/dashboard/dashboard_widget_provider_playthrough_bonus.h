#pragma once

#include <cstdint>

#include "app/dashboard/dashboard_widget_provider_base.h"
#include "tndpokerlib/data/ipoker_db_playthrough_bonus_table.h"

inline constexpr const char* kDashboardWidgetProviderPlaythroughBonusInterfaceId =
    "583c6578-3920-4c79-bdab-7df759d604f1";

// What the playthrough bonus widget reads.
class IDashboardWidgetProviderPlaythroughBonus {
 public:
  virtual ~IDashboardWidgetProviderPlaythroughBonus() = default;
  // False while no bonus is offered.
  virtual bool GetBonus(tndpokerlib::SPlaythroughBonusDBTableRecord& out) = 0;
};

// The player's active playthrough bonus. Waits for the bonus table's first
// change after login. Owned by the helper service; main window's message
// thread.
class CDashboardWidgetProviderPlaythroughBonus : public CDashboardWidgetProviderBase,
                                                 public IDashboardWidgetProviderPlaythroughBonus {
 public:
  explicit CDashboardWidgetProviderPlaythroughBonus(STndDashboardContext context);

  bool QueryInterface(const char* interfaceId, void** out) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool IsReady() override;
  bool IsVisible() override { return IsActive() && m_bonus.bonusId != 0; }
  bool GetBonus(tndpokerlib::SPlaythroughBonusDBTableRecord& out) override;

  void Refresh();

 protected:
  bool LoadSpecificConfig(const CTndVariant& entry) override;
  bool OnStart() override;
  void OnStop() override { m_bonus.Reset(); }

 private:
  bool m_requestDataOnStartup = false;
  tndpokerlib::ITndPokerDBPlaythroughBonusTable* m_bonusTable = nullptr;
  tndpokerlib::SPlaythroughBonusDBTableRecord m_bonus;
  bool m_waitingForData = true;
};
