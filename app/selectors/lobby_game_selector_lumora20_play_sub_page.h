#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/selectors/lobby_game_selector_daily_special_overlay.h"
#include "app/selectors/lobby_game_selector_sub_page.h"
#include "app/selectors/lobby_selector_services.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace libvint {
class CButton;
class CDisplayObject;
class CEventListener;
class CPageIndicator;
class CTextField;
class IEvent;
class IStage;
}  // namespace libvint

namespace tndpokerlib {
class CTndInfoBubbleCtrl;
class ITndCommonDBUserSettingsTable;
class ITndPokerDBCashGamesTicketsTable;
class ITndPokerGamesExclusionByJurisdictionHelperTable;
}  // namespace tndpokerlib

// The play page of the fast cash selector page: one stake of the fast cash
// games at a time, stepped through with previous and next buttons (each with
// a larger touch area) or the page indicator, its details, look, ticket and
// bingo markers and top stacks, and a play button that posts the configured
// message with the stake's id. The last stake played is kept in the user
// settings; an ambient loop plays while the page is shown. Owned by the fast
// cash selector page; runs on the lobby window's message thread, every change
// of the display tree under the stage's lock.
class CLobbyGameSelectorLumora20PlaySubPage : public ILobbyGameSelectorSubPage {
 public:
  static constexpr int32_t kNextStep = -1;
  static constexpr int32_t kPreviousStep = -2;

  struct __SLumora20DisplayObjectsSet__ {
    std::shared_ptr<libvint::CDisplayObject> root;
    libvint::CButton* previousButton = nullptr;
    libvint::CButton* nextButton = nullptr;
    libvint::CDisplayObject* previousArea = nullptr;
    libvint::CDisplayObject* nextArea = nullptr;
    libvint::CTextField* gameText = nullptr;
    libvint::CTextField* buyInText = nullptr;
    libvint::CTextField* playersText = nullptr;
    libvint::CPageIndicator* pageIndicator = nullptr;
    libvint::CDisplayObject* ticketIndicator = nullptr;
    std::vector<libvint::CTextField*> highScoreTexts;
    libvint::CDisplayObject* highScoresContainer = nullptr;
    libvint::CDisplayObject* bingoIndicator = nullptr;
    // The countdown layout, its digits and the top stacks it replaces.
    CLobbyGameSelectorDailySpecialOverlay::SObjects dailySpecial;
    libvint::CDisplayObject* playButton = nullptr;
    libvint::CDisplayObject* gameLabButton = nullptr;
    libvint::CDisplayObject* infoButton = nullptr;
    libvint::CDisplayObject* infoBubbleView = nullptr;
  };

  explicit CLobbyGameSelectorLumora20PlaySubPage(STalmirSelectorServices services = TalmirDefaultSelectorServices());
  ~CLobbyGameSelectorLumora20PlaySubPage() override;
  CLobbyGameSelectorLumora20PlaySubPage(const CLobbyGameSelectorLumora20PlaySubPage&) = delete;
  CLobbyGameSelectorLumora20PlaySubPage& operator=(const CLobbyGameSelectorLumora20PlaySubPage&) = delete;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  libvint::IDisplayObject* GetPageObject() override;
  TTndString<char> GetPageTitle() override { return {}; }
  TTndString<char> GetPageThumbnail() override { return {}; }
  void SetPageData(const CTndVariant& data) override { m_pageData = data; }
  void SetPageShowData(const CTndVariant& data) override { m_showData = data; }
  // Its own carousel, made once on the layout's "lobbyPromoBannersCarouselContainer".
  bool HasPromoBannersCarousel() override;
  void ShowPromoBannersCarousel(bool show) override;
  virtual void CreatePromoBannersCarousel();

