#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/picture_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"
#include "tndpokerlib/table/variants/mtt_poker_table_lib_base.h"

namespace {

using jsontest::Member;
using jsontest::ParseJson;
using tndpokerlib::CCashGameTableLibBase;
using tndpokerlib::CMttPokerTableLibBase;

// The hand rankings' ground; their example cards have the white faces of
// tools/cards/draw_cards.py.
constexpr uint8_t kRankingGround[] = {16, 20, 28};
// The chat popup's ground (0xF0141C28 over the table).
constexpr uint8_t kChatGroundColour[] = {20, 28, 40};
// The emotes' main colours (tools/chatart/draw_chat_emotes.sh), by asset id.
struct SEmoteColour {
  int32_t assetId;
  uint8_t rgb[3];
};
constexpr SEmoteColour kEmoteColours[] = {
    {1, {255, 202, 40}}, {2, {229, 57, 53}}, {3, {67, 160, 71}}, {4, {30, 136, 229}}};
// The tournament information's panel (0xF0162238 over the table).
constexpr uint8_t kInfoPanel[] = {22, 34, 56};
// The one the player sends: the check.
constexpr int32_t kSentEmote = 3;

libvint::IWindow* WindowOf(libvint::IGameModule& module) {
  std::vector<libvint::IStage*> stages;
  module.GetStages(stages);
  for (libvint::IStage* stage : stages) {
    if (stage != nullptr && stage->GetWindow() != nullptr) return stage->GetWindow();
  }
  return nullptr;
}

// The first list under the object once it has rows; null before.
libvint::CDisplayObject* RowsUnder(const CX11ClientRun::SShown& shown) {
  libvint::CDisplayObject* rows = nullptr;
  const std::function<void(libvint::CDisplayObject*)> walk = [&](libvint::CDisplayObject* node) {
    if (dynamic_cast<libvint::CListView*>(node) != nullptr && node->GetNumChildren() > 0) rows = node;
    for (int32_t i = 0; rows == nullptr && i < node->GetNumChildren(); ++i) walk(node->GetChildObjectAt(i));
  };
  shown.stage->GetStageObject().Lock();
  walk(dynamic_cast<libvint::CDisplayObject*>(shown.object));
  shown.stage->GetStageObject().Unlock();
  return rows;
}

// The page of the page switch that holds the object; null when none does.
libvint::IDisplayObject* PageOf(const CX11ClientRun::SShown& pages, libvint::IDisplayObject* object) {
  const tndpokerlib::CTndStageLock lock(pages.stage);
  for (libvint::IDisplayObject* node = object; node != nullptr; node = node->GetParent()) {
    if (node->GetParent() == pages.object) return node;
  }
  return nullptr;
}

// The shown cell of the chat page whose tag carries the asset id; null
// while there is none.
libvint::CDisplayObject* EmoteCell(const CX11ClientRun::SShown& page, int32_t assetId) {
  libvint::CDisplayObject* cell = nullptr;
  const std::function<void(libvint::CDisplayObject*)> walk = [&](libvint::CDisplayObject* node) {
    if (!node->IsVisible()) return;
    const CTndVariant* tagged = TndRecord::MemberPointer(node->GetTag(), "assetId");
    if (tagged != nullptr && tagged->ToInt32() == assetId) cell = node;
    for (int32_t i = 0; cell == nullptr && i < node->GetNumChildren(); ++i) walk(node->GetChildObjectAt(i));
  };
  page.stage->GetStageObject().Lock();
  walk(dynamic_cast<libvint::CDisplayObject*>(page.object));
  page.stage->GetStageObject().Unlock();
  return cell;
}

CTndVariant Commands(COperatorDouble& operatorDouble, const std::string& action) {
  return ParseJson(operatorDouble.Received("kind=xmpp&action=" + action));
}

// The player opens a cash table from the lobby and, with XTest clicks and
// keys on the real windows: picks "Hand rankings" in the table's menu and
// sees the list of hands with their cards, closes it with Esc; buys in,
// opens the chat with its button and sees the emotes, closes it with Esc,
// opens it again and clicks an emote, which the double receives and echoes
// as the table does, and the echo shows at the hero's seat.
TEST(TableControlsX11EndToEndTest, HandRankingsAndTheChatOpenAtTheTableAndEscClosesThem) {
  CX11ClientRun run({"--tournaments", "0"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  ASSERT_NE(operatorDouble.Control("POST", "cash-table", R"({"hold": true})").find("true"), std::string::npos);

  enum EPhase {
    kLogin,
    kCashRow,
    kCashPlay,
    kTableOpens,
    kTableShown,
    kMenu,
    kRankingRow,
    kRankingShows,
    kRankingEsc,
    kRankingGone,
    kSeat,
    kBuyIn,
    kChatButton,
    kChatShows,
    kChatEsc,
    kChatGone,
    kChatAgain,
    kEmoteClick,
    kEmoteSent,
    kEmoteShows,
    kDone,
  };
  EPhase phase = kLogin;
  e2etest::CStepDeadline deadline;
  e2etest::CPictureRest rest(run);
  bool clicked = false;
  std::weak_ptr<CCashGameTableLibBase> tableModule;
  std::string failure;
  platform::SRect rankingRect;
  platform::SRect chatRect;
  platform::gpu::SRgbaImage openedPicture;
  platform::gpu::SRgbaImage rankingPicture;
  platform::gpu::SRgbaImage rankingGonePicture;
  platform::gpu::SRgbaImage chatPicture;
  platform::gpu::SRgbaImage chatGonePicture;
  platform::gpu::SRgbaImage emotePicture;
  platform::SRect heroSeatArea;
  bool rankingClosed = false;
  bool chatClosed = false;
  const auto fail = [&](const std::string& why) {
    failure = why;
    return true;
  };
  const auto next = [&](EPhase to) {
    phase = to;
    clicked = false;
    rest.Reset();
    deadline.Restart();
    return false;
  };
  // The phase's one click on the module's object once it shows at rest.
  const auto clickOnce = [&](libvint::IGameModule& module, const std::string& name) {
    if (!clicked) clicked = e2etest::CObjectRest::ClickAtRest(run, module, name);
    return clicked;
  };
  // What went wrong on the way, where the run could go on to the next check.
  std::vector<std::string> faults;
  const auto seatHero = [&] {
    operatorDouble.Control("POST", "cash-table", R"({"seat": true})");
    return next(kSeat);
  };
  const auto shownRect = [&](libvint::IGameModule& module, const std::string& name, platform::SRect& rect) {
    const CX11ClientRun::SShown found = CX11ClientRun::FindShownOn(module, name);
    return found.object != nullptr && run.ClientRectOfObject(found.stage, found.object, rect);
  };

  // The hero's place and the emote bubble above it.
  const auto heroSeatRect = [&](libvint::IGameModule& module, platform::SRect& rect) {
    if (!shownRect(module, "tablePlayerPos0", rect)) return false;
    rect.top -= rect.Height();
    return true;
  };

  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const std::shared_ptr<CCashGameTableLibBase> table = tableModule.lock();
    if (phase > kTableOpens && !table) return fail("the table went");
    // A control that does not answer is a fault of its own once the guard has passed.
    const bool late = deadline.Passed();
    if (late && phase != kRankingShows && phase != kRankingGone && phase != kChatGone)
      return fail("phase " + std::to_string(phase) + " timed out");
    switch (phase) {
      case kLogin: {
        if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
        libvint::IStage* main = lobby->GetMainStage();
        auto* menu =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "lobbyMainSDIContainerMainMenu"));
        if (menu == nullptr || !e2etest::CObjectRest::ClickAtRest(run, main, "lobbyMainSDIContainerMainMenu",
                                                                  -menu->GetFirstShownPosition()))
          return false;
        return next(kCashRow);
      }
      case kCashRow: {
        libvint::IStage* main = lobby == nullptr ? nullptr : lobby->GetMainStage();
        const CX11ClientRun::SListLook list = CX11ClientRun::LookAtList(main, "cashPlayPageGamesListView");
        if (list.rows < 2) return false;
        if (list.selected == 1) return next(kCashPlay);
        if (!clicked)
          clicked = e2etest::CObjectRest::ClickAtRest(run, main, "cashPlayPageGamesListView", 1 - list.firstShown);
        return false;
      }
      case kCashPlay:
        if (!e2etest::ListedModulesOf<CCashGameTableLibBase>().empty()) return next(kTableOpens);
        if (lobby != nullptr && !clicked)
          clicked = e2etest::CObjectRest::ClickAtRest(run, lobby->GetMainStage(), "cashPlayPageButtonPlay");
        return false;
      case kTableOpens: {
        const auto tables = e2etest::ListedModulesOf<CCashGameTableLibBase>();
        if (tables.empty() || tables.front()->IsLoading()) return false;
        if (CX11ClientRun::FindShownOn(*tables.front(), "tablePlayersWaitingScreen").object == nullptr) return false;
        tableModule = tables.front();
        return next(kTableShown);
      }
      case kTableShown:
        // The table's definition hides its popups until they are asked for.
        if (!rest.Step(WindowOf(*table))) return false;
        openedPicture = rest.Picture();
        for (const char* popup : {"tableHandRankingPopup", "tableChatPopup"}) {
          if (CX11ClientRun::FindShownOn(*table, popup).object != nullptr)
            faults.push_back(std::string(popup) + " shows before it was asked for");
        }
        return next(kMenu);
      case kMenu: {
        const CX11ClientRun::SShown menu = CX11ClientRun::FindShownOn(*table, "tableMainSlideMenuContainer");
        platform::SRect rect;
        if (menu.object != nullptr && e2etest::CObjectRest::SlidIn(menu.stage, menu.object)) return next(kRankingRow);
        clickOnce(*table, "tableMainMenuButton");
        return false;
      }
      case kRankingRow: {
        const CX11ClientRun::SShown menu = CX11ClientRun::FindShownOn(*table, "tableMainSlideMenuContainer");
        libvint::CDisplayObject* rows = menu.object == nullptr ? nullptr : RowsUnder(menu);
        if (rows == nullptr) return false;
        // "Hand rankings" is the menu's first entry.
        platform::SPoint point;
        if (!run.ScreenPointOfObject(menu.stage, rows->GetChildObjectAt(0), 0.5f, 0.5f, point)) return false;
        run.Click(point);
        return next(kRankingShows);
      }
      case kRankingShows:
        if (!shownRect(*table, "tableHandRankingPopup", rankingRect) ||
            RowsUnder(CX11ClientRun::FindShownOn(*table, "tableHandRankingPopup")) == nullptr) {
          if (!late) return false;
          rankingPicture = run.ReadWindow(WindowOf(*table));
          faults.push_back("the hand rankings did not open");
          return seatHero();
        }
        if (!rest.Step(WindowOf(*table))) return false;
        rankingPicture = rest.Picture();
        return next(kRankingEsc);
      case kRankingEsc:
        run.PressKey("Escape");
        return next(kRankingGone);
      case kRankingGone:
        if (CX11ClientRun::FindShownOn(*table, "tableHandRankingPopup").object != nullptr) {
          if (!late) return false;
          rankingGonePicture = run.ReadWindow(WindowOf(*table));
          faults.push_back("Esc left the hand rankings open");
          return seatHero();
        }
        if (!rest.Step(WindowOf(*table))) return false;
        rankingClosed = true;
        rankingGonePicture = rest.Picture();
        return seatHero();
      case kSeat:
        if (Commands(operatorDouble, "hello").Count() == 0) return false;
        return next(kBuyIn);
      case kBuyIn:
        if (Commands(operatorDouble, "onestep").Count() > 0) return next(kChatButton);
        clickOnce(*table, "cashGameBuyInPopupButtonBuyIn");
        return false;
      case kChatButton:
      case kChatAgain:
        if (CX11ClientRun::FindShownOn(*table, "tableChatPopup").object != nullptr) {
          return next(phase == kChatButton ? kChatShows : kEmoteClick);
        }
        clickOnce(*table, "pokerTableChatOpenButton");
        return false;
      case kChatShows:
        if (!rest.Step(WindowOf(*table))) return false;
        if (!shownRect(*table, "tableChatPopup", chatRect)) return fail("the chat popup went");
        chatPicture = rest.Picture();
        return next(kChatEsc);
      case kChatEsc:
        run.PressKey("Escape");
        return next(kChatGone);
      case kChatGone:
        if (CX11ClientRun::FindShownOn(*table, "tableChatPopup").object != nullptr) {
          if (!late) return false;
          chatGonePicture = run.ReadWindow(WindowOf(*table));
          faults.push_back("Esc left the chat open");
          return next(kChatAgain);
        }
        if (!rest.Step(WindowOf(*table))) return false;
        chatClosed = true;
        chatGonePicture = rest.Picture();
        return next(kChatAgain);
      case kEmoteClick: {
        // The green check of the page shown, once the page is in place.
        const CX11ClientRun::SShown page = CX11ClientRun::FindShownOn(*table, "tableChatPopupPageSwitch");
        libvint::CDisplayObject* cell = page.object == nullptr ? nullptr : EmoteCell(page, kSentEmote);
        platform::SPoint point;
        if (cell == nullptr || !e2etest::CObjectRest::AtRest(page.stage, page.object) ||
            !e2etest::CObjectRest::InPlace(page.stage, PageOf(page, cell)) ||
            !run.ScreenPointOfObject(page.stage, cell, 0.5f, 0.5f, point))
          return false;
        run.Click(point);
        return next(kEmoteSent);
      }
      case kEmoteSent:
        if (Commands(operatorDouble, "emote").Count() > 0) return next(kEmoteShows);
        return false;
      case kEmoteShows:
        // The echo comes back from the table and the seat shows it for a while: read in each new frame
        // the server shows until the seat has it. The seat may be between two layouts of the table
        // for a frame; the phase's deadline tells a seat that never shows.
        if (!heroSeatRect(*table, heroSeatArea)) return false;
        if (!run.ServerShowsAFrameSince(WindowOf(*table))) return false;
        emotePicture = run.ReadWindow(WindowOf(*table));
        if (CountNear(emotePicture, kEmoteColours[kSentEmote - 1].rgb[0], kEmoteColours[kSentEmote - 1].rgb[1],
                      kEmoteColours[kSentEmote - 1].rgb[2], 12, heroSeatArea) <= 250)
          return false;
        return next(kDone);
      case kDone:
        return true;
    }
    return false;
  });
  EXPECT_EQ(exitCode, 0);
  const auto save = [](const char* name, const platform::gpu::SRgbaImage& picture) {
    if (picture.width > 0) std::cout << name << ": " << CX11ClientRun::SavePng(name, picture) << "\n";
  };
  save("table_controls_opened.png", openedPicture);
  save("table_controls_ranking.png", rankingPicture);
  save("table_controls_ranking_closed.png", rankingGonePicture);
  save("table_controls_chat.png", chatPicture);
  save("table_controls_chat_closed.png", chatGonePicture);
  save("table_controls_emote.png", emotePicture);
  std::cout << "rankings at " << rankingRect.left << "," << rankingRect.top << " " << rankingRect.Width() << "x"
            << rankingRect.Height() << ", chat at " << chatRect.left << "," << chatRect.top << " " << chatRect.Width()
            << "x" << chatRect.Height() << "\n";
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
  ASSERT_EQ(failure, "") << run.Client().Log();

  // The rankings: ten rows, each with its example cards' white faces.
  ASSERT_GT(rankingPicture.width, 0);
  const int32_t rankingGround =
      CountNear(rankingPicture, kRankingGround[0], kRankingGround[1], kRankingGround[2], 4, rankingRect);
  EXPECT_GT(rankingGround, rankingRect.Width() * rankingRect.Height() / 3) << "the popup's ground";
  ASSERT_GT(openedPicture.width, 0);
  EXPECT_LT(CountNear(openedPicture, kRankingGround[0], kRankingGround[1], kRankingGround[2], 4, rankingRect),
            rankingGround / 5)
      << "the rankings stood over the table as it opened";
  // 33 cards of 32 x 44, their faces mostly white.
  EXPECT_GT(CountNear(rankingPicture, 255, 255, 255, 8, rankingRect), 33 * 700) << "the example cards";
  EXPECT_TRUE(rankingClosed);
  // The window's dark edges lie inside the popup's place: most of the ground went.
  EXPECT_LT(CountNear(rankingGonePicture, kRankingGround[0], kRankingGround[1], kRankingGround[2], 4, rankingRect),
            rankingGround / 5)
      << "Esc closed the rankings";

  // The chat: its ground and the emotes of its page.
  ASSERT_GT(chatPicture.width, 0);
  const int32_t chatGround =
      CountNear(chatPicture, kChatGroundColour[0], kChatGroundColour[1], kChatGroundColour[2], 6, chatRect);
  EXPECT_GT(chatGround, chatRect.Width() * chatRect.Height() / 3) << "the chat's ground";
  int32_t emotePixels = 0;
  for (const SEmoteColour& emote : kEmoteColours) {
    emotePixels += CountNear(chatPicture, emote.rgb[0], emote.rgb[1], emote.rgb[2], 12, chatRect);
  }
  EXPECT_GT(emotePixels, 2 * 1500) << "the page's emotes";
  EXPECT_LT(CountNear(openedPicture, kChatGroundColour[0], kChatGroundColour[1], kChatGroundColour[2], 6, chatRect),
            chatGround / 5)
      << "the chat stood over the table as it opened";
  EXPECT_TRUE(chatClosed);
  EXPECT_LT(CountNear(chatGonePicture, kChatGroundColour[0], kChatGroundColour[1], kChatGroundColour[2], 6, chatRect),
            chatGround / 5)
      << "Esc closed the chat";

  // The emote the double received, from the table, with the table's ids;
  // its echo shown at the hero's seat.
  const CTndVariant emotes = Commands(operatorDouble, "emote");
  ASSERT_EQ(emotes.Count(), 1u);
  const CTndVariant params = Member(*emotes.GetVector()[0], "params");
  EXPECT_EQ(Member(*emotes.GetVector()[0], "to").ToString(), "table-4711@poker.localhost");
  EXPECT_EQ(Member(params, "tid").ToInt64(), 4711);
  EXPECT_EQ(Member(params, "assetid").ToInt32(), kSentEmote);
  ASSERT_GT(emotePicture.width, 0);
  const uint8_t* green = kEmoteColours[kSentEmote - 1].rgb;
  // The game stage draws the 56 px emote at half size.
  EXPECT_GT(CountNear(emotePicture, green[0], green[1], green[2], 12, heroSeatArea), 250) << "the echoed emote";
}

