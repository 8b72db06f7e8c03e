#include <gtest/gtest.h>

#include <ctime>
#include <iostream>
#include <memory>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

namespace {

using SEvent = tndpokerlib::IDailySpecialsPromotionProviderItem::SEvent;

// The double's cash event and its game (tools/operatord/promotions.py).
constexpr int32_t kSpecialGame = 101;
// A zone without summer time, so that the expected times hold all year.
constexpr const char* kUserZone = "Asia/Tokyo";
constexpr int64_t kUserZoneOffsetSeconds = 9 * 3600;
// The day icon's gold and dark green (tools/promotionsart/draw_daily_specials_textures.sh).
constexpr uint8_t kIconGold[] = {0xF2, 0xB7, 0x05};
constexpr uint8_t kIconGreen[] = {0x1E, 0x56, 0x31};
// The cash page countdown's lit sticks (assets/lobby/cash_selector_records.rdfi).
constexpr uint8_t kLitStick[] = {0xFF, 0xC1, 0x07};
// A game of the cash list outside the event.
constexpr int32_t kPlainGame = 100;

// The daily-specials item once its day is live (the event known and its day
// pictures loaded); null before.
tndpokerlib::IDailySpecialsPromotionProviderItem* LiveItem() {
  tndpokerlib::IPromotionsHelperService* hub = nullptr;
  if (!tndpokerlib::TndQueryPokerService(tndpokerlib::kPromotionsHelperServiceGuid, &hub) || hub == nullptr)
    return nullptr;
  tndpokerlib::IDailySpecialsPromotionProviderItem* item = nullptr;
  hub->QueryItemInterface(tndpokerlib::kDailySpecialsPromotionProviderItemId, false, reinterpret_cast<void**>(&item));
  if (item == nullptr || !item->AreCommonAssetsLoaded() || !item->GetCurrentEvent()) return nullptr;
  return item;
}

// "HH:MM", a no-break space and "JST": the instant in the test's user zone.
std::string TokyoTime(uint64_t instant) {
  const std::time_t shifted = static_cast<std::time_t>(static_cast<int64_t>(instant) + kUserZoneOffsetSeconds);
  std::tm parts{};
  gmtime_r(&shifted, &parts);
  char text[8] = {};
  std::strftime(text, sizeof(text), "%H:%M", &parts);
  return std::string(text) + "\xC2\xA0JST";
}

std::string TextOf(libvint::IStage* stage, const char* name) {
  auto* field = dynamic_cast<libvint::CTextField*>(CX11ClientRun::FindShownObject(stage, name));
  return field == nullptr ? std::string() : std::string(field->GetText().c_str());
}

// Pixels of the special's star in the game's row of the cash list: its
// amber, or black on the selected row's highlight, in the 20 px box 40 px
// from the row's right end (assets/lobby/cash_selector_records.rdfi); false
// while the row is not laid out.
bool MarkerPixels(CX11ClientRun& run, libvint::IStage* stage, const platform::gpu::SRgbaImage& picture, int32_t gameId,
                  int32_t& out) {
  auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(stage, "cashPlayPageGamesListView"));
  if (list == nullptr || !list->GetDataProvider()) return false;
  const int32_t position = list->GetDataProvider()->FindItemIdPosition(gameId);
  platform::SRect row{};
  if (position < 0 ||
      !run.ClientRectOf(stage, "cashPlayPageGamesListView", row, position - list->GetFirstShownPosition()))
    return false;
  const platform::SRect box{row.right - 62, row.top, row.right - 38, row.bottom};
  out = CountNear(picture, 0, 0, 0, 24, box) + CountNear(picture, 0xFF, 0xC1, 0x07, 24, box);
  return true;
}

// The player's zone is Tokyo; the process keeps it past the run otherwise.
class DailySpecialOnScreenX11EndToEndTest : public ::testing::Test {
 protected:
  void TearDown() override { tndpokerlib::TndResetUserTimeZone(); }
};

