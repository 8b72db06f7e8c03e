#include "app/shell/mtt_break_advanced_popup_play_tridora_page.h"

using tndpokerlib::CTndPokerPlayTriDoraViewPage;

int32_t CMttBreakAdvancedPopupPlayTridoraPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                         const CTndVariant& data) {
  return CTndPokerPlayTriDoraViewPage::OnMessage(sender, id, data);
}

std::shared_ptr<libvint::IDisplayObject> CMttBreakAdvancedPopupPlayTridoraPage::GetPageRootObject() {
  return CTndPokerPlayTriDoraViewPage::GetRootObject();
}

TTndString<char> CMttBreakAdvancedPopupPlayTridoraPage::GetPageTitle() {
  return CTndPokerPlayTriDoraViewPage::GetPageTitle();
}

void CMttBreakAdvancedPopupPlayTridoraPage::SetPageData(const CTndVariant& data) {
  CTndPokerPlayTriDoraViewPage::SetPageData(data);
}

void CMttBreakAdvancedPopupPlayTridoraPage::SetShowData(const CTndVariant& data) {
  CTndPokerPlayTriDoraViewPage::SetPageShowData(data);
}

bool CMttBreakAdvancedPopupPlayTridoraPage::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                                   const CTndVariant& definitions) {
  return CTndPokerPlayTriDoraViewPage::Create(parent, definitions);
}

bool CMttBreakAdvancedPopupPlayTridoraPage::IsShown() { return CTndPokerPlayTriDoraViewPage::IsShown(); }

bool CMttBreakAdvancedPopupPlayTridoraPage::Show(bool show) { return CTndPokerPlayTriDoraViewPage::Show(show); }

void CMttBreakAdvancedPopupPlayTridoraPage::SetOrientation(int32_t orientation, int32_t extra) {
  CTndPokerPlayTriDoraViewPage::SetOrientation(orientation, extra);
}

void CMttBreakAdvancedPopupPlayTridoraPage::Resize(int32_t orientation, libvint::IStage* stage) {
  CTndPokerPlayTriDoraViewPage::Resize(orientation, stage);
}

std::shared_ptr<libvint::IDisplayObject> CMttBreakAdvancedPopupPlayTridoraPage::GetRootObject() {
  return CTndPokerPlayTriDoraViewPage::GetRootObject();
}
