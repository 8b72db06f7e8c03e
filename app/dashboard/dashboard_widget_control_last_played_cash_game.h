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
class ITndPokerDBCashGamesTable;
struct __SCashGameDBTableRecord__;
}  // namespace tndpokerlib

// The cash game the player played last: its name, maximum buy-in and
// players; hidden while the game is not in the cash-games table. A click
// selects the game in the lobby. Owned by the dashboard view; runs on the
// lobby window's message thread.
class CDashboardWidgetControlLastPlayedCashGame : public CDashboardViewWidgetControlBase {
 public:
  // Both may be null (not owned).
  CDashboardWidgetControlLastPlayedCashGame(tndpokerlib::ITndPokerDBCashGamesTable* cashGames,
                                            tndpokerlib::CTndPokerCurrencyFormatter* formatter);

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

 protected:
  struct SCashGameLayout : SLayout {
    libvint::CTextField* buyIn = nullptr;
    libvint::CTextField* name = nullptr;
    libvint::CTextField* players = nullptr;
  };

  std::unique_ptr<SLayout> CreateLayoutRecord() override { return std::make_unique<SCashGameLayout>(); }
  bool LoadDefinition(const CTndVariant& data) override;
  void OnLayoutCreated(libvint::IStage* stage, int32_t orientation, SLayout& layout) override;
  void RefreshContent() override;
  int32_t OnClick() override;
  void OnHidden() override { m_shownGameId = 0; }
  void OnOrientationChanging(int32_t) override { m_shownGameId = 0; }
  // The players text from the record, or from the shown game looked up again.
  virtual void UpdatePlayersCount(const tndpokerlib::__SCashGameDBTableRecord__* record);

 private:
  IDashboardWidgetProviderLastPlayedGame* m_lastPlayed = nullptr;
  uint32_t m_shownGameId = 0;
  tndpokerlib::ITndPokerDBCashGamesTable* m_cashGames = nullptr;
  tndpokerlib::CTndPokerCurrencyFormatter* m_formatter = nullptr;
};
