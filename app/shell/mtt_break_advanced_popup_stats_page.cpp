#include "app/shell/mtt_break_advanced_popup_stats_page.h"

using tndpokerlib::CTndPokerStatsViewPage;

int32_t CMttBreakAdvancedPopupStatsPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                   const CTndVariant& data) {
  return CTndPokerStatsViewPage::OnMessage(sender, id, data);
}

std::shared_ptr<libvint::IDisplayObject> CMttBreakAdvancedPopupStatsPage::GetPageRootObject() {
  return CTndPokerStatsViewPage::GetRootObject();
}

TTndString<char> CMttBreakAdvancedPopupStatsPage::GetPageTitle() { return CTndPokerStatsViewPage::GetPageTitle(); }

void CMttBreakAdvancedPopupStatsPage::SetPageData(const CTndVariant& data) {
  CTndPokerStatsViewPage::SetPageData(data);
}

void CMttBreakAdvancedPopupStatsPage::SetShowData(const CTndVariant& /*data*/) {
  // The statistics come from the tournament record, not from show data.
}

bool CMttBreakAdvancedPopupStatsPage::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                             const CTndVariant& definitions) {
  return CTndPokerStatsViewPage::Create(parent, definitions);
}

bool CMttBreakAdvancedPopupStatsPage::IsShown() { return CTndPokerStatsViewPage::IsShown(); }

bool CMttBreakAdvancedPopupStatsPage::Show(bool show) { return CTndPokerStatsViewPage::Show(show); }

void CMttBreakAdvancedPopupStatsPage::SetOrientation(int32_t orientation, int32_t extra) {
  CTndPokerStatsViewPage::SetOrientation(orientation, extra);
}

void CMttBreakAdvancedPopupStatsPage::Resize(int32_t orientation, libvint::IStage* stage) {
  CTndPokerStatsViewPage::Resize(orientation, stage);
}

std::shared_ptr<libvint::IDisplayObject> CMttBreakAdvancedPopupStatsPage::GetRootObject() {
  return CTndPokerStatsViewPage::GetRootObject();
}