// In demo mode with the double's promotions, the player whose zone is Tokyo
// opens the slide menu, picks "What's new" and turns the welcome screen to
// its second page by XTest: the daily-special page shows the double's event,
// its name, its day icon and its start and end in the player's zone, in
// place of the page's default texts; the picture read back from the X server.
TEST_F(DailySpecialOnScreenX11EndToEndTest, WhatsNewShowsTodaysSpecialWithItsIconAndTimes) {
  CX11ClientRun run({"--tournaments", "0", "--promotions", "--daily-specials-soon"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  int32_t stepAt = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  SEvent event;
  std::string name, starts, ends;
  platform::SRect icon{};
  int32_t gold = 0;
  int32_t green = 0;
  platform::gpu::SRgbaImage picture;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* main = lobby->GetMainStage();
    libvint::IStage* modal = lobby->GetModalStage();
    const int32_t frames = run.Client().Frames();
    const auto next = [&] {
      ++step;
      stepAt = frames;
      deadline.Restart();
      return false;
    };
    const bool late = deadline.Passed();
    switch (step) {
      case 0: {
        tndpokerlib::IDailySpecialsPromotionProviderItem* item = LiveItem();
        if (item == nullptr) return deadline.Passed();
        event = *item->GetCurrentEvent();
        if (!tndpokerlib::TndSetUserTimeZone(kUserZone) && tndpokerlib::TndGetUserTimeZoneName() != kUserZone)
          return true;
        if (!run.ClickShown(main, "lobbyMainMenuButton")) return deadline.Passed();
        return next();
      }
      case 1: {
        // The menu slides in: its entries are clicked once it has settled.
        auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(modal, "lobbyMainSlideMenuList"));
        if (list == nullptr || !list->GetDataProvider() || list->GetDataProvider()->GetCount() < 2 ||
            frames - stepAt < 30 || !CX11ClientRun::LayoutSettled(modal, "lobbyMainSlideMenuList"))
          return late;
        // "What's new" is the menu's second entry.
        if (!run.ClickShown(modal, "lobbyMainSlideMenuList", 1 - list->GetFirstShownPosition())) return late;
        return next();
      }
      case 2:
        if (CX11ClientRun::FindShownObject(modal, "lobbyWelcomeScreenAccordionCtrl") == nullptr ||
            frames - stepAt < 20 || !CX11ClientRun::LayoutSettled(modal, "lobbyWelcomeScreenButtonNextPage") ||
            !run.ClickShown(modal, "lobbyWelcomeScreenButtonNextPage"))
          return late;
        return next();
      case 3: {
        // The previous-page button returns once the page change has ended.
        if (CX11ClientRun::FindShownObject(modal, "lobbyWelcomeScreenButtonPrevPage") == nullptr ||
            !run.ClientRectOf(modal, "welcomeScreenDailySpecialsImageEventIcon", icon) ||
            !run.ServerShowsAFrameSince(modal->GetWindow()))
          return late;
        modal->GetStageObject().Lock();
        name = TextOf(modal, "welcomeScreenDailySpecialsTextEventName");
        starts = TextOf(modal, "welcomeScreenDailySpecialsTextStartsValue");
        ends = TextOf(modal, "welcomeScreenDailySpecialsTextEndsValue");
        modal->GetStageObject().Unlock();
        picture = run.ReadWindow(modal->GetWindow());
        gold = CountNear(picture, kIconGold[0], kIconGold[1], kIconGold[2], 12, icon);
        green = CountNear(picture, kIconGreen[0], kIconGreen[1], kIconGreen[2], 12, icon);
        // The page fades in: read again until the icon shows at full strength.
        const int32_t area = icon.Width() * icon.Height();
        if ((gold < area / 3 || green < area / 30) && !late) return false;
        return next();
      }
      default:
        return true;
    }
  });
  EXPECT_EQ(exitCode, 0);
  std::cout << "welcome screen's daily special: " << CX11ClientRun::SavePng("welcome_daily_special_live.png", picture)
            << "\n";
  ASSERT_GE(step, 4) << "stopped at step " << step << "\n" << run.Client().Log();
  EXPECT_EQ(event.id, 5);
  EXPECT_EQ(name, "Fast Friday") << "the event's name, not the page's default";
  EXPECT_EQ(starts, TokyoTime(event.start));
  EXPECT_EQ(ends, TokyoTime(event.end));
  const int32_t area = icon.Width() * icon.Height();
  ASSERT_GT(area, 2000);
  // The coin fills about three quarters of its square, the "$" bars a tenth of it.
  EXPECT_GT(gold, area / 3) << "the day icon's coin";
  EXPECT_GT(green, area / 30) << "the day icon's bars";
}

