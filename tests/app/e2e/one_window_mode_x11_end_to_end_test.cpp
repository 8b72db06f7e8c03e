#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "platform/window_messages.h"
#include "platform/window_system.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/picture_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/turn_action_clicker.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/actions/adv_tables_tab_control.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"
#include "tndpokerlib/tiling/poker_app_one_window_mode_manager.h"

namespace {

using jsontest::Member;
using jsontest::ParseJson;
using tndpokerlib::CCashGameTableLibBase;

constexpr const char* kTab = "tndPokerAdvTablesTabControlItem";

libvint::IWindow* WindowOf(libvint::IGameModule& module) {
  std::vector<libvint::IStage*> stages;
  module.GetStages(stages);
  for (libvint::IStage* stage : stages) {
    if (stage != nullptr && stage->GetWindow() != nullptr) return stage->GetWindow();
  }
  return nullptr;
}

// Whether the table is the one in front: its board shows on an active stage.
bool Shows(libvint::IGameModule& module) { return CX11ClientRun::FindShownOn(module, "tableCardsScene").object; }

tndpokerlib::CTndPokerAppOneWindowModeManager* Mode() {
  return dynamic_cast<tndpokerlib::CTndPokerAppOneWindowModeManager*>(tndpokerlib::TndGetOneWindowModeManager());
}

// The strip's tabs in use, the home tab first; empty without a strip.
std::vector<tndpokerlib::CAdvTablesTabControl::SItem> Tabs() {
  tndpokerlib::CTndPokerAppOneWindowModeManager* mode = Mode();
  auto* strip = mode == nullptr ? nullptr : dynamic_cast<tndpokerlib::CAdvTablesTabControl*>(mode->GetTabStrip().get());
  return strip == nullptr ? std::vector<tndpokerlib::CAdvTablesTabControl::SItem>{} : strip->GetItems();
}

// The index of the active tab; -1 when none is.
int32_t ActiveTab() {
  const auto tabs = Tabs();
  for (size_t i = 0; i < tabs.size(); ++i) {
    if (tabs[i].active) return static_cast<int32_t>(i);
  }
  return -1;
}

libvint::IStage* TabStage() { return Mode() == nullptr ? nullptr : Mode()->GetWorkStage(true); }

// Pixels of the area where the two pictures differ by more than `tolerance`
// in a channel; every pixel of it when their sizes differ.
int32_t CountDiffering(const platform::gpu::SRgbaImage& a, const platform::gpu::SRgbaImage& b,
                       const platform::SRect& area, int32_t tolerance = 24) {
  if (a.width != b.width || a.height != b.height) return area.Width() * area.Height();
  int32_t count = 0;
  for (int32_t y = std::max(0, area.top); y < std::min(a.height, area.bottom); ++y) {
    for (int32_t x = std::max(0, area.left); x < std::min(a.width, area.right); ++x) {
      const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 4;
      for (size_t c = 0; c < 3; ++c) {
        if (std::abs(static_cast<int32_t>(a.pixels[at + c]) - static_cast<int32_t>(b.pixels[at + c])) > tolerance) {
          ++count;
          break;
        }
      }
    }
  }
  return count;
}

// With the double's --one-window the player opens two cash tables from the
// lobby: both open inside the lobby's window under a strip of tabs, a click
// on a tab brings its table to the front, the home tab brings the lobby
// back, the front table's action buttons play, and leaving a table takes its
// tab away: every click an XTest click on the one window the X server has.
TEST(OneWindowModeX11EndToEndTest, TwoTablesOpenTabbedInTheLobbysWindowAndTheTabsSwitchBetweenThem) {
  CX11ClientRun run(
      {"--tournaments", "0", "--dealer", "--fast", "--seed", "7", "--cash-seat-delay", "0", "--one-window"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  // No hand is dealt until the test asks.
  ASSERT_NE(operatorDouble.Control("POST", "dealer", R"({"hold": true})").find("\"hold\": true"), std::string::npos);

  enum EPhase {
    kOpenFirst,
    kBuyIn,
    kFirstSeated,
    kHome,
    kSecondRow,
    kSecondPlay,
    kSecondShown,
    kFirstTab,
    kPlaying,
    kExit,
    kLeaveRow,
    kConfirmLeave,
    kFirstGone,
    kLeaveSecond,
    kLobbyBack,
    kQuit,
    kQuitting,
  };
  EPhase phase = kOpenFirst;
  e2etest::CCashTableOpener opener(run);
  CTurnActionClicker clicker(run);
  e2etest::CStepDeadline deadline;
  e2etest::CPictureRest rest(run);
  // Whether the phase's one click was made, and the leaving's part for the last table.
  bool clicked = false;
  int32_t leaving = 0;
  std::weak_ptr<CCashGameTableLibBase> first;
  std::weak_ptr<CCashGameTableLibBase> second;
  std::string firstInstance;
  platform::SSize windowSize{};
  platform::SSize sizeAtEnd{};
  platform::gpu::SRgbaImage firstPicture;
  platform::gpu::SRgbaImage lobbyPicture;
  platform::gpu::SRgbaImage secondPicture;
  platform::gpu::SRgbaImage switchedPicture;
  platform::gpu::SRgbaImage playedPicture;
  platform::gpu::SRgbaImage afterLeavePicture;
  platform::gpu::SRgbaImage lobbyAgainPicture;
  platform::SRect homeTab{};
  int32_t tabsWithTwoTables = 0;
  std::vector<tndpokerlib::CAdvTablesTabControl::SItem> tabsAfterLeave;
  // The window's title before the first table opened and once none is left.
  std::string lobbyTitle;
  std::string titleAgain;
  int32_t activeAfterSecond = -1;
  int32_t activeAfterClick = -1;
  std::vector<std::string> played;
  // The dealer's hand after whose end the next one was dealt.
  int64_t dealtAfterHand = -1;
  std::string failure;
  const auto fail = [&](const std::string& why) {
    failure = why;
    std::cerr << "one window: " << why << "\n";
    for (const auto& tab : Tabs()) {
      std::cerr << " tab home " << tab.home << " visible " << tab.visible << " active " << tab.active << " table "
                << (tab.table != nullptr ? tab.table->GetInstanceId().c_str() : "-") << "\n";
    }
    std::cerr << " leaves " << operatorDouble.Received("kind=xmpp&action=leave") << "\n";
    std::cerr << " tab selects " << run.Client().Received(tndpokerlib::VRM_TNDPOKERLIB_TABLE_TAB_SELECT) << " home "
              << run.Client().Received(tndpokerlib::VRM_TNDPOKERLIB_TABLE_TAB_CLICKED) << "\n";
    if (const auto table = first.lock()) std::cerr << " first shows " << Shows(*table) << "\n";
    if (const auto table = second.lock()) std::cerr << " second shows " << Shows(*table) << "\n";
    if (libvint::IWindow* main = CLobbyClientRun::MainWindow()) {
      std::cerr << CX11ClientRun::SavePng("one_window_failed.png", run.ReadWindow(main)) << "\n";
    }
    return true;
  };
  const auto next = [&](EPhase to) {
    phase = to;
    clicked = false;
    rest.Reset();
    deadline.Restart();
    return false;
  };
  // The phase's one click, once what it aims at shows at rest.
  const auto clickOnce = [&](libvint::IStage* stage, const std::string& name, int32_t child = -1) {
    if (!clicked) clicked = e2etest::CObjectRest::ClickAtRest(run, stage, name, child);
    return clicked;
  };
  const auto clickOnceOn = [&](libvint::IGameModule& module, const std::string& name) {
    if (!clicked) clicked = e2etest::CObjectRest::ClickAtRest(run, module, name);
    return clicked;
  };
  const auto picture = [&] { return run.ReadWindow(CLobbyClientRun::MainWindow()); };
  const auto dealerTable = [&](const std::string& instance) {
    const CTndVariant state = ParseJson(operatorDouble.Control("GET", "dealer", ""));
    for (const auto& table : Member(state, "tables").GetVector()) {
      if (Member(*table, "instance").ToString() == instance.c_str()) return *table;
    }
    return CTndVariant();
  };

  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const bool late = phase == kOpenFirst ? opener.Late() : deadline.Passed();
    if (late) return fail("phase " + std::to_string(phase) + " timed out");
    libvint::IWindow* main = CLobbyClientRun::MainWindow();
    const auto one = first.lock();
    const auto two = second.lock();
    if (phase > kSecondShown && phase < kLeaveSecond && !two) return fail("the second table went");
    switch (phase) {
      case kOpenFirst: {
        if (lobbyTitle.empty() && main != nullptr) lobbyTitle = run.ServerTitle(main);
        if (!opener.Step(lobby)) return false;
        first = opener.Table();
        const auto table = first.lock();
        if (!table) return fail("the first table went");
        if (WindowOf(*table) != main) return fail("the table opened in a window of its own");
        firstInstance = table->GetInstanceId().c_str();
        windowSize = run.ServerClientSize(main);
        return next(kBuyIn);
      }
      case kBuyIn:
        if (!one || !Shows(*one)) return false;
        if (dealerTable(firstInstance).GetType() == CTndVariant::TYPE_MAP &&
            Member(dealerTable(firstInstance), "heroSeat").ToInt64() >= 0) {
          return next(kFirstSeated);
        }
        clickOnceOn(*one, "cashGameBuyInPopupButtonBuyIn");
        return false;
      case kFirstSeated:
        // The seat's arrival settles before the table is read.
        if (!rest.Step(main)) return false;
        firstPicture = rest.Picture();
        if (libvint::IDisplayObject* home = CX11ClientRun::FindShownObject(TabStage(), std::string(kTab) + "0")) {
          run.ClientRectOfObject(TabStage(), home, homeTab);
        }
        return run.ClickShown(TabStage(), std::string(kTab) + "0") ? next(kHome) : false;
      case kHome: {
        if (one && Shows(*one)) return false;
        if (CX11ClientRun::FindShownObject(lobby->GetMainStage(), "cashPlayPageGamesListView") == nullptr) return false;
        if (!run.ServerShowsTheChange(main)) return false;
        lobbyPicture = picture();
        return next(kSecondRow);
      }
      case kSecondRow: {
        libvint::IStage* stage = lobby->GetMainStage();
        const CX11ClientRun::SListLook list = CX11ClientRun::LookAtList(stage, "cashPlayPageGamesListView");
        if (!list.shown) return false;
        if (list.selected == 0) return next(kSecondPlay);
        clickOnce(stage, "cashPlayPageGamesListView", -list.firstShown);
        return false;
      }
      case kSecondPlay: {
        for (const auto& table : e2etest::ListedModulesOf<CCashGameTableLibBase>()) {
          if (table != one) second = table;
        }
        if (!second.expired()) return next(kSecondShown);
        clickOnce(lobby->GetMainStage(), "cashPlayPageButtonPlay");
        return false;
      }
      case kSecondShown:
        // The new table in front and the strip with its new tab, at rest.
        if (!two || two->IsLoading() || !Shows(*two) || !rest.Step(main)) return false;
        if (WindowOf(*two) != main) return fail("the second table opened in a window of its own");
        secondPicture = rest.Picture();
        tabsWithTwoTables = static_cast<int32_t>(Tabs().size());
        activeAfterSecond = ActiveTab();
        return run.ClickShown(TabStage(), std::string(kTab) + "1") ? next(kFirstTab) : false;
      case kFirstTab:
        if (!one || !Shows(*one) || (two && Shows(*two)) || !run.ServerShowsTheChange(main)) return false;
        switchedPicture = picture();
        activeAfterClick = ActiveTab();
        operatorDouble.Control("POST", "dealer", R"({"deal": true})");
        return next(kPlaying);
      case kPlaying: {
        if (!one) return fail("the first table went");
        const CTndVariant turn = Member(dealerTable(firstInstance), "turn");
        if (turn.GetType() != CTndVariant::TYPE_MAP) {
          // The next hand once the table has taken the last one's finish.
          const CTndVariant dealer = dealerTable(firstInstance);
          const int64_t hid = Member(dealer, "hid").ToInt64();
          if (!Member(dealer, "inHand").ToBool() && hid != dealtAfterHand && CTurnActionClicker::ShowsFinish(*one)) {
            operatorDouble.Control("POST", "dealer", R"({"deal": true})");
            dealtAfterHand = hid;
            deadline.Restart();
          }
          return false;
        }
        // A call (or check) at the first turn, then a fold as soon as one is offered.
        const std::vector<std::string> choices =
            played.empty() ? std::vector<std::string>{"Call", "Check"} : std::vector<std::string>{"Fold", "Check"};
        const std::string choice =
            clicker.Click(*one, choices, Member(turn, "hid").ToInt64(), Member(turn, "aid").ToInt64());
        if (choice.empty()) return false;
        played.push_back(choice);
        deadline.Restart();
        return choice == "Fold" ? next(kExit) : false;
      }
      case kExit:
        // The fold reached the dealer before the table is left.
        if (ParseJson(operatorDouble.Received("kind=xmpp&action=fold")).Count() == 0) return false;
        if (playedPicture.width == 0) playedPicture = picture();
        return one && clickOnceOn(*one, "tndPokerTableExitButton") ? next(kLeaveRow) : false;
      case kLeaveRow: {
        const CX11ClientRun::SShown menu = CX11ClientRun::FindShownOn(*one, "tableLeaveSitOutPopupList");
        auto* list = dynamic_cast<libvint::CListView*>(menu.object);
        // The popup slides down: its row is clicked once the window's picture rests.
        if (list == nullptr || !list->GetDataProvider() || !rest.Step(main)) return false;
        const int32_t leave = static_cast<int32_t>(list->GetDataProvider()->GetCount()) - 1;
        return clickOnce(menu.stage, "tableLeaveSitOutPopupList", leave - list->GetFirstShownPosition())
                   ? next(kConfirmLeave)
                   : false;
      }
      case kConfirmLeave:
        if (ParseJson(operatorDouble.Received("kind=xmpp&action=leave")).Count() > 0) return next(kFirstGone);
        if (one) clickOnceOn(*one, "tableMsgBoxButton0");
        return false;
      case kFirstGone: {
        // The other table comes to the front with its tab, the left one's tab goes.
        if (one || !two || !Shows(*two) || !run.ServerShowsTheChange(main)) return false;
        tabsAfterLeave = Tabs();
        afterLeavePicture = picture();
        return next(kLeaveSecond);
      }
      case kLeaveSecond: {
        // The player leaves the last table too: its exit button, "Leave table", the question's OK.
        if (!two) return next(kLobbyBack);
        // Each once, in turn, once it shows at rest.
        if (leaving == 0 && e2etest::CObjectRest::ClickAtRest(run, *two, "tndPokerTableExitButton")) ++leaving;
        if (leaving == 1) {
          const CX11ClientRun::SShown menu = CX11ClientRun::FindShownOn(*two, "tableLeaveSitOutPopupList");
          auto* list = dynamic_cast<libvint::CListView*>(menu.object);
          if (list == nullptr || !list->GetDataProvider() || !rest.Step(main)) return false;
          const int32_t leave = static_cast<int32_t>(list->GetDataProvider()->GetCount()) - 1;
          if (e2etest::CObjectRest::ClickAtRest(run, menu.stage, "tableLeaveSitOutPopupList",
                                                leave - list->GetFirstShownPosition()))
            ++leaving;
        }
        if (leaving == 2 && e2etest::CObjectRest::ClickAtRest(run, *two, "tableMsgBoxButton0")) ++leaving;
        return false;
      }
      case kLobbyBack:
        // No table left: the lobby is in front again.
        if (CX11ClientRun::FindShownObject(lobby->GetMainStage(), "cashPlayPageGamesListView") == nullptr) return false;
        if (!run.ServerShowsTheChange(main)) return false;
        lobbyAgainPicture = picture();
        titleAgain = run.ServerTitle(main);
        return next(kQuit);
      case kQuit:
        sizeAtEnd = run.ServerClientSize(main);
        platform::Windows().Post(main->GetNativeHandle(), platform::kMsgClose, 0, 0);
        return next(kQuitting);
      case kQuitting:
        // The question is the mode manager's, which goes with the lobby.
        if (Mode() != nullptr) clickOnce(Mode()->GetModalStage(true), "appFullScreenMsgBoxAccept");
        return false;
    }
    return false;
  });
  const std::string log = run.Client().Log();
  for (const auto& [name, shot] :
       {std::pair{"first", &firstPicture}, std::pair{"lobby", &lobbyPicture}, std::pair{"second", &secondPicture},
        std::pair{"switched", &switchedPicture}, std::pair{"played", &playedPicture},
        std::pair{"left", &afterLeavePicture}, std::pair{"lobby_again", &lobbyAgainPicture}}) {
    if (shot->width > 0) std::cout << CX11ClientRun::SavePng(std::string("one_window_") + name + ".png", *shot) << "\n";
  }
  ASSERT_EQ(failure, "") << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(phase, kQuitting);

  // The tables kept the lobby's window as the player had it.
  EXPECT_EQ(windowSize.width, 1280);
  EXPECT_EQ(windowSize.height, 800);
  EXPECT_EQ(sizeAtEnd.width, windowSize.width);
  EXPECT_EQ(sizeAtEnd.height, windowSize.height);
  // The home tab, one per table and the add-table tab; the newest table's active, then the clicked one's.
  EXPECT_EQ(tabsWithTwoTables, 4);
  EXPECT_EQ(activeAfterSecond, 2);
  EXPECT_EQ(activeAfterClick, 1);
  // What the window shows below the strip: the home tab showed the lobby in
  // place of the table, and the first table's tab showed that table again,
  // not the second one with its buy-in.
  ASSERT_EQ(lobbyPicture.width, firstPicture.width);
  const platform::SRect below{0, 60, firstPicture.width, firstPicture.height};
  const int32_t area = below.Width() * below.Height();
  std::cout << "differing: lobby " << CountDiffering(lobbyPicture, firstPicture, below) << " switched "
            << CountDiffering(switchedPicture, firstPicture, below) << " / "
            << CountDiffering(switchedPicture, secondPicture, below) << " left "
            << CountDiffering(afterLeavePicture, secondPicture, below) << " lobby again "
            << CountDiffering(lobbyAgainPicture, lobbyPicture, below) << " of " << area << "\n";
  EXPECT_GT(CountDiffering(lobbyPicture, firstPicture, below), area / 2);
  EXPECT_LT(CountDiffering(switchedPicture, firstPicture, below), area / 20);
  EXPECT_GT(CountDiffering(switchedPicture, secondPicture, below), area / 5);
  // The home tab's house, in the strip's grey, while a table is in front.
  EXPECT_GT(CountNear(firstPicture, 153, 153, 153, 16, homeTab), 40)
      << "home tab " << homeTab.left << "," << homeTab.top;
  // A call (or check), then the fold, each reached the dealer from the table.
  ASSERT_GE(played.size(), 2u);
  EXPECT_TRUE(played.front() == "Call" || played.front() == "Check") << played.front();
  EXPECT_EQ(played.back(), "Fold");
  ASSERT_EQ(tabsAfterLeave.size(), 3u) << "home, the other table and the add-table tab";
  EXPECT_TRUE(tabsAfterLeave[1].active);
  EXPECT_FALSE(tabsAfterLeave[1].table == nullptr);
  EXPECT_LT(CountDiffering(afterLeavePicture, secondPicture, below), area / 20) << "the second table in front";
  EXPECT_LT(CountDiffering(lobbyAgainPicture, lobbyPicture, below), area / 10) << "the lobby once no table is left";
  EXPECT_FALSE(lobbyTitle.empty());
  EXPECT_EQ(titleAgain, lobbyTitle) << "the tables left the lobby's title to the lobby";
  const CTndVariant leaves = ParseJson(operatorDouble.Received("kind=xmpp&action=leave"));
  ASSERT_GE(leaves.Count(), 1u);
  EXPECT_EQ(Member(Member(*leaves.GetVector()[0], "params"), "instance").ToString(), firstInstance.c_str());
}

}  // namespace
