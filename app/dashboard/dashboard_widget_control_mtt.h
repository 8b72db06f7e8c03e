#pragma once

#include <memory>
#include <vector>

#include "app/dashboard/dashboard_view_widget_control_base.h"

class IDashboardWidgetProviderMTT;

namespace libvint {
class CTextField;
}

namespace tndpokerlib {
class CTndPokerCurrencyFormatter;
}

// Today's coming tournaments: a row per tournament with its local start
// time, name and buy-in, and the start day when the first one is not today.
// A click opens the schedule filtered by the provider's tags. Owned by the
// dashboard view; runs on the lobby window's message thread.
class CDashboardWidgetControlMTT : public CDashboardViewWidgetControlBase {
 public:
  // Not owned; may be null.
  explicit CDashboardWidgetControlMTT(tndpokerlib::CTndPokerCurrencyFormatter* formatter) : m_formatter(formatter) {}

 protected:
  struct SRow {
    libvint::CDisplayObject* container = nullptr;
    libvint::CTextField* timeStart = nullptr;
    libvint::CTextField* name = nullptr;
    libvint::CTextField* buyIn = nullptr;
  };
  struct SMttLayout : SLayout {
    libvint::CTextField* startDay = nullptr;
    std::vector<SRow> rows;
  };

  std::unique_ptr<SLayout> CreateLayoutRecord() override { return std::make_unique<SMttLayout>(); }
  bool LoadDefinition(const CTndVariant& data) override;
  void OnLayoutCreated(libvint::IStage* stage, int32_t orientation, SLayout& layout) override;
  void RefreshContent() override;
  int32_t OnClick() override;

 private:
  IDashboardWidgetProviderMTT* m_tournaments = nullptr;
  const CTndVariant* m_recordPatterns = nullptr;
  tndpokerlib::CTndPokerCurrencyFormatter* m_formatter = nullptr;
};
