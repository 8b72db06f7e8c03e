#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <iostream>
#include <string>

#include "app/common/app_message_ids.h"
#include "app/lobby/talmir_lobby.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/lobby/generic_slide_menu_data_provider.h"

namespace {

int32_t MenuRowOf(libvint::CListView& list, int32_t wanted) {
  auto provider = std::dynamic_pointer_cast<tndpokerlib::CTndGenericSlideMenuDataProvider>(list.GetDataProvider());
  for (int32_t i = 0; provider != nullptr && i < provider->GetCount(); ++i) {
    int32_t action = -1;
    bool broadcast = false;
    TTndString<char> link;
    if (provider->GetItemAction(i, action, broadcast, link) && action == wanted) return i;
  }
  return -1;
}

libvint::CDisplayObject* Shown(libvint::IStage* stage, const std::string& name) {
  return dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, name));
}

struct SRgb {
  int32_t r;
  int32_t g;
  int32_t b;
};

SRgb PixelAt(const platform::gpu::SRgbaImage& picture, int32_t x, int32_t y) {
  const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4;
  return {picture.pixels[at], picture.pixels[at + 1], picture.pixels[at + 2]};
}

bool Near(const SRgb& a, const SRgb& b) {
  return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

// The position indicator's line (0xFF20E0FF) and the view's ground (0xFF101822).
constexpr SRgb kIndicator{0x20, 0xE0, 0xFF};
constexpr SRgb kGround{0x10, 0x18, 0x22};

// With prosody and the operator double (demo mode, --promotions and
// --loyalty-view): real clicks open the slide menu's loyalty entry, whose
// view shows the double's "getnewloyalty" levels with the player's level 2
// opened and the indicator half way through it; the double's "bonuspoints"
// push shows as the bonus points; the pointer over a step shows the level's
// step prizes above its steps until it leaves; the opt-in offer's button,
// clicked twice, sends one "selectoptin"; a click on the badge of level 4
// opens it; the close button closes the view. Both states are read back
// from the X server.
TEST(LoyaltyViewX11EndToEndTest, TheMenuEntryOpensTheLevelsAndABadgeOpensItsLevel) {
  CX11ClientRun run({"--promotions", "--loyalty-view", "--bonus-shop"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum {
    kMenu,
    kEntry,
    kView,
    kBonus,
    kHover,
    kUnhover,
    kOptIn,
    kOptInAgain,
    kBadge,
    kOpened,
    kClose,
    kDone
  } phase = kMenu;
  std::future<std::string> pushed;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  platform::gpu::SRgbaImage viewPicture;
  platform::gpu::SRgbaImage openedPicture;
  platform::SRect indicator{};
  platform::SRect opened{};
  platform::SRect lastLevel{};
  platform::SPoint optIn{};
  platform::SRect popup{};
  platform::SRect anchor{};
  platform::gpu::SRgbaImage popupPicture;
  int32_t openedWidth = 0;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const int32_t frames = run.Client().Frames();
    const auto next = [&](auto following) {
      phase = following;
      since = frames;
      deadline.Restart();
      return false;
    };
    switch (phase) {
      case kMenu:
        if (!run.ClickShown(stage, "lobbyMainMenuButton")) return deadline.Passed();
        return next(kEntry);
      case kEntry: {
        auto* list = dynamic_cast<libvint::CListView*>(
            CX11ClientRun::FindShownObject(lobby->GetModalStage(), "lobbyMainSlideMenuList"));
        const int32_t row = list == nullptr ? -1 : MenuRowOf(*list, GM_TNDPOKER_LOBBY_LOYALTY_MENU_CLICKED);
        if (row < 0 || (frames - since) % 30 != 29) return deadline.Passed();
        if (!run.ClickShown(lobby->GetModalStage(), "lobbyMainSlideMenuList", row - list->GetFirstShownPosition()))
          return deadline.Passed();
        return next(kView);
      }
      case kView: {
        if (Shown(stage, "loyaltyViewCurrentPosIndicator") == nullptr ||
            Shown(stage, "loyaltyViewContainerOptIn") == nullptr ||
            !CX11ClientRun::LayoutSettled(stage, "loyaltyViewMainViewContainer") ||
            !run.ServerShowsTheChange(stage->GetWindow()))
          return deadline.Passed();
        viewPicture = run.ReadWindow(stage->GetWindow());
        CX11ClientRun::ClientRectAsLaidOut(stage, "loyaltyViewCurrentPosIndicator", indicator);
        CX11ClientRun::ClientRectAsLaidOut(stage, "loyaltyViewLevelDelimiterContainer1", opened);
        if (!run.ScreenPointOf(stage, "loyaltyViewButtonOptIn", 0.5f, 0.5f, optIn)) return deadline.Passed();
        pushed = std::async(std::launch::async, [&run] {
          return run.Client().Double().Control("POST", "bonuspoints", R"({"balance": 2500})");
        });
        return next(kBonus);
      }
      case kBonus: {
        // The double's "bonuspoints" push reaches the view through the balance table.
        auto* points = dynamic_cast<libvint::CTextField*>(Shown(stage, "loyaltyViewTextBonusPoints"));
        if (points == nullptr || std::string(points->GetText().c_str()) != "2,500") return deadline.Passed();
        platform::SPoint step{};
        if (!run.ScreenPointOf(stage, "loyaltyViewStepProgressContainer2", 0.5f, 0.5f, step)) return deadline.Passed();
        run.MoveTo(step);
        return next(kHover);
      }
      case kHover: {
        // The pointer over step 3 of level 2 shows the level's three prizes above step 2.
        if (Shown(stage, "loyaltyLobbyProfileViewStepPrizesInfoPopup") == nullptr ||
            !CX11ClientRun::LayoutSettled(stage, "loyaltyLobbyProfileViewStepPrizesInfoPopup") ||
            !run.ServerShowsTheChange(stage->GetWindow()))
          return deadline.Passed();
        CX11ClientRun::ClientRectAsLaidOut(stage, "loyaltyLobbyProfileViewStepPrizesInfoPopup", popup);
        CX11ClientRun::ClientRectAsLaidOut(stage, "loyaltyViewStepProgressContainer1", anchor);
        popupPicture = run.ReadWindow(stage->GetWindow());
        platform::SPoint away{};
        if (!run.ScreenPointOf(stage, "loyaltyViewTextTotalPoints", 0.5f, 0.5f, away)) return deadline.Passed();
        run.MoveTo(away);
        return next(kUnhover);
      }
      case kUnhover:
        if (Shown(stage, "loyaltyLobbyProfileViewStepPrizesInfoPopup") != nullptr) return deadline.Passed();
        return next(kOptIn);
      case kOptIn:
        run.Click(optIn);
        return next(kOptInAgain);
      case kOptInAgain:
        // The offer hides at the first click; a second one at the same place sends nothing.
        if (Shown(stage, "loyaltyViewContainerOptIn") != nullptr) return deadline.Passed();
        run.Click(optIn);
        return next(kBadge);
      case kBadge:
        if (frames - since < 30) return false;
        if (!run.ClickShown(stage, "loyaltyViewLevelItemContainer3")) return deadline.Passed();
        return next(kOpened);
      case kOpened: {
        auto* delimiter = Shown(stage, "loyaltyViewLevelDelimiterContainer3");
        auto* details = Shown(stage, "loyaltyViewExpandedLevelDataContainer");
        if (delimiter == nullptr || details == nullptr || details->GetAlpha() < 1.0f ||
            Shown(stage, "loyaltyViewCurrentPosIndicator") != nullptr ||
            !CX11ClientRun::LayoutSettled(stage, "loyaltyViewMainViewContainer") ||
            !run.ServerShowsTheChange(stage->GetWindow()))
          return deadline.Passed();
        openedWidth = delimiter->GetLayoutParams()->m_layoutWidth;
        openedPicture = run.ReadWindow(stage->GetWindow());
        CX11ClientRun::ClientRectAsLaidOut(stage, "loyaltyViewLevelDelimiterContainer3", lastLevel);
        if (!run.ClickShown(stage, "loyaltyViewButtonClose")) return deadline.Passed();
        return next(kClose);
      }
      case kClose:
        // The close button's request reaches the lobby, which closes the view.
        if (Shown(stage, "loyaltyView") != nullptr) return deadline.Passed();
        next(kDone);
        return true;
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  if (pushed.valid()) pushed.wait();
  ASSERT_EQ(phase, kDone) << "phase " << phase << "\n" << run.Client().Log();
  std::cout << "the loyalty view: " << CX11ClientRun::SavePng("loyalty_view.png", viewPicture) << "\n";
  std::cout << "the step prizes: " << CX11ClientRun::SavePng("loyalty_view_step_prizes.png", popupPicture) << "\n";
  std::cout << "level 4 opened: " << CX11ClientRun::SavePng("loyalty_view_level4.png", openedPicture) << "\n";

  // Level 2 (1050 of 600-1500 points) is opened: the indicator's line half way through its delimiter.
  const int32_t column = (indicator.left + indicator.right) / 2;
  const int32_t row = (indicator.top + indicator.bottom) / 2;
  EXPECT_NEAR(column, opened.left + (opened.right - opened.left) / 2, 2);
  EXPECT_TRUE(Near(PixelAt(viewPicture, column, row), kIndicator));
  EXPECT_FALSE(Near(PixelAt(viewPicture, column + 6, row), kIndicator));
  EXPECT_EQ(opened.right - opened.left, 420);
  // The popup stands on step 2, centred over it.
  EXPECT_NEAR(popup.bottom, anchor.top, 1);
  EXPECT_NEAR((popup.left + popup.right) / 2, (anchor.left + anchor.right) / 2, 1);
  // Level 4 opened: the last level's delimiter takes the opened width less its badge; no indicator.
  EXPECT_EQ(openedWidth, 420 - 80);
  EXPECT_FALSE(Near(PixelAt(openedPicture, column, row), kIndicator));
  EXPECT_FALSE(Near(PixelAt(openedPicture, lastLevel.left + 2, (lastLevel.top + lastLevel.bottom) / 2), kGround))
      << "the last level's bar";

  const CTndVariant selections =
      tndpokerlib::testing::ParseJson(run.Client().Double().Received("kind=xmpp&action=selectoptin", 1, 0));
  ASSERT_EQ(selections.Count(), 1u);
  const CTndVariant& params = TndRecord::Member(*selections.GetVector()[0], "params");
  EXPECT_EQ(std::string(TndRecord::TextMember(params, "optInCategory").c_str()), "newloyalty");
  EXPECT_TRUE(TndRecord::BoolMember(params, "optInChoice"));
}

}  // namespace