// The same player opens the cash games by XTest: game 101's row carries the
// special's star, the game the countdown to the event's start (59 min 30 s
// ahead: "01:00" on the digit cells), and Play on it is held, the info
// bubble giving the event's times in the player's zone instead of a table.
TEST_F(DailySpecialOnScreenX11EndToEndTest, TheCashPageCountsDownOnTheSpecialsGame) {
  CX11ClientRun run({"--tournaments", "0", "--promotions", "--daily-specials-soon"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  int32_t stepAt = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  SEvent event;
  std::string digits, bubble;
  int32_t litSticks = 0;
  int32_t specialMarker = 0;
  int32_t plainMarker = 0;
  size_t tablesAfterPlay = 0;
  platform::gpu::SRgbaImage picture;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* main = lobby->GetMainStage();
    const int32_t frames = run.Client().Frames();
    const auto next = [&] {
      ++step;
      stepAt = frames;
      deadline.Restart();
      return false;
    };
    const bool late = deadline.Passed();
    switch (step) {
      case 0: {
        tndpokerlib::IDailySpecialsPromotionProviderItem* item = LiveItem();
        if (item == nullptr) return deadline.Passed();
        event = *item->GetCurrentEvent();
        if (!tndpokerlib::TndSetUserTimeZone(kUserZone) && tndpokerlib::TndGetUserTimeZoneName() != kUserZone)
          return true;
        auto* menu =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "lobbyMainSDIContainerMainMenu"));
        // "Cash games" is the main menu's first entry.
        if (menu == nullptr || !run.ClickShown(main, "lobbyMainSDIContainerMainMenu", -menu->GetFirstShownPosition()))
          return deadline.Passed();
        return next();
      }
      case 1: {
        auto* list =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "cashPlayPageGamesListView"));
        const int32_t row = list != nullptr && list->GetDataProvider()
                                ? list->GetDataProvider()->FindItemIdPosition(kSpecialGame)
                                : libvint::IDataProvider::kPositionUnknown;
        if (row < 0) return late;
        if (list->GetSelectedPosition() == row) return next();
        if ((frames - stepAt) % 30 == 29)
          run.ClickShown(main, "cashPlayPageGamesListView", row - list->GetFirstShownPosition());
        return late;
      }
      case 2: {
        platform::SRect countdown{};
        if (CX11ClientRun::FindShownObject(main, "cashPlayPageGameStartCountdownLayout") == nullptr ||
            !run.ClientRectOf(main, "cashPlayPageGameStartCountdownLayout", countdown) ||
            !run.ServerShowsTheChange(main->GetWindow()))
          return late;
        main->GetStageObject().Lock();
        digits.clear();
        for (int32_t i = 0; i < 4; ++i) {
          if (auto* cell = dynamic_cast<tndpokerlib::CDigitalDigitCell*>(
                  main->FindObjectByName("cashPlayPageGameStartCountdownDigit" + std::to_string(i))))
            digits += cell->GetChar();
        }
        main->GetStageObject().Unlock();
        picture = run.ReadWindow(main->GetWindow());
        litSticks = CountNear(picture, kLitStick[0], kLitStick[1], kLitStick[2], 12, countdown);
        if (!MarkerPixels(run, main, picture, kSpecialGame, specialMarker) ||
            !MarkerPixels(run, main, picture, kPlainGame, plainMarker) ||
            !run.ClickShown(main, "cashPlayPageButtonPlay"))
          return late;
        return next();
      }
      case 3:
        if (CX11ClientRun::FindShownObject(main, "cashPlayPageInfoBubbleView") == nullptr) return late;
        main->GetStageObject().Lock();
        bubble = TextOf(main, "cashPlayPageInfoBubbleViewTextField");
        main->GetStageObject().Unlock();
        if (bubble.empty()) return late;
        tablesAfterPlay = e2etest::ListedModulesOf<tndpokerlib::CCashGameTableLibBase>().size();
        return next();
      default:
        return true;
    }
  });
  EXPECT_EQ(exitCode, 0);
  std::cout << "cash page's daily special: " << CX11ClientRun::SavePng("cash_page_daily_special.png", picture)
            << "\nlit sticks " << litSticks << ", star " << specialMarker << ", none " << plainMarker << "\n";
  ASSERT_GE(step, 3) << "stopped at step " << step << "\n" << run.Client().Log();
  EXPECT_EQ(digits, "0100") << "59 min 30 s before the start, rounded up";
  EXPECT_GT(specialMarker, 60) << "the special's star on game 101's row";
  EXPECT_LT(plainMarker, 5) << "no star on game 100's row";
  // "0100" lights 6 + 2 + 6 + 6 of the four cells' sticks.
  EXPECT_GT(litSticks, 600) << "the countdown";
  ASSERT_GE(step, 4) << "Play showed no info bubble\n" << run.Client().Log();
  EXPECT_NE(bubble.find(TokyoTime(event.start)), std::string::npos) << bubble;
  EXPECT_NE(bubble.find(TokyoTime(event.end)), std::string::npos) << bubble;
  EXPECT_EQ(tablesAfterPlay, 0u) << "Play is held until the start";
}

}  // namespace
