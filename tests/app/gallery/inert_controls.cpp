// g++ 12 reports a false "may be used uninitialized" inside <regex>'s own
// std::function moves at -O1 and above; the pragma must precede every
// include to reach those header lines.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "tests/app/gallery/inert_controls.h"

#include <regex>
#include <vector>

namespace {

// One row: the screens (a regular expression over their names), the
// object's path (a regular expression searched in it) and why it answers
// nothing there, or why it is not clicked.
struct SInertControl {
  std::regex screen;
  std::regex path;
  const char* reason;
};

const std::vector<SInertControl>& InertControls() {
  static const std::vector<SInertControl> controls = {
      // The hero sits at the first place: a click on the own plate's
      // picture posts nothing (another player's opens the seat's history).
      {std::regex("^(cash-table-(hero-turn|buyin-popup)|fast-cash-(hero-turn|all-in|showdown)|cash-hand-(all-in|"
                  "showdown|result)|jackpot-table-result)$"),
       std::regex("/tablePlayerPos0/#0/#0$"), "the hero's own plate posts nothing"},
      // The replayer and the time-bank table show the hero at the first place too.
      {std::regex("^(replayer(-hand-end)?|table-time-bank(-counting)?)$"), std::regex("/tablePlayerPos0/#0/#0$"),
       "the hero's own plate posts nothing"},
      // At the hero's first turn the smallest raise is 200 on a pot of 300:
      // half the pot gives that same smallest raise, which the entry shows,
      // and from there the minus button has no lower amount to step to.
      {std::regex("^cash-table-hero-turn$"), std::regex("/betQuickButton0$"),
       "half the pot is the smallest raise, already shown"},
      {std::regex("^cash-table-hero-turn$"), std::regex("/betButtonMinus$"), "the amount is the smallest raise"},
      // The deposit button opens the configuration's "pokercashierdeposit"
      // link, which the double names only when started with --deposit-page.
      {std::regex(".*"), std::regex("/lobbyDepositQuickButton$"), "the configuration names no deposit page"},
      // The carousel shows whichever banner is in turn: the double's
      // sit-and-go banner has no link and its jackpot news banner's
      // "javascript:" link is refused.
      {std::regex(".*"), std::regex("/lobbyPromoBannersCarouselContainerPageSwitch$"),
       "the banner in turn may have no link"},
      // The double's messages page shows its text where the crawl clicks
      // the page, no link.
      {std::regex("^messages$"), std::regex("/operatorWebPage$"), "the page's middle holds no link"},
      // A question's shade takes the clicks around it, so that none reaches
      // the screen behind.
      {std::regex(".*"), std::regex("/appFullScreenMsgBoxShade$"), "the shade keeps clicks off the screen behind"},
      // The cash buy-in opens at its smallest amount, which its minimum's
      // click sets, and its balance container reveals only a hidden balance.
      {std::regex("^(cash-table-buyin-popup|cash-hand-result)$"), std::regex("/cashGameBuyInPopupMinBuyInContainer$"),
       "the amount is the minimum already"},
      {std::regex("^(cash-table-buyin-popup|cash-hand-result|mtt-buyin-popup)$"),
       std::regex("/(cashGame|mtt)BuyInPopupCashBalanceContainer$"),
       "the balance shows: a click reveals only a hidden one"},
      // The buy-in popups open with their first number of games selected.
      {std::regex("^(jackpot|sng)-buyin-popup$"), std::regex("/(tridora|sng)BuyInPopupSelectGames0$"),
       "the first number of games is the one selected"},
  };
  return controls;
}

// The controls that end the session, by screen and path as above.
const std::vector<SInertControl>& SessionEnders() {
  static const std::vector<SInertControl> controls = {
      // The route's next screen, the login page, is reached by its click.
      {std::regex("^logout-question$"), std::regex("/appFullScreenMsgBoxAccept$"), "the question's yes logs out"},
  };
  return controls;
}

std::string Find(const std::vector<SInertControl>& controls, const std::string& screen, const std::string& path) {
  for (const SInertControl& control : controls) {
    if (std::regex_search(screen, control.screen) && std::regex_search(path, control.path)) return control.reason;
  }
  return "";
}

}  // namespace

std::string InertReason(const std::string& screen, const std::string& path) {
  return Find(InertControls(), screen, path);
}

std::string SessionEndReason(const std::string& screen, const std::string& path) {
  return Find(SessionEnders(), screen, path);
}
