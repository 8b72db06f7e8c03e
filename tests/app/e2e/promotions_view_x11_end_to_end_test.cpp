#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/promotions_view_opener.h"
#include "tests/app/e2e/promotions_view_walk.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

// The asset set's tab colours (assets/promotions/combined_promotions_view_records.rdfi).
constexpr uint8_t kSelectedTab[] = {0x00, 0x9A, 0xA3};
constexpr uint8_t kNormalTab[] = {0x26, 0x26, 0x34};
// The bonus-time page's play button.
constexpr uint8_t kPlayButton[] = {0x00, 0x78, 0x38};
// The boost page's tier 2 and 3 icon tints (their stars) and its reward
// texts' yellow.
constexpr uint8_t kBoostTier2[] = {0xFF, 0xBE, 0x00};
constexpr uint8_t kBoostTier3[] = {0x66, 0xCD, 0xFF};
constexpr uint8_t kBoostReward[] = {0xFF, 0xD2, 0x28};
constexpr const char* kTabs = "lobbyCombinedPromotionsViewTabCtrl";

// The text of the bonus-time page's child `index` while the page shows; "-" otherwise.
std::string BonusTimePageText(libvint::IStage* stage, int32_t index) {
  const tndpokerlib::CTndStageLock lock(stage);
  auto* page = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, "bonusTimePromoViewPage"));
  auto* text = page != nullptr && page->GetNumChildren() > index
                   ? dynamic_cast<libvint::CTextField*>(page->GetChildObjectAt(index))
                   : nullptr;
  return text != nullptr ? text->GetText().c_str() : "-";
}

// The boost page's tier row `tier`: its information, games and reward
// texts joined by "|"; "-" while the row is not shown.
std::string BoostTierTexts(libvint::IStage* stage, int32_t tier) {
  const tndpokerlib::CTndStageLock lock(stage);
  auto* item = dynamic_cast<libvint::CDisplayObject*>(
      CX11ClientRun::FindShownObject(stage, "tridoraBoostPromoViewItem" + std::to_string(tier)));
  if (item == nullptr || item->GetNumChildren() < 4) return "-";
  std::string texts;
  for (int32_t child = 1; child < 4; ++child) {
    auto* text = dynamic_cast<libvint::CTextField*>(item->GetChildObjectAt(child));
    texts += (child > 1 ? "|" : "") + std::string(text != nullptr ? text->GetText().c_str() : "?");
  }
  return texts;
}

bool IsFirstTabSelected(libvint::IStage* stage) {
  const tndpokerlib::CTndStageLock lock(stage);
  auto* tabs = dynamic_cast<tndpokerlib::CPromoViewTabControl*>(CX11ClientRun::FindShownObject(stage, kTabs));
  return tabs != nullptr && tabs->GetSelection() == 0;
}

// The text of a shown text field; "-" while it is not shown.
std::string ShownText(libvint::IStage* stage, const char* name) {
  const tndpokerlib::CTndStageLock lock(stage);
  auto* text = dynamic_cast<libvint::CTextField*>(CX11ClientRun::FindShownObject(stage, name));
  return text != nullptr ? text->GetText().c_str() : "-";
}

