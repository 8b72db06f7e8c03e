#pragma once

#include <functional>
#include <memory>

#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

class CTndFullScreenMsgBox;
class CTndPokerTableCentredNotificationPanel;
class ITndPokerTable;
class ITndPokerTableBackgroundCtrl;
class ITndPokerTableCardsContainer;
class ITndPokerTableChipStackPot;
class ITndPokerTableHandStrengthCtrl;
class ITndPokerTableInfoCtrl;
class ITndPokerTablePlayerActionUI;
class ITndPokerTablePlayerContainer;
class CLumora20CashGameTableLibBase;
class ILumora20ProgressToLevelUpView;
class ILumora20TableBigAllInPreFlopScene;
class ILumora20TableBigPotPostFlopScene;
class ITndMttItmBubbleTableAnimation;
class ITndPokerMttBreakSimplePopup;
class ITndPokerMttNotificationSimplePopup;
class ITridora21TableProgressNudge;
class ITridora21TokenWinAnimation;
class ITridoraBlindsPanel;
class ITridoraBoostPrizeInfoPopup;
class ITridoraBoostPromoTableView;
class ITridoraExtraFeatureLottery;
class ITridoraLottery;
class ITridoraLotteryWaitingScreenLayoutUI;
class ITridoraTableBackgroundLabels;

// How the table core makes the views of the subsystems built after it (seat
// views, action controls, popups, notices). Each of those fills its entry in
// its own Register… function; an empty entry, or one that makes nothing,
// leaves the table without that view, which every use checks. Tests fill the
// entries with doubles. Process-wide; set at start-up before any table opens,
// copied by each table when it is made.
struct STndTableControlFactories {
  // Given the table the view belongs to.
  using TViewFactory = std::function<std::shared_ptr<ITndAppCommonUIView>(ITndPokerTable& table)>;

