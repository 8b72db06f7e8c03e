#include "app/selectors/lobby_games_selector_tri_dora_page.h"

#include <utility>

#include "app/selectors/lobby_games_selector_tri_dora_play_sub_page.h"

namespace {

constexpr int32_t kPlayPage = 1;

}  // namespace

CLobbyGamesSelectorTriDoraPage::CLobbyGamesSelectorTriDoraPage(STalmirSelectorServices services)
    : CLobbyGamesSelectorDynamicSubPagesContainerPageBase(std::move(services)) {}

std::unique_ptr<ILobbyGameSelectorSubPage> CLobbyGamesSelectorTriDoraPage::CreateSubPage(
    const __SPageRecord__& record) {
  if (record.pageType != kPlayPage) return nullptr;
  auto subPage = std::make_unique<CLobbyGamesSelectorTriDoraPlaySubPage>(Services());
  subPage->SetPageData(record.pageCreationData);
  if (!subPage->Create(SubPageContainer(), GetConfig())) return nullptr;
  return subPage;
}