// The double seats the player at its tournament table and offers a rebuy,
// whose dialog opens over the table; with XTest the player closes it (and
// the add-on it offers next) with Esc, presses the side bar's information button, sees the tournament's
// information popup and closes it with Esc.
TEST(TableControlsX11EndToEndTest, TheTournamentTablesInformationButtonOpensItsPopupAndEscClosesIt) {
  CX11ClientRun run({"--tournaments", "0", "--mtt-table", "--mtt-table-delay", "0"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());

  enum EPhase { kTableOpens, kRebuyEsc, kInfoButton, kInfoShows, kInfoEsc, kInfoGone, kDone };
  EPhase phase = kTableOpens;
  e2etest::CStepDeadline deadline;
  std::weak_ptr<CMttPokerTableLibBase> tableModule;
  std::string failure;
  std::vector<std::string> faults;
  platform::SRect infoRect;
  platform::gpu::SRgbaImage infoPicture;
  platform::gpu::SRgbaImage infoGonePicture;
  platform::gpu::SRgbaImage rebuyPicture;
  int32_t escPresses = 0;
  // What the dialog offered when Esc was last pressed: the next press waits for it to change.
  std::string offeredAtEsc;
  bool infoClicked = false;
  const auto next = [&](EPhase to) {
    phase = to;
    deadline.Restart();
    return false;
  };
  const auto offered = [&](CMttPokerTableLibBase& table) {
    const std::lock_guard lock(table.GetModuleMutex());
    const auto* text = dynamic_cast<const libvint::CTextField*>(
        CX11ClientRun::FindShownOn(table, "mttRebuyAddonPopupTextOperationInfo").object);
    return text != nullptr ? std::string(text->GetText().c_str()) : std::string();
  };
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby*) {
    const std::shared_ptr<CMttPokerTableLibBase> table = tableModule.lock();
    const bool late = deadline.Passed();
    if (late && phase != kInfoGone && !(phase == kRebuyEsc && escPresses > 0)) {
      failure = "phase " + std::to_string(phase) + " timed out";
      if (table) infoPicture = run.ReadWindow(WindowOf(*table));
      return true;
    }
    switch (phase) {
      case kTableOpens: {
        const auto tables = e2etest::ListedModulesOf<CMttPokerTableLibBase>();
        if (tables.empty() || tables.front()->IsLoading()) return false;
        if (Commands(operatorDouble, "hello").Count() == 0) return false;
        tableModule = tables.front();
        return next(kRebuyEsc);
      }
      case kRebuyEsc: {
        // The double's rebuy offer opens its dialog over the table. Esc does
        // what its close button does: it declines the rebuy, which shows the
        // add-on where one is offered; a second Esc closes that.
        if (!table) return false;
        const CX11ClientRun::SShown dialog = CX11ClientRun::FindShownOn(*table, "mttRebuyAddonPopupContainer");
        if (dialog.object == nullptr) {
          if (escPresses == 0) return false;
          return next(kInfoButton);
        }
        if (escPresses > 0 && offered(*table) == offeredAtEsc) {
          if (!late) return false;
          faults.push_back("Esc left the rebuy dialog open");
          return next(kInfoButton);
        }
        if (!e2etest::CObjectRest::AtRest(dialog.stage, dialog.object)) return false;
        if (escPresses == 0) rebuyPicture = run.ReadWindow(WindowOf(*table));
        // The keyboard follows the pointer on a desktop without a window manager.
        platform::SPoint over;
        if (!run.ScreenPointOfObject(dialog.stage, dialog.object, 0.5f, 0.5f, over)) return false;
        offeredAtEsc = offered(*table);
        run.MoveTo(over);
        run.PressKey("Escape");
        ++escPresses;
        return next(kRebuyEsc);
      }
      case kInfoButton: {
        if (CX11ClientRun::FindShownOn(*table, "tournamentTableInfoPopup").object != nullptr) return next(kInfoShows);
        // The information button: the side bar's first place that shows a
        // button (the HUD switch, which would come first, is not offered).
        const CX11ClientRun::SShown bar = CX11ClientRun::FindShownOn(*table, "tableButtonsSideBarContainer");
        if (bar.object == nullptr || infoClicked) return false;
        bar.stage->GetStageObject().Lock();
        auto* places = dynamic_cast<libvint::CDisplayObject*>(bar.object)->GetChildObjectAt(0);
        libvint::CDisplayObject* place = nullptr;
        for (int32_t i = 0; places != nullptr && place == nullptr && i < places->GetNumChildren(); ++i) {
          if (places->GetChildObjectAt(i)->IsVisible()) place = places->GetChildObjectAt(i);
        }
        bar.stage->GetStageObject().Unlock();
        platform::SPoint point;
        if (place == nullptr || !e2etest::CObjectRest::AtRest(bar.stage, place) ||
            !run.ScreenPointOfObject(bar.stage, place, 0.5f, 0.5f, point))
          return false;
        run.Click(point);
        infoClicked = true;
        return false;
      }
      case kInfoShows: {
        const CX11ClientRun::SShown info = CX11ClientRun::FindShownOn(*table, "tournamentTableInfoPopup");
        if (info.object == nullptr) {
          failure = "the information popup went";
          return true;
        }
        if (!e2etest::CObjectRest::AtRest(info.stage, info.object) ||
            !run.ClientRectOfObject(info.stage, info.object, infoRect) ||
            !run.ServerShowsTheChange(info.stage->GetWindow()))
          return false;
        infoPicture = run.ReadWindow(WindowOf(*table));
        return next(kInfoEsc);
      }
      case kInfoEsc:
        run.PressKey("Escape");
        return next(kInfoGone);
      case kInfoGone:
        if (CX11ClientRun::FindShownOn(*table, "tournamentTableInfoPopup").object != nullptr) {
          if (!late) return false;
          faults.push_back("Esc left the information popup open");
        } else if (!run.ServerShowsTheChange(WindowOf(*table))) {
          return false;
        }
        infoGonePicture = run.ReadWindow(WindowOf(*table));
        return next(kDone);
      case kDone:
        return true;
    }
    return false;
  });
  EXPECT_EQ(exitCode, 0);
  if (infoPicture.width > 0)
    std::cout << "information: " << CX11ClientRun::SavePng("table_controls_info.png", infoPicture) << "\n";
  if (infoGonePicture.width > 0)
    std::cout << "closed: " << CX11ClientRun::SavePng("table_controls_info_closed.png", infoGonePicture) << "\n";
  if (rebuyPicture.width > 0)
    std::cout << "the rebuy dialog: " << CX11ClientRun::SavePng("table_controls_rebuy.png", rebuyPicture) << "\n";
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
  ASSERT_EQ(failure, "") << run.Client().Log();

  // The popup's panel (0xF0162238 over the table) with its white and gold texts.
  ASSERT_GT(infoPicture.width, 0);
  const int32_t panel = CountNear(infoPicture, kInfoPanel[0], kInfoPanel[1], kInfoPanel[2], 8, infoRect);
  EXPECT_GT(panel, infoRect.Width() * infoRect.Height() / 2) << "the panel";
  EXPECT_GT(CountNear(infoPicture, 255, 255, 255, 40, infoRect), 300) << "its texts";
  EXPECT_LT(CountNear(infoGonePicture, kInfoPanel[0], kInfoPanel[1], kInfoPanel[2], 8, infoRect), panel / 5)
      << "Esc closed it";
}

