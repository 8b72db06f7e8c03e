#pragma once

#include <cstdint>
#include <memory>

#include "app/dashboard/dashboard_view_widget_control_base.h"

class IDashboardWidgetProviderLastPlayedGame;

namespace libvint {
class CTextField;
}

namespace tndpokerlib {
class CTndPokerCurrencyFormatter;
class ITndPokerDBSNGQueuesTable;
}  // namespace tndpokerlib

// The jackpot sit-and-go queue the player played last: its buy-in, with
// objects restyled by the queue's tournament tags ("gameTypeObjectsLayouts").
// A click selects the queue in the lobby. Owned by the dashboard view; runs
// on the lobby window's message thread.
class CDashboardWidgetControlLastPlayedTridora : public CDashboardViewWidgetControlBase {
 public:
  // Both may be null (not owned).
  CDashboardWidgetControlLastPlayedTridora(tndpokerlib::ITndPokerDBSNGQueuesTable* sngQueues,
                                           tndpokerlib::CTndPokerCurrencyFormatter* formatter);

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

 protected:
  struct STridoraLayout : SLayout {
    libvint::CTextField* buyIn = nullptr;
  };

  std::unique_ptr<SLayout> CreateLayoutRecord() override { return std::make_unique<STridoraLayout>(); }
  bool LoadDefinition(const CTndVariant& data) override;
  void OnLayoutCreated(libvint::IStage* stage, int32_t orientation, SLayout& layout) override;
  void RefreshContent() override;
  int32_t OnClick() override;
  void OnHidden() override { m_shownGameId = 0; }
  void OnOrientationChanging(int32_t) override { m_shownGameId = 0; }

 private:
  void ApplyGameTypeLayout(const TndVariantVector& tags);

  IDashboardWidgetProviderLastPlayedGame* m_lastPlayed = nullptr;
  const CTndVariant* m_gameTypeObjectsLayouts = nullptr;
  uint32_t m_shownGameId = 0;
  tndpokerlib::ITndPokerDBSNGQueuesTable* m_sngQueues = nullptr;
  tndpokerlib::CTndPokerCurrencyFormatter* m_formatter = nullptr;
};
