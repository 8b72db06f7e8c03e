#include "app/shell/cash_game_table.h"

#include "app/promotions/daily_specials_current_leader_table_lable.h"
#include "app/settings/settings_tabbed_view.h"
#include "app/shell/table_settings_popup.h"
#include "libvint/core/istage.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/tablecore/poker_table.h"

void CCashGameTable::BuildUIStage(libvint::IStage* stage) {
  CCashGameTableLibBase::BuildUIStage(stage);
  CreateCombinedPromotionsView();
}

CCashGameTable::~CCashGameTable() { TalmirReleaseTableSettings(m_settingsPopup); }

bool CCashGameTable::OnOpenSettings(const CTndVariant& data) {
  return TalmirOpenTableSettings(*this, DefinitionVariant(), m_settingsPopup, data);
}

void CCashGameTable::BuildGameStage(libvint::IStage* stage) {
  CCashGameTableLibBase::BuildGameStage(stage);
  CreateDailySpecialsLeaderLabel(stage);
}

void CCashGameTable::CreateDailySpecialsLeaderLabel(libvint::IStage* stage) {
  tndpokerlib::IDailySpecialsPromotionProviderItem* dailySpecials = DailySpecialsItem();
  const auto parameters = GetTableParameters();
  if (m_leaderLabel || stage == nullptr || dailySpecials == nullptr || !parameters ||
      !dailySpecials->IsTodayGame(parameters->cashGameId, 0))
    return;
  auto label = std::make_shared<CDailySpecialsCurrentLeaderTableLable>(this, dailySpecials);
  bool created = false;
  {
    const tndpokerlib::CTndStageLock lock(stage);
    const std::shared_ptr<libvint::IDisplayObject> object =
        stage->FindObjectByNameShared("dailySpecialsCurrentLeaderTableLabel");
    created = object && label->Create(object, DefinitionVariant());
  }
  if (!created) return;
  AddModuleComponent(label);
  AttachComponent(label, kComponentGame);
  AddMessageCallback(label);
  m_leaderLabel = label;
}

void CCashGameTable::OnTableLoaded() {
  if (m_leaderLabel) m_leaderLabel->Show(true);
  CCashGameTableLibBase::OnTableLoaded();
}

// The table hears each change of its event's leader; the label follows it.
void CCashGameTable::UpdateDailySpecialLeader() {
  CCashGameTableLibBase::UpdateDailySpecialLeader();
  if (!m_leaderLabel || !m_leaderLabel->IsShown()) return;
  const tndpokerlib::CTndStageLock lock(GetGameStage());
  m_leaderLabel->UpdateText();
}
