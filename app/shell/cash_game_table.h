#pragma once

#include <memory>

#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

class CSettingsTabbedView;

// The client's cash table, made by the "cashGamesTable" factory and owned by
// the game modules manager: the library's cash table with the client's
// combined promotions view. Runs on its window's message thread.
class CCashGameTable : public tndpokerlib::CCashGameTableLibBase {
 public:
  static constexpr const char* kModuleName = "cashGamesTable";

  CCashGameTable() = default;

 protected:
  void BuildUIStage(libvint::IStage* stage) override;
  bool OnOpenSettings(const CTndVariant& data) override;

 private:
  std::shared_ptr<CSettingsTabbedView> m_settingsPopup;
};
