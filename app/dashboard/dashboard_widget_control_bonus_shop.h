#pragma once

#include <memory>

#include "app/dashboard/dashboard_view_widget_control_base.h"

namespace libvint {
class CTextField;
}

namespace tndpokerlib {
class CTndPokerCurrencyFormatter;
class ITndPokerDBBalanceTable;
}  // namespace tndpokerlib

// The bonus shop's tile: the player's bonus points, refreshed when the
// balance's bonus points change. Owned by the dashboard view; runs on the
// lobby window's message thread.
class CDashboardWidgetControlBonusShop : public CDashboardViewWidgetControlBase {
 public:
  // Both may be null (not owned).
  CDashboardWidgetControlBonusShop(tndpokerlib::CTndPokerCurrencyFormatter* formatter,
                                   tndpokerlib::ITndPokerDBBalanceTable* balance)
      : m_balance(balance), m_formatter(formatter) {}

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

 protected:
  struct SBonusShopLayout : SLayout {
    libvint::CTextField* points = nullptr;
  };

  std::unique_ptr<SLayout> CreateLayoutRecord() override { return std::make_unique<SBonusShopLayout>(); }
  void OnLayoutCreated(libvint::IStage* stage, int32_t orientation, SLayout& layout) override;
  void RefreshContent() override;

 private:
  tndpokerlib::ITndPokerDBBalanceTable* m_balance = nullptr;
  tndpokerlib::CTndPokerCurrencyFormatter* m_formatter = nullptr;
};
