#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_daily_specials_promo.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/lobby/tab_pager_page.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CImage;
class CTextField;
class IAnimation;
class IEvent;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CDigitalDigitCell;
class CSlider;

// One listed jackpot game: its queue id and buy-in.
struct STriDoraPlayPageEntry {
  uint32_t gameId = 0;
  int64_t buyIn = 0;
};

// The play tab of the jackpot sit-and-go format: the jackpot queues of the
// page's game filter by buy-in on a slider, the chosen game's buy-in, top
// prize, players, limit, big wins and tickets, the launch-promotion counter,
// the bingo and boost markers, the countdown to a daily special, and Play,
// which asks the host (111286) to open the buy-in. The chosen buy-in is
// remembered in the user settings under the page data's "settingsStoreKey".
// Created, given its creation data (SetPageData) and show data
// (SetPageShowData), shown and destroyed by its host (the lobby's jackpot
// selector page, a tournament-break popup); runs on the host window's message
// thread. Locks: the stage lock, then the page mutex, never the other way.
class CTndPokerPlayTriDoraViewPage : public ITndTabPagerPage, public ITndAppCommonUIView {
 public:
  static constexpr uint32_t kNoGame = 4294967295u;
  static constexpr int32_t kCountdownPeriodMs = 1000;

  CTndPokerPlayTriDoraViewPage();
  ~CTndPokerPlayTriDoraViewPage() override;

  // ITndTabPagerPage.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  libvint::IDisplayObject* GetPageObject() override;
  TTndString<char> GetPageTitle() override;
  TTndString<char> GetPageThumbnail() override { return {}; }
  // The creation data ("pageContainerDefPrefix", ...), read by Create.
  void SetPageData(const CTndVariant& creationData) override;
  // The show data, read at every show.
  virtual void SetPageShowData(const CTndVariant& showData);

  // ITndAppCommonUIView.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // The names other parts of the client use for these operations.
  // SetPageData.
  void SetCreationData(const CTndVariant& creationData) { SetPageData(creationData); }
  // SetPageShowData.
  void SetShowData(const CTndVariant& showData) { SetPageShowData(showData); }

  virtual bool RefreshGameList();
  virtual void SetPlayingPlayersText(int64_t count);
  virtual void SetBuyInRangeTexts(int64_t lowest, int64_t highest);
  virtual void UpdatePlayButtonState();
  virtual void ShowSelectGameWarning(bool show);
  virtual void ShowGame(uint32_t gameId);
  virtual bool IsStartingLabelBuyIn(int64_t buyIn);
  virtual void SetCounterDigits(int64_t value);
  virtual void ApplyLayoutObjectsProperties(int32_t orientation);
  virtual void ApplyBoostPromoObjectsProperties(int32_t orientation);
  virtual bool IsBoostPromoActive();
  virtual void RefreshSelectedGame();
  virtual void UpdateCountdownDigits();
  virtual bool IsDailySpecialPending();
  virtual void ApplyAppTheme(int32_t orientation);
  virtual void UpdateCountdownState();
  virtual void ApplySubVariantLayout(CTndPokerSNGQueueRecord& record, int32_t orientation);
  virtual void OnBuyInSliderChanged(libvint::IEvent* event);

  uint32_t GetSelectedGameId() const { return m_selectedGameId; }
  std::vector<STriDoraPlayPageEntry> GetEntries();
  // The characters of `value` right-aligned in `cells` places, a space for
  // a blank cell; a wider value keeps its first `cells` characters.
  static TTndString<char> CounterText(int64_t value, int32_t cells);
  // The top prize through TndJackpotPrizePool, 1000 for a multiplier of 0;
  // never below 0.
  static int64_t TopPrize(int64_t buyIn, float multiplier);
  static const char* PlayersBucket(int64_t count);

 protected:
  // Hooks for the hosts' derived pages.
  virtual void OnLayoutActivated() {}
  virtual void OnShown() {}
  virtual void OnHidden() {}
  // OnLayoutActivated.
  void OnLayoutAttached() { OnLayoutActivated(); }
  libvint::IStage* GetStage() const { return m_stage; }
  const CTndVariant& GetShowData() const { return m_pageData; }
  // Moves the slider to the listed game's entry (which shows it); false
  // when the game is not listed or there is no slider.
  bool MoveSliderToGame(uint32_t gameId);

