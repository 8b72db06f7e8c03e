#pragma once

#include <memory>

#include "tndpokerlib/table/variants/lumora20_cash_game_table_lib_base.h"

class CSettingsTabbedView;

// The client's fast cash table, made by the "lumora20CashGamesTable" factory
// when a cash game is played at the fast format's tables, and owned by the
// game modules manager; runs on its window's message thread.
class CLumora20CashGameTable : public tndpokerlib::CLumora20CashGameTableLibBase {
 public:
  static constexpr const char* kModuleName = "lumora20CashGamesTable";

  CLumora20CashGameTable() = default;
  ~CLumora20CashGameTable() override;

 protected:
  bool OnOpenSettings(const CTndVariant& data) override;

 private:
  std::shared_ptr<CSettingsTabbedView> m_settingsPopup;
};