// The player opens a cash table from the lobby and is offered its buy-in;
// Esc pressed over the table's window answers the popup as its close button
// does: nothing is bought and the table closes.
TEST(TableControlsX11EndToEndTest, EscAtTheCashTablesBuyInClosesItAsItsCloseButtonDoes) {
  CX11ClientRun run({"--tournaments", "0"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  ASSERT_NE(operatorDouble.Control("POST", "cash-table", R"({"hold": true})").find("true"), std::string::npos);
  // The buy-in popup's gold frame (tools/popupart/draw_buyin_popups.py).
  constexpr uint8_t kFrame[] = {212, 175, 55};
  enum EPhase { kLogin, kCashRow, kCashPlay, kWaiting, kSeat, kBuyInShows, kEsc, kTableGone, kDone };
  EPhase phase = kLogin;
  e2etest::CStepDeadline deadline;
  bool clicked = false;
  std::weak_ptr<CCashGameTableLibBase> tableModule;
  std::string failure;
  platform::gpu::SRgbaImage offered;
  platform::gpu::SRgbaImage after;
  const auto next = [&](EPhase to) {
    phase = to;
    clicked = false;
    deadline.Restart();
    return false;
  };
  const auto fail = [&](const std::string& why) {
    failure = why;
    return true;
  };
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const std::shared_ptr<CCashGameTableLibBase> table = tableModule.lock();
    const bool late = deadline.Passed();
    if (late && phase != kTableGone) return fail("phase " + std::to_string(phase) + " timed out");
    libvint::IStage* main = lobby == nullptr ? nullptr : lobby->GetMainStage();
    switch (phase) {
      case kLogin: {
        if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
        auto* menu =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "lobbyMainSDIContainerMainMenu"));
        if (menu == nullptr || !e2etest::CObjectRest::ClickAtRest(run, main, "lobbyMainSDIContainerMainMenu",
                                                                  -menu->GetFirstShownPosition()))
          return false;
        return next(kCashRow);
      }
      case kCashRow: {
        const CX11ClientRun::SListLook list = CX11ClientRun::LookAtList(main, "cashPlayPageGamesListView");
        if (list.rows < 2) return false;
        if (list.selected == 1) return next(kCashPlay);
        if (!clicked)
          clicked = e2etest::CObjectRest::ClickAtRest(run, main, "cashPlayPageGamesListView", 1 - list.firstShown);
        return false;
      }
      case kCashPlay: {
        const auto tables = e2etest::ListedModulesOf<CCashGameTableLibBase>();
        if (!tables.empty()) {
          tableModule = tables.front();
          return next(kWaiting);
        }
        if (!clicked) clicked = e2etest::CObjectRest::ClickAtRest(run, main, "cashPlayPageButtonPlay");
        return false;
      }
      case kWaiting:
        if (!table) return fail("the table went");
        if (table->IsLoading() || CX11ClientRun::FindShownOn(*table, "tablePlayersWaitingScreen").object == nullptr)
          return false;
        operatorDouble.Control("POST", "cash-table", R"({"seat": true})");
        return next(kSeat);
      case kSeat:
        if (Commands(operatorDouble, "hello").Count() == 0) return false;
        return next(kBuyInShows);
      case kBuyInShows: {
        if (!table) return fail("the table went");
        const CX11ClientRun::SShown button = CX11ClientRun::FindShownOn(*table, "cashGameBuyInPopupButtonBuyIn");
        platform::SPoint over;
        // The popup fades in: read once it is at rest and the server shows it.
        if (button.object == nullptr || !e2etest::CObjectRest::AtRest(button.stage, button.object) ||
            !run.ScreenPointOfObject(button.stage, button.object, 0.5f, 0.5f, over) ||
            !run.ServerShowsTheChange(WindowOf(*table)))
          return false;
        offered = run.ReadWindow(WindowOf(*table));
        // The keys go to the window under the pointer.
        run.MoveTo(over);
        return next(kEsc);
      }
      case kEsc:
        // The server moved the pointer before it takes the key: the key goes to the table's window.
        run.PressKey("Escape");
        return next(kTableGone);
      case kTableGone:
        if (!e2etest::ListedModulesOf<CCashGameTableLibBase>().empty()) {
          if (!late) return false;
          if (table) after = run.ReadWindow(WindowOf(*table));
          return fail("Esc left the buy-in and its table open");
        }
        if (!run.ServerShowsTheChange(main->GetWindow())) return false;
        after = run.ReadWindow(main->GetWindow());
        phase = kDone;
        return true;
      case kDone:
        return true;
    }
    return false;
  });
  EXPECT_EQ(exitCode, 0);
  if (offered.width > 0) std::cout << CX11ClientRun::SavePng("table_escape_cash_buy_in.png", offered) << "\n";
  if (after.width > 0) std::cout << CX11ClientRun::SavePng("table_escape_cash_buy_in_closed.png", after) << "\n";
  ASSERT_GT(offered.width, 0) << failure << "\n" << run.Client().Log();
  const int32_t frame = CountNear(offered, kFrame[0], kFrame[1], kFrame[2], 4);
  EXPECT_GT(frame, 4000) << "the buy-in popup showed";
  EXPECT_EQ(failure, "");
  EXPECT_EQ(Commands(operatorDouble, "onestep").Count(), 0u) << "nothing was bought";
  ASSERT_GT(after.width, 0);
  EXPECT_LT(CountNear(after, kFrame[0], kFrame[1], kFrame[2], 4), frame / 4) << "the popup is gone from the screen";
}

