#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/promotions_view_walk.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

// The asset set's tab colours (assets/promotions/combined_promotions_view_records.rdfi).
constexpr uint8_t kSelectedTab[] = {0x00, 0x9A, 0xA3};
constexpr uint8_t kNormalTab[] = {0x26, 0x26, 0x34};
// The bonus-time page's play button.
constexpr uint8_t kPlayButton[] = {0x00, 0x78, 0x38};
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
  run.Client().m_maxFrames = 3000;
  int32_t step = 0;
  int32_t stepAt = 0;
  bool opened = false;
  int32_t selected = 0;
  int32_t normal = 0;
  std::string picture;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const int32_t frames = run.Client().Frames();
    const auto next = [&] {
      ++step;
      stepAt = frames;
      return false;
    };
    switch (step) {
      case 0:
        // A moment after the login, so that the hub has started its promotions.
        if (frames < 120 || !run.ClickShown(stage, "lobbyOpenPromotionsButton")) return frames > 2000;
        return next();
      case 1:
        if (CX11ClientRun::FindShownObject(stage, "lobbyBottomBarContextMenuContainer") == nullptr ||
            frames - stepAt < 30 || !run.ClickShown(stage, "lobbyBottomBarContextMenuList", 0)) {
          return frames - stepAt > 900;
        }
        return next();
      default:
        break;
    }
    if (CX11ClientRun::FindShownObject(stage, "lobbyCombinedPromotionsViewTabCtrl") == nullptr ||
        frames - stepAt < 30 || !run.ServerShowsTheChange(stage->GetWindow())) {
      return frames - stepAt > 900;
    }
    platform::SRect tabs{};
    if (!run.ClientRectOf(stage, "lobbyCombinedPromotionsViewTabCtrl", tabs)) return frames - stepAt > 900;
    const platform::gpu::SRgbaImage image = run.ReadWindow(stage->GetWindow());
    opened = true;
    selected = CountNear(image, kSelectedTab[0], kSelectedTab[1], kSelectedTab[2], 6, tabs);
    normal = CountNear(image, kNormalTab[0], kNormalTab[1], kNormalTab[2], 6, tabs);
    picture = CX11ClientRun::SavePng("promotions_view.png", image);
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(opened) << "the promotions view never showed (step " << step << ")\n" << run.Client().Log();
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
  run.Client().m_maxFrames = 5000;
  int32_t step = 0;
  int32_t stepAt = 0;
  CPromotionsViewWalk walk;
  bool noticeOpened = false;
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
    const int32_t frames = run.Client().Frames();
    const bool late = frames - stepAt > 900;
    const auto next = [&] {
      ++step;
      stepAt = frames;
      return false;
    };
    switch (step) {
      case 0:
        if (frames < 120 || !run.ClickShown(stage, "lobbyOpenNotificationsListPopupButton")) return frames > 2000;
        return next();
      case 1:
        // The inbox, newest first: the ticket, the promotion notice, the system message.
        if (CX11ClientRun::FindShownObject(modal, "lobbyNotificationsListPopup") == nullptr || frames - stepAt < 60 ||
            !run.ClickShown(modal, "lobbyNotificationsListPopupListView", 1)) {
          return late;
        }
        return next();
      case 2:
        if (CX11ClientRun::FindShownObject(stage, kTabs) == nullptr || frames - stepAt < 30) return late;
        noticeOpened = true;
        if (!run.ClickShown(stage, "lobbyCombinedPromotionsViewButtonClose")) return late;
        return next();
      case 3:
        if (CX11ClientRun::FindShownObject(stage, kTabs) != nullptr) return late;
        jackpotPageBefore = CX11ClientRun::FindShownObject(stage, "tridoraPlayPage") != nullptr;
        return next();
      case 4: {
        const CPromotionsViewWalk::EStep walked = walk.Step(run, stage, frames, [](libvint::IStage* shown) {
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
        if (frames - stepAt < 30 || progress.empty() || !run.ClientRectOf(stage, "bonusTimePromoViewPage", page) ||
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
  ASSERT_GE(step, 6) << "the bonus-time page's play button never showed (step " << step << ", tab " << walk.Tab()
                     << ")\n"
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

}  // namespace
