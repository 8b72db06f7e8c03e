#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/selectors/lobby_game_selector_generic_play_sub_page.h"
#include "app/selectors/lobby_game_selector_play_sub_page_theme.h"

namespace libvint {
class CTextField;
}

namespace tndpokerlib {
class ITndPokerDBSNGQueuesTable;
}

// The play page of the sit-and-go selector page: the sit-and-go queues of
// one game and table size in a list or a wheel, the details of the selected
// queue (title, blind level length, starting stack, prizes, players playing)
// and the page's theme colour. Playing posts the configured message with the
// queue's id (the generic play sub-page's). Owned by the sit-and-go page; on
// the lobby window's message thread.
class CLobbyGameSelectorSngPlaySubPage : public CLobbyGameSelectorGenericPlaySubPage {
 public:
  struct __SSngDisplayObjectsSet__ : public __SDisplayObjectsSet__ {
    libvint::CTextField* logoText = nullptr;
    libvint::CTextField* titleText = nullptr;
    libvint::CTextField* blindLevelText = nullptr;
    libvint::CTextField* stackText = nullptr;
    libvint::CTextField* firstPrizeText = nullptr;
    libvint::CTextField* secondPrizeText = nullptr;
    libvint::CDisplayObject* secondPrizeContainer = nullptr;
    libvint::CTextField* playersText = nullptr;
    libvint::CDisplayObject* gameInfoLayout = nullptr;
    std::vector<libvint::CDisplayObject*> themedObjects;
  };

  explicit CLobbyGameSelectorSngPlaySubPage(STalmirSelectorServices services = TalmirDefaultSelectorServices());

  void OnStageLayoutCreated(libvint::IStage* stage, __SDisplayObjectsSet__& set) override;
  std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() override;
  std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider> CreateListDataProvider(
      const CTndVariant& config, const TTndString<char>& name) override;
  void OnShowing() override;
  void UpdateSelectedGameInfo() override;

  uint32_t GetThemeColor() const { return m_theme.GetColor(); }

 private:
  __SSngDisplayObjectsSet__* SngSet() const;

  CLobbyGameSelectorPlaySubPageTheme m_theme;
  tndpokerlib::ITndPokerDBSNGQueuesTable* m_queues = nullptr;
};