  virtual void CreateStageLayout(libvint::IStage* stage, int32_t orientation);
  virtual std::unique_ptr<__SLumora20DisplayObjectsSet__> CreateDisplayObjectsSet();
  virtual void RefreshStakes();
  virtual void ShowCurrentStake();
  // Without a record, the current stake's is read.
  virtual void UpdatePlayersCount(const tndpokerlib::__SCashGameDBTableRecord__* record);
  virtual void UpdateTicketIndicator();
  virtual void UpdatePlayButton();
  virtual void UpdateStakeButtons();
  // The daily-special overlay: whether the stake waits for its event's start
  // (which blocks play) and the countdown to it.
  virtual void UpdateDailySpecialState(const tndpokerlib::__SCashGameDBTableRecord__* record);
  virtual void UpdateGameStartCountdown();
  // An index of the stakes, or kNextStep / kPreviousStep.
  virtual void SelectStake(int32_t indexOrStep);
  virtual bool IsPlayAllowed() { return m_specialGameId == 0; }
  virtual void UpdateHighScores();
  virtual void UpdateBingoPromoIndicator(const tndpokerlib::__SCashGameDBTableRecord__* record);
  virtual void OnInfoBubbleTextRequest(libvint::IEvent* event);
  virtual void StartAmbientSound();
  virtual void StopAmbientSound();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& config) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  uint32_t GetCurrentGameId() const { return m_currentGameId; }
  int32_t GetCurrentIndex() const { return m_currentIndex; }
  const std::vector<tndpokerlib::__SCashGameDBTableRecord__>& GetStakes() const { return m_stakes; }
  __SLumora20DisplayObjectsSet__* GetCurrentDisplayObjects() const { return m_currentSet; }
  int64_t GetAmbientSoundId() const { return m_ambientSoundId; }
  // The "stakesThemedData" entry of a minimum buy-in: the equal key, else
  // the greatest key below it, else the smallest key; null without entries.
  static const CTndVariant* FindThemedData(const std::map<int64_t, std::shared_ptr<CTndVariant>>& themes,
                                           uint64_t minimumBuyIn);

 protected:
  const STalmirSelectorServices& Services() const { return m_services; }
  libvint::IStage* GetStage() const { return m_stage; }
  const CTndVariant& GetShowData() const { return m_showData; }
  // Held as its own value from the show on, so a new show data never leaves
  // it pointing into the replaced one; null when the show data had none.
  const std::shared_ptr<const CTndVariant>& GetGameTypeFilter() const { return m_gameTypeFilter; }
  uint32_t GetSpecialGameId() const { return m_specialGameId; }
  void SetSpecialGameId(uint32_t id) { m_specialGameId = id; }

 private:
  void ApplyThemedLook(const tndpokerlib::__SCashGameDBTableRecord__& record);
  void StoreCurrentGame();
  void PlayCurrentGame();
  void ReadShowData();

  STalmirSelectorServices m_services;
  TTndString<char> m_containerName;
  TTndString<char> m_layoutPrefix;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  CTndVariant m_showData;
  CTndVariant m_pageData;
  TTndString<char> m_containerDefPrefix;
  TTndString<char> m_settingsKey;
  CTndVariant m_definitions;
  std::map<int64_t, std::shared_ptr<CTndVariant>> m_stakesThemedData;
  int32_t m_playMessageId = 0;
  CTndVariant m_playMessageParam;
  std::shared_ptr<const CTndVariant> m_gameTypeFilter;
  uint32_t m_currentGameId = 0;
  int32_t m_stakeCount = 0;
  int32_t m_currentIndex = -1;
  std::vector<tndpokerlib::__SCashGameDBTableRecord__> m_stakes;
  tndpokerlib::ITndPokerDBCashGamesTable* m_cashGames = nullptr;
  tndpokerlib::ITndPokerDBCashGamesTicketsTable* m_tickets = nullptr;
  tndpokerlib::ITndCommonDBUserSettingsTable* m_userSettings = nullptr;
  tndpokerlib::ITndPokerGamesExclusionByJurisdictionHelperTable* m_exclusion = nullptr;
  CLobbyGameSelectorDailySpecialOverlay m_dailySpecial;
  uint32_t m_specialGameId = 0;
  int64_t m_ambientSoundId = -1;
  std::map<libvint::IStage*, std::unique_ptr<__SLumora20DisplayObjectsSet__>> m_layouts;
  __SLumora20DisplayObjectsSet__* m_currentSet = nullptr;
  std::shared_ptr<tndpokerlib::CTndInfoBubbleCtrl> m_infoBubble;
  std::shared_ptr<libvint::CEventListener> m_infoBubbleListener;
  std::shared_ptr<tndpokerlib::CTndPokerLobbyPromoBannersCarousel> m_carousel;
};