 private:
  struct SLayout {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* buttonInfo = nullptr;
    libvint::CDisplayObject* selectorContainer = nullptr;
    libvint::CTextField* prizePool = nullptr;
    libvint::CTextField* buyIn = nullptr;
    libvint::CTextField* minBuyIn = nullptr;
    libvint::CTextField* maxBuyIn = nullptr;
    CSlider* slider = nullptr;
    std::shared_ptr<libvint::CEventListener> sliderListener;
    libvint::IAnimation* buyInChanged = nullptr;
    libvint::CDisplayObject* extraFeature = nullptr;
    libvint::CDisplayObject* bingo = nullptr;
    libvint::CDisplayObject* gameData = nullptr;
    std::vector<libvint::CTextField*> winners;
    libvint::CDisplayObject* bigWins = nullptr;
    libvint::CDisplayObject* winnersData = nullptr;
    libvint::CDisplayObject* countdownLayout = nullptr;
    std::vector<CDigitalDigitCell*> countdownDigits;
    libvint::CDisplayObject* ticketsData = nullptr;
    libvint::CDisplayObject* startingLabel = nullptr;
    std::vector<libvint::IAnimation*> startingLabelAnimations;
    libvint::CDisplayObject* play = nullptr;
    libvint::CTextField* gameType = nullptr;
    libvint::CTextField* playingPlayers = nullptr;
    libvint::CDisplayObject* gameInfo = nullptr;
    libvint::CDisplayObject* counterLayout = nullptr;
    libvint::CDisplayObject* counterBubble = nullptr;
    std::vector<CDigitalDigitCell*> counterDigits;
    libvint::IAnimation* warningAnimation = nullptr;
    libvint::CDisplayObject* warningAnimationObject = nullptr;
    libvint::CTextField* warning = nullptr;
    libvint::CDisplayObject* infoBubble = nullptr;
    std::vector<libvint::CDisplayObject*> boostElements;
  };

  void BuildLayout(libvint::IStage* stage, int32_t orientation);
  SLayout* Layout() const { return m_layout; }
  void PostFromStage(uint32_t id, const CTndVariant& data);
  void PostGameId(uint32_t id, uint32_t gameId);
  void ApplyObjectsProperties(const CTndVariant& records);
  void ShowInfoBubble(bool show);
  int32_t OnSenderMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  void OnBroadcast(uint32_t id, const CTndVariant& data);
  void SetSliderToPosition(int64_t position);
  bool IsSelectedDailySpecial() const;
  std::shared_ptr<STndPokerDBDailySpecialsPromoEventRecord> DailySpecial() const { return m_dailySpecial.lock(); }

  TTndString<char> m_containerName;
  TTndString<char> m_rootPrefix;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  CTndVariant m_pageData;
  CTndVariant m_creationData;
  TTndString<char> m_pageTitle;
  TTndString<char> m_definitionPrefix;
  TTndString<char> m_settingsKey;
  TTndString<char> m_themeSectionId;
  CTndVariant m_definitions;
  std::map<libvint::IStage*, std::unique_ptr<SLayout>> m_layouts;
  SLayout* m_layout = nullptr;
  TTndString<char> m_filterGame;
  TndVariantVector m_filterTags;
  bool m_filterStored = false;
  int64_t m_listedCount = 4294967295LL;
  uint32_t m_selectedGameId = kNoGame;
  std::vector<STriDoraPlayPageEntry> m_entries;
  std::recursive_mutex m_mutex;
  CTndVariant m_promoBannersData;
  CTndVariant m_pristinePromoBannersData;
  CTndVariant m_startingLabelBuyIns;
  bool m_boostActive = false;
  bool m_boostForExcludedMarkets = false;
  bool m_dailySpecialMode = false;
  bool m_excludeNonDailySpecials = false;
  bool m_selectedIsDailySpecial = false;
  std::weak_ptr<STndPokerDBDailySpecialsPromoEventRecord> m_dailySpecial;
  TTndString<char> m_themeNames[2];
};

}  // namespace tndpokerlib
