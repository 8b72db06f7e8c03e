#include "app/shell/mtt_break_advanced_popup.h"

#include "app/shell/mtt_break_advanced_popup_play_tridora_page.h"
#include "app/shell/mtt_break_advanced_popup_stats_page.h"
#include "libvint/core/istage.h"

std::unique_ptr<tndpokerlib::ITndPokerMttBreakAdvancedPopupPage> CMttBreakAdvancedPopup::CreatePage(
    const CPageDescriptor& descriptor) {
  std::unique_ptr<tndpokerlib::ITndPokerMttBreakAdvancedPopupPage> page;
  if (descriptor.lookId == kStatsLook) {
    auto stats = std::make_unique<CMttBreakAdvancedPopupStatsPage>(GetSources());
    stats->SetTournamentId(GetTournamentId());
    page = std::move(stats);
  } else {
    page = std::make_unique<CMttBreakAdvancedPopupPlayTridoraPage>();
  }
  page->SetPageData(descriptor.creationData);
  if (!page->Create(GetPageParent(), GetDefinitions())) return nullptr;
  return page;
}