// The question closing the table's window asks covers the table: a click on
// the table's menu button behind it opens no menu, and its no takes it away.
TEST(TableControlsX11EndToEndTest, TheClosingQuestionTakesTheClicksAroundIt) {
  CX11ClientRun run({"--tournaments", "0"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  ASSERT_NE(operatorDouble.Control("POST", "cash-table", R"({"hold": true})").find("true"), std::string::npos);
  enum EPhase { kTable, kSeated, kAsking, kBehind, kWatching, kRefusing, kDone };
  EPhase phase = kTable;
  e2etest::CStepDeadline deadline;
  bool boughtIn = false;
  bool asked = false;
  bool menuOpened = false;
  platform::gpu::SRgbaImage picture;
  std::string failure;
  e2etest::CCashTableOpener opener(run);
  const auto next = [&](EPhase to) {
    phase = to;
    deadline.Restart();
    return false;
  };
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (phase != kTable && deadline.Passed()) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    const std::shared_ptr<CCashGameTableLibBase> table = opener.Table();
    const auto shows = [&](const char* name) {
      return table != nullptr && CX11ClientRun::FindShownOn(*table, name).object != nullptr;
    };
    switch (phase) {
      case kTable:
        if (!opener.Step(lobby)) return opener.Late();
        // The double holds the join once it has queued it, which the waiting
        // screen shows: a seat asked for before that seats nobody.
        if (table == nullptr || table->IsLoading() || !shows("tablePlayersWaitingScreen")) return false;
        operatorDouble.Control("POST", "cash-table", R"({"seat": true})");
        return next(kSeated);
      case kSeated:
        // He buys in: seated, his leaving is asked about.
        if (shows("cashGameBuyInPopupButtonBuyIn")) {
          if (!boughtIn) boughtIn = e2etest::CObjectRest::ClickAtRest(run, *table, "cashGameBuyInPopupButtonBuyIn");
          return false;
        }
        return boughtIn ? next(kAsking) : false;
      case kAsking:
        if (shows("tableMsgBoxText")) return next(kBehind);
        if (!asked) run.AskToClose(WindowOf(*table));
        asked = true;
        return false;
      case kBehind: {
        // The question stands at rest over the table.
        const CX11ClientRun::SShown question = CX11ClientRun::FindShownOn(*table, "tableMsgBoxText");
        if (question.object == nullptr || !e2etest::CObjectRest::AtRest(question.stage, question.object) ||
            !run.ClickShownOn(*table, "tableMainMenuButton"))
          return false;
        return next(kWatching);
      }
      case kWatching:
        // The question as the server shows it after the click, then its no: the window takes the
        // clicks in order, so that once the question has gone the click behind it was handled.
        if (!run.ServerShowsTheChange(WindowOf(*table))) return false;
        picture = run.ReadWindow(WindowOf(*table));
        if (!e2etest::CObjectRest::ClickAtRest(run, *table, "tableMsgBoxButton1")) return false;
        return next(kRefusing);
      case kRefusing:
        if (shows("tableMsgBoxText")) return false;
        menuOpened = shows("tableMainSlideMenuContainer");
        phase = kDone;
        return true;
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  std::cout << "the closing question after a click beside it: "
            << CX11ClientRun::SavePng("table_question_click_behind.png", picture) << "\n";
  ASSERT_EQ(phase, kDone) << failure << "\n" << run.Client().Log();
  EXPECT_FALSE(menuOpened) << "the click behind the question opened the table's menu";
}

}  // namespace
