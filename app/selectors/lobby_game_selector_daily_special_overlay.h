#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/selectors/lobby_selector_services.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class CTextField;
class IStage;
}  // namespace libvint

namespace tndpokerlib {
class CDigitalDigitCell;
class ITndPokerDBCashGamesTable;
struct __SCashGameDBTableRecord__;
}  // namespace tndpokerlib

// The daily-special overlay of the play pages that show cash games: while
// the selected game belongs to today's special event and the event has not
// started, a countdown (hours and minutes on digit cells) replaces part of
// the game's details, play stays blocked and the event's leader may show;
// it also writes the info text with the event's times. The play page owns
// one and hands it the objects of its current layout on every call; the
// page decides on its play button and info button from the answers. Runs on
// the lobby window's message thread under the stage lock its callers hold.
// The countdown layout's timer posts 275 to the window (no "timer" listener
// may be added to it); the page passes that tick to UpdateCountdown.
//   overlay.Update(&record, objects);
//   if (overlay.UpdateCountdown(objects)) { overlay.Update(nullptr, objects); page.UpdatePlayButton(); }
class CLobbyGameSelectorDailySpecialOverlay {
 public:
  // The flag of a cash game that takes part in the daily specials.
  static constexpr uint32_t kDailySpecialFlag = 2;
  static constexpr int32_t kCountdownPeriodMs = 1000;

  // The objects of one layout; any may be null.
  struct SObjects {
    libvint::CDisplayObject* countdownLayout = nullptr;
    std::vector<tndpokerlib::CDigitalDigitCell*> digits;
    // Hidden while a countdown runs ("ContainerStakeBuyInInfo" on the cash
    // page, "ContainerHighScores" on the fast cash page).
    libvint::CDisplayObject* hiddenDuringCountdown = nullptr;
    // The leader's objects; pages without a leader leave them null.
    libvint::CDisplayObject* shownWithoutLeader = nullptr;
    libvint::CDisplayObject* leaderContainer = nullptr;
    libvint::CTextField* leaderTitle = nullptr;
    libvint::CTextField* leaderAlias = nullptr;
  };

  struct SState {
    // The game is in the current special event.
    bool specialGame = false;
    bool countdown = false;
    bool leaderShown = false;
  };

  explicit CLobbyGameSelectorDailySpecialOverlay(const STalmirSelectorServices& services);

  // The layout's "<prefix>GameStartCountdownLayout" and the digit cells
  // "<prefix>GameStartCountdownDigit0", 1, ... up to the first name that is
  // missing or no digit cell; each cell is blanked at once.
  static void BindCountdown(libvint::IStage* stage, libvint::CDisplayObject* root, const TTndString<char>& prefix,
                            SObjects& out);

  // The state of the game (null: the special game's record, while one is
  // counting down), applied to the objects: the countdown's timer, digits
  // and visibility, the leader and the hidden details. Play is allowed again
  // once no countdown runs; the caller updates its play button.
  SState Update(const tndpokerlib::__SCashGameDBTableRecord__* record, SObjects& objects);
  // One tick: the digits of the time left. True when the countdown has
  // ended; the caller then runs Update without a record.
  bool UpdateCountdown(SObjects& objects);
  // Stops the countdown layout's timer (hide, orientation change).
  static void StopTimer(SObjects& objects);

  // The localizer's text of `langId` (or `nonMonetaryLangId` in a
  // non-monetary market, when given) with {0} the start time and the zone,
  // {1} the end time and the zone, {2} the range; the times in the user's
  // zone, joined to the abbreviation by a no-break space. Empty without a
  // current event.
  TTndString<char> EventTimesText(const TTndString<char>& langId, const TTndString<char>* nonMonetaryLangId);

  bool IsPlayAllowed() const { return m_specialGameId == 0; }
  uint32_t GetSpecialGameId() const { return m_specialGameId; }
  tndpokerlib::IDailySpecialsPromotionProviderItem* GetItem() const { return m_services.dailySpecialsItem; }

 private:
  void ShowLeader(const SObjects& objects, int32_t eventNumber, bool& shown);

  STalmirSelectorServices m_services;
  tndpokerlib::ITndPokerDBCashGamesTable* m_cashGames = nullptr;
  uint32_t m_specialGameId = 0;
};