  std::function<std::shared_ptr<CTndFullScreenMsgBox>()> fullScreenMsgBox;
  // The UI-layout stage's waiting notice in the middle of the table.
  std::function<std::shared_ptr<CTndPokerTableCentredNotificationPanel>()> centredNotificationPanel;
  std::function<std::shared_ptr<ITndPokerTablePlayerContainer>(ITndPokerTable& table)> playerContainer;
  // The game stage's views; `mainPot` is true for pot 0.
  std::function<std::shared_ptr<ITndPokerTableChipStackPot>(ITndPokerTable& table, bool mainPot)> chipStackPot;
  std::function<std::shared_ptr<ITndPokerTableCardsContainer>(ITndPokerTable& table)> cardsContainer;
  std::function<std::shared_ptr<ITndPokerTableBackgroundCtrl>(ITndPokerTable& table)> background;
  std::function<std::shared_ptr<ITndPokerTableHandStrengthCtrl>(ITndPokerTable& table)> handStrength;
  // The UI-layout stage's action controls.
  std::function<std::shared_ptr<ITndPokerTablePlayerActionUI>(ITndPokerTable& table)> playerActionUI;
  // The game stage's manual time-bank button, handed to the action controls.
  TViewFactory manualTimeBankButton;
  // The UI-layout stage's information line and focus border.
  std::function<std::shared_ptr<ITndPokerTableInfoCtrl>(ITndPokerTable& table)> infoCtrl;
  // The regulated markets' controls (login clock, action buttons, table
  // balance), given the UI-layout stage's own object.
  TViewFactory jurisdictionBar;
  TViewFactory highlightBorder;
  // The column of buttons at the window's edge ("tableButtonsSideBarContainer").
  TViewFactory sideBar;
  // The modal stage's views.
  TViewFactory slideMenu;
  TViewFactory handRankingPopup;
  TViewFactory leaveSitOutPopup;
  TViewFactory playersWaitingScreen;
  TViewFactory realityCheckPopup;
  TViewFactory disconnectionView;
  TViewFactory auxTabControl;
  TViewFactory serverNotificationsPopup;
  TViewFactory complianceBar;
  // The popups made on first demand.
  TViewFactory tilingPopup;
  TViewFactory loyaltyPopup;
  TViewFactory chatPopup;
  TViewFactory timeLimitInfoPopup;
  TViewFactory interdictionInfoPopup;
  TViewFactory bingoBoard;
  TViewFactory hudStatsPopup;
  TViewFactory bountyInfoPopup;
  TViewFactory eliminationScene;
  TViewFactory hudHoverPopup;
  TViewFactory notificationNudge;
  // Made by the table on first demand (its popups, notices and promotion
  // widgets): the prize-drop win popup and animation (the prize-drop
  // interfaces of table/popups), the combined promotions view and the
  // compliance popups.
  TViewFactory prizeDropWinPopup;
  TViewFactory prizeDropAnimation;
  TViewFactory combinedPromotionsView;
  TViewFactory realityCheckNlPopup;
  TViewFactory priorityErrorsMsgBox;
  TViewFactory timeLimitWarning;
  // The buy-in popups of the table variants, made on the table stage's
  // objects "cashGameBuyInPopup" and "sngBuyInPopup".
  TViewFactory cashGameBuyInPopup;
  TViewFactory fastCashBuyInPopup;
  TViewFactory sngBuyInPopup;
  // The tournament tables' result and play-again popup
  // (ITndTournamentPlayAgainPopup, on "tridoraPlayAgainPopup") and the
  // running tournament's information popup (ITndPokerTournamentInfoPopup,
  // on "tournamentTableInfoPopup").
  TViewFactory tournamentPlayAgainPopup;
  TViewFactory tournamentInfoPopup;
  // The jackpot sit-and-go table's views before the first hand: the lottery
  // on the game stage, the extra-feature offer and the waiting-queue panel
  // on the UI-layout stage.
  std::function<std::shared_ptr<ITridoraLottery>(ITndPokerTable& table)> tridoraLottery;
  std::function<std::shared_ptr<ITridoraExtraFeatureLottery>(ITndPokerTable& table)> tridoraExtraFeatureLottery;
  std::function<std::shared_ptr<ITridoraLotteryWaitingScreenLayoutUI>()> tridoraWaitingScreenLayoutUI;
  // The jackpot table's blinds panel on the UI-layout stage and the prize
  // labels on its game stage's felt (the replayer's too).
  std::function<std::shared_ptr<ITridoraBlindsPanel>(ITndPokerTable& table)> tridoraBlindsPanel;
  std::function<std::shared_ptr<ITridoraTableBackgroundLabels>()> tridoraTableBackgroundLabels;
  // The fast cash table's views: its seat views (also the scene's seat
  // copies) and its players-waiting screen, each in place of the plain
  // entry's while its own is filled; the level progress view on the
  // UI-layout stage; the big-pot scene on the game stage and the big all-in
  // scene, given the table whose copies it shows, on the additional stage.
  std::function<std::shared_ptr<ITndPokerTablePlayerContainer>(ITndPokerTable& table)> fastCashPlayerContainer;
  TViewFactory fastCashPlayersWaitingScreen;
  std::function<std::shared_ptr<ILumora20ProgressToLevelUpView>(ITndPokerTable& table)> fastCashLevelUpView;
  std::function<std::shared_ptr<ILumora20TableBigPotPostFlopScene>(ITndPokerTable& table)> fastCashBigPotScene;
  std::function<std::shared_ptr<ILumora20TableBigAllInPreFlopScene>(CLumora20CashGameTableLibBase& table)>
      fastCashBigAllInScene;
  // The tournament table's views: its seat views in place of the plain
  // entry's, the tournament notices, the break notice and the rebuy/add-on
  // popup on the modal stage, and the in-the-money bubble and coin rain.
  std::function<std::shared_ptr<ITndPokerTablePlayerContainer>(ITndPokerTable& table)> mttPlayerContainer;
  std::function<std::shared_ptr<ITndPokerMttNotificationSimplePopup>(ITndPokerTable& table)> mttNotificationPopup;
  std::function<std::shared_ptr<ITndPokerMttBreakSimplePopup>(ITndPokerTable& table)> mttBreakSimplePopup;
  TViewFactory mttRebuyAddonPopup;
  std::function<std::shared_ptr<ITndMttItmBubbleTableAnimation>(ITndPokerTable& table)> mttItmBubbleAnimation;
  TViewFactory mttItmCoinRain;
  // The jackpot table's promotion widgets: the boost animation on the
  // additional stage and its prize popup, the token-wheel nudge and the
  // token win animation on the UI-layout stage.
  std::function<std::shared_ptr<ITridoraBoostPromoTableView>(ITndPokerTable& table)> tridoraBoostPromoTableView;
  std::function<std::shared_ptr<ITridoraBoostPrizeInfoPopup>(ITndPokerTable& table)> tridoraBoostPrizeInfoPopup;
  std::function<std::shared_ptr<ITridora21TableProgressNudge>(ITndPokerTable& table)> tridora21TableProgressNudge;
  std::function<std::shared_ptr<ITridora21TokenWinAnimation>(ITndPokerTable& table)> tridora21TokenWinAnimation;
  // The UI-layout stage's loyalty badge, on "loyaltyTableWidget" (or
  // "loyalty2026TableWidget" with the table's "useLoyalty2026").
  TViewFactory loyaltyWidget;
  // The promotions button of every table, on the UI-layout stage.
  TViewFactory promotionWidgetControl;
  // A casino-game button of the UI-layout stage (ITndPokerTableCIPWidgetCtrl),
  // one per "tableCIPWidgetCtrl%d"; made only while the casino service exists.
  TViewFactory tableCIPWidget;
  // The jackpot launch promotion's countdown of the UI-layout stage, on
  // "jpManiaTableNudgeCtrl"; made once the promotion's item is available.
  TViewFactory jpManiaTableNudge;
};

// A copy of the process's factories.
STndTableControlFactories TndGetTableControlFactories();
void TndSetTableControlFactories(const STndTableControlFactories& factories);

}  // namespace tndpokerlib