// In demo mode with the double's promotions: the bottom bar's promotions
// button, then the menu's promotions entry, by XTest; the promotions view
// opens with the double's tabs, the first one selected, read back from the
// X server.
TEST(PromotionsViewX11EndToEndTest, TheMenusPromotionsEntryOpensTheViewWithItsTabs) {
  CX11ClientRun run({"--promotions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  e2etest::CPromotionsViewOpener opener;
  e2etest::CStepDeadline deadline;
  bool opened = false;
  int32_t selected = 0;
  int32_t normal = 0;
  std::string picture;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    if (!opened) {
      const e2etest::CPromotionsViewOpener::EStep step = opener.Step(run, stage);
      if (step != e2etest::CPromotionsViewOpener::EStep::kOpen)
        return step == e2etest::CPromotionsViewOpener::EStep::kFailed;
      opened = true;
      deadline.Restart();
    }
    // The first tab's page shows: its selection is drawn.
    platform::SRect tabs{};
    if (!e2etest::CPromotionsViewOpener::SelectedPageShown(stage) || !IsFirstTabSelected(stage) ||
        !run.ClientRectOf(stage, kTabs, tabs) || !run.ServerShowsTheChange(stage->GetWindow())) {
      return deadline.Passed();
    }
    const platform::gpu::SRgbaImage image = run.ReadWindow(stage->GetWindow());
    selected = CountNear(image, kSelectedTab[0], kSelectedTab[1], kSelectedTab[2], 6, tabs);
    normal = CountNear(image, kNormalTab[0], kNormalTab[1], kNormalTab[2], 6, tabs);
    picture = CX11ClientRun::SavePng("promotions_view.png", image);
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(opened) << "the promotions view never showed (step " << opener.StepNumber() << ")\n"
                      << run.Client().Log();
  ASSERT_FALSE(picture.empty()) << "its first tab never showed\n" << run.Client().Log();
  std::cout << "promotions view: " << picture << "\n";
  EXPECT_GT(selected, 500) << "the selected tab";
  EXPECT_GT(normal, 500) << "the other tabs";
}

// In demo mode with the double's promotions: the inbox's promotion notice
// (subject 9, whose click action is 110255) opens the promotions view on
// its first tab; closed, the view is reached again from the bottom bar, its
// tabs clicked until the bonus-time page shows the double's bonus (two of
// five games played, read back from the X server), and the page's play
// button closes the view onto the lobby's jackpot page with the bonus's
// eligible queue selected (306, the only one with fewer than five playing).
TEST(PromotionsViewX11EndToEndTest, APromotionNoticeOpensTheViewAndBonusTimesPlayButtonSelectsItsJackpotGame) {
  CX11ClientRun run({"--promotions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  e2etest::CStepDeadline deadline;
  CPromotionsViewWalk walk("bonustime");
  bool noticeOpened = false;
  int32_t inboxesShown = 0;
  bool jackpotPageBefore = true;
  bool viewClosed = false;
  bool jackpotPageShown = false;
  std::string progress;
  std::string endDate;
  std::string playing;
  int32_t playPixels = 0;
  int32_t playArea = 0;
  std::string picture;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    libvint::IStage* modal = lobby->GetModalStage();
    const bool late = deadline.Passed();
    const auto next = [&] {
      ++step;
      deadline.Restart();
      return false;
    };
    switch (step) {
      case 0:
        inboxesShown = run.Client().Received(tndpokerlib::VRM_TNDPOKERLIB_OPEN_NOTIFICATIONS_POPUP);
        if (!run.ClickShown(stage, "lobbyOpenNotificationsListPopupButton")) return late;
        return next();
      case 1: {
        // The inbox, newest first: the ticket, the promotion notice, the system message, once it has
        // slid in (it says so as its slide ends).
        auto* list = dynamic_cast<libvint::CListView*>(
            CX11ClientRun::FindShownObject(modal, "lobbyNotificationsListPopupListView"));
        if (run.Client().Received(tndpokerlib::VRM_TNDPOKERLIB_OPEN_NOTIFICATIONS_POPUP) <= inboxesShown ||
            list == nullptr || !list->GetDataProvider() || list->GetDataProvider()->GetCount() < 3 ||
            !run.ClickShown(modal, "lobbyNotificationsListPopupListView", 1)) {
          return late;
        }
        return next();
      }
      case 2:
        if (!CX11ClientRun::LayoutSettled(stage, kTabs) || CX11ClientRun::FindShownObject(stage, kTabs) == nullptr)
          return late;
        noticeOpened = true;
        if (!run.ClickShown(stage, "lobbyCombinedPromotionsViewButtonClose")) return late;
        return next();
      case 3:
        if (CX11ClientRun::FindShownObject(stage, kTabs) != nullptr) return late;
        jackpotPageBefore = CX11ClientRun::FindShownObject(stage, "tridoraPlayPage") != nullptr;
        return next();
      case 4: {
        const CPromotionsViewWalk::EStep walked = walk.Step(run, stage, [](libvint::IStage* shown) {
          return CX11ClientRun::FindShownObject(shown, "bonusTimePromoViewPagePlay");
        });
        if (walked != CPromotionsViewWalk::EStep::kFound) return walked == CPromotionsViewWalk::EStep::kFailed;
        return next();
      }
      case 5: {
        platform::SRect page{};
        platform::SRect play{};
        progress = BonusTimePageText(stage, 3);
        endDate = BonusTimePageText(stage, 7);
        if (progress.empty() || !run.ClientRectOf(stage, "bonusTimePromoViewPage", page) ||
            !run.ClientRectOf(stage, "bonusTimePromoViewPagePlay", play) ||
            !run.ServerShowsTheChange(stage->GetWindow())) {
          return late;
        }
        const platform::gpu::SRgbaImage image = run.ReadWindow(stage->GetWindow());
        playPixels = CountNear(image, kPlayButton[0], kPlayButton[1], kPlayButton[2], 6, play);
        playArea = play.Width() * play.Height();
        picture = CX11ClientRun::SavePng("promotions_bonus_time_page.png", image);
        if (!run.ClickShown(stage, "bonusTimePromoViewPagePlay")) return late;
        return next();
      }
      default:
        viewClosed = CX11ClientRun::FindShownObject(stage, kTabs) == nullptr;
        jackpotPageShown = CX11ClientRun::FindShownObject(stage, "tridoraPlayPage") != nullptr;
        playing = ShownText(stage, "tridoraPlayPagePlayingPlayersText");
        return (viewClosed && jackpotPageShown && playing == "<5") || late;
    }
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(noticeOpened) << "the promotion notice did not open the view (step " << step << ")\n"
                            << run.Client().Log();
  ASSERT_GE(step, 6) << "the bonus-time page's play button never showed (step " << step << ", " << walk.Where() << ")\n"
                     << run.Client().Log();
  std::cout << "bonus-time page: " << picture << "\n";
  EXPECT_EQ(progress, "2/5") << "the double's games played";
  EXPECT_NE(endDate.find("\xC2\xA0"), std::string::npos) << "the end date's time zone stays with its time: " << endDate;
  EXPECT_GT(playPixels, playArea / 2) << "the play button, its label aside";
  EXPECT_FALSE(jackpotPageBefore) << "the lobby was on another page";
  EXPECT_TRUE(viewClosed) << "the play button closes the view";
  EXPECT_TRUE(jackpotPageShown) << "the lobby shows its jackpot page";
  EXPECT_EQ(playing, "<5") << "with the bonus's eligible queue 306 selected";
}

// In demo mode with the double's promotions: the view reached from the
// bottom bar, its tabs clicked until the boost's page shows the double's
// three boosted tiers (texts by the item's language prefixes, icons in the
// tiers' colours) and the boost window's end date, read back from the X
// server; the header names the item.
TEST(PromotionsViewX11EndToEndTest, TheBoostTabShowsTheDoublesTiers) {
  CX11ClientRun run({"--promotions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  CPromotionsViewWalk walk("tridoboost");
  bool found = false;
  e2etest::CStepDeadline deadline;
  std::string tiers[3];
  std::string endDate;
  std::string title;
  std::string readMore;
  bool fourthTier = true;
  int32_t tier2Pixels = 0;
  int32_t tier3Pixels = 0;
  int32_t rewardPixels = 0;
  int32_t tier3InRow2 = 0;
  std::string picture;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    if (!found) {
      const CPromotionsViewWalk::EStep walked = walk.Step(run, stage, [](libvint::IStage* shown) {
        return CX11ClientRun::FindShownObject(shown, "tridoraBoostPromoView");
      });
      if (walked != CPromotionsViewWalk::EStep::kFound) return walked == CPromotionsViewWalk::EStep::kFailed;
      found = true;
      deadline.Restart();
      return false;
    }
    const bool late = deadline.Passed();
    for (int32_t tier = 0; tier < 3; ++tier) tiers[tier] = BoostTierTexts(stage, tier + 1);
    endDate = ShownText(stage, "tridoraBoostPromoViewTextExpiredValue");
    title = ShownText(stage, "lobbyCombinedPromotionsViewPromotionTitleText");
    readMore = ShownText(stage, "tridoraBoostPromoViewReadMoreLayout");
    fourthTier = CX11ClientRun::FindShownObject(stage, "tridoraBoostPromoViewItem4") != nullptr;
    platform::SRect icon2{};
    platform::SRect icon3{};
    platform::SRect reward1{};
    if (endDate == "-" || endDate.empty() || !run.ClientRectOf(stage, "tridoraBoostPromoViewItem2", icon2, 0) ||
        !run.ClientRectOf(stage, "tridoraBoostPromoViewItem3", icon3, 0) ||
        !run.ClientRectOf(stage, "tridoraBoostPromoViewItem1", reward1, 3) ||
        !run.ServerShowsTheChange(stage->GetWindow())) {
      return late;
    }
    const platform::gpu::SRgbaImage image = run.ReadWindow(stage->GetWindow());
    tier2Pixels = CountNear(image, kBoostTier2[0], kBoostTier2[1], kBoostTier2[2], 12, icon2);
    tier3Pixels = CountNear(image, kBoostTier3[0], kBoostTier3[1], kBoostTier3[2], 12, icon3);
    tier3InRow2 = CountNear(image, kBoostTier3[0], kBoostTier3[1], kBoostTier3[2], 12, icon2);
    rewardPixels = CountNear(image, kBoostReward[0], kBoostReward[1], kBoostReward[2], 12, reward1);
    picture = CX11ClientRun::SavePng("promotions_boost_page.png", image);
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(found) << "the boost page never showed (" << walk.Where() << ")\n" << run.Client().Log();
  ASSERT_FALSE(picture.empty()) << "the boost page never settled: " << tiers[0] << ", " << endDate;
  std::cout << "boost page: " << picture << "\n";
  EXPECT_EQ(title, "Tridora boost");
  EXPECT_EQ(tiers[0], "1 EUR buy-in|10 games|x2 boost");
  EXPECT_EQ(tiers[1], "5 EUR buy-in|10 games|x3 boost");
  EXPECT_EQ(tiers[2], "20 EUR buy-in|5 games|x5 boost");
  EXPECT_FALSE(fourthTier) << "only the item's available tiers show";
  EXPECT_NE(readMore, "-") << "the read-more link shows";
  EXPECT_NE(endDate.find("\xC2\xA0"), std::string::npos) << "the end date's time zone stays with its time: " << endDate;
  EXPECT_GT(tier2Pixels, 150) << "tier 2's icon in its colour";
  EXPECT_GT(tier3Pixels, 150) << "tier 3's icon in its colour";
  EXPECT_LT(tier3InRow2, 20) << "each icon in its own tier's colour";
  EXPECT_GT(rewardPixels, 60) << "tier 1's reward text";
}

}  // namespace
