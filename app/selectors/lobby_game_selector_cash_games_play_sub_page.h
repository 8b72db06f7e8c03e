#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/selectors/lobby_game_selector_daily_special_overlay.h"
#include "app/selectors/lobby_game_selector_generic_play_sub_page.h"
#include "app/selectors/lobby_game_selector_play_sub_page_theme.h"

namespace libvint {
class CTextField;
}

namespace tndpokerlib {
class CDigitalDigitCell;
class IDailySpecialsPromotionProviderItem;
class IPromotionsHelperService;
class ITndPokerDBCashGamesTable;
struct __SCashGameDBTableRecord__;
}  // namespace tndpokerlib

// The play page of the cash games selector page: the cash games of one game
// and betting limit in a list or a wheel (one row per stake level), the
// details of the selected game (title, stakes, buy-in range, limit, players
// playing), the page's theme colour and the daily-special overlay (the
// countdown to a special game's start, which blocks play, its leader and an
// info button). Playing posts the configured message with the game's id
// (the generic play sub-page's). Owned by the cash selector page; on the
// lobby window's message thread, the stage locked around every change.
class CLobbyGameSelectorCashGamesPlaySubPage : public CLobbyGameSelectorGenericPlaySubPage {
 public:
  struct __SCashGamesDisplayObjectsSet__ : public __SDisplayObjectsSet__ {
    libvint::CTextField* logoText = nullptr;
    libvint::CTextField* titleText = nullptr;
    libvint::CTextField* stakesText = nullptr;
    libvint::CTextField* buyInText = nullptr;
    libvint::CTextField* gameTypeText = nullptr;
    libvint::CTextField* playersText = nullptr;
    libvint::CDisplayObject* gameInfoLayout = nullptr;
    libvint::CDisplayObject* stakeBuyInContainer = nullptr;
    libvint::CDisplayObject* gameInfo2Container = nullptr;
    std::vector<libvint::CDisplayObject*> themedObjects;
    libvint::CDisplayObject* countdownLayout = nullptr;
    std::vector<tndpokerlib::CDigitalDigitCell*> countdownDigits;
    libvint::CDisplayObject* leaderContainer = nullptr;
    libvint::CTextField* leaderTitle = nullptr;
    libvint::CTextField* leaderAlias = nullptr;
    libvint::CDisplayObject* dailySpecialInfoButton = nullptr;
  };

  explicit CLobbyGameSelectorCashGamesPlaySubPage(STalmirSelectorServices services = TalmirDefaultSelectorServices());

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void OnStageLayoutCreated(libvint::IStage* stage, __SDisplayObjectsSet__& set) override;
  std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() override;
  std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider> CreateListDataProvider(
      const CTndVariant& config, const TTndString<char>& name) override;
  void OnShowing() override;
  void OnHidden() override;
  void UpdateSelectedGameInfo() override;
  void ApplyLayoutObjectsProperties(int32_t orientation) override;
  bool IsPlayAllowed() override { return m_overlay.IsPlayAllowed(); }
  void OnInfoBubbleTextRequest(libvint::IEvent* event) override;
  virtual void UpdateDailySpecialState(const tndpokerlib::__SCashGameDBTableRecord__* record);
  virtual void UpdateGameStartCountdown();
  virtual void GetDailySpecialInfoBubbleText(TTndString<char>& out);

  void SetOrientation(int32_t orientation, int32_t extra = 0) override;

  uint32_t GetThemeColor() const { return m_theme.GetColor(); }
  bool IsSpecialActive() const { return m_specialActive; }
  uint32_t GetSpecialGameId() const { return m_overlay.GetSpecialGameId(); }

 private:
  __SCashGamesDisplayObjectsSet__* CashSet() const;
  static CLobbyGameSelectorDailySpecialOverlay::SObjects OverlayObjects(const __SCashGamesDisplayObjectsSet__& set);
  void SelectGame(const CTndVariant& data);
  void OnDailySpecialsChanged();

  CLobbyGameSelectorPlaySubPageTheme m_theme;
  tndpokerlib::ITndPokerDBCashGamesTable* m_cashGames = nullptr;
  tndpokerlib::IDailySpecialsPromotionProviderItem* m_dailySpecials = nullptr;
  tndpokerlib::IPromotionsHelperService* m_promotionsHub = nullptr;
  CLobbyGameSelectorDailySpecialOverlay m_overlay;
  bool m_specialActive = false;
};
