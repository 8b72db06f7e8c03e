#pragma once

#include <memory>

#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

class CDailySpecialsCurrentLeaderTableLable;
class CSettingsTabbedView;

// The client's cash table, made by the "cashGamesTable" factory and owned by
// the game modules manager: the library's cash table with the client's
// combined promotions view and, at a table of today's daily special, the
// label of its current leader. Runs on its window's message thread.
class CCashGameTable : public tndpokerlib::CCashGameTableLibBase {
 public:
  static constexpr const char* kModuleName = "cashGamesTable";

  CCashGameTable() = default;
  ~CCashGameTable() override;

  const std::shared_ptr<CDailySpecialsCurrentLeaderTableLable>& GetDailySpecialsLeaderLabel() const {
    return m_leaderLabel;
  }

 protected:
  void BuildUIStage(libvint::IStage* stage) override;
  bool OnOpenSettings(const CTndVariant& data) override;
  void BuildGameStage(libvint::IStage* stage) override;
  void OnTableLoaded() override;
  void UpdateDailySpecialLeader() override;

 private:
  void CreateDailySpecialsLeaderLabel(libvint::IStage* stage);

  std::shared_ptr<CSettingsTabbedView> m_settingsPopup;
  std::shared_ptr<CDailySpecialsCurrentLeaderTableLable> m_leaderLabel;
};
