#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/promotions_view_walk.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

constexpr char kView[] = "sportsPredictorPromoPredictionsView";
constexpr char kItems[] = "sportsPredictorPromoPredictionsViewContainerEventItems";
constexpr char kConfirm[] = "sportsPredictorPromoPredictionsViewButtonConfirm";
// A pick's green and a confirmed pick's blue, as the asset set draws them.
constexpr uint8_t kPicked[] = {0x00, 0x78, 0x48};
constexpr uint8_t kConfirmed[] = {0x1E, 0x60, 0xB4};

// The row of event i, its child n (5-7: the three outcomes; 3: the home team's name).
libvint::CDisplayObject* RowPart(libvint::IStage* stage, int32_t row, int32_t part) {
  auto* items = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, kItems));
  if (items == nullptr || items->GetNumChildren() <= row) return nullptr;
  libvint::CDisplayObject* item = items->GetChildObjectAt(row);
  return item->GetNumChildren() > part ? item->GetChildObjectAt(part) : nullptr;
}

// An outcome's selection mark (its third child) is shown.
bool Picked(libvint::IStage* stage, int32_t row, int32_t outcome) {
  libvint::CDisplayObject* root = RowPart(stage, row, 5 + outcome);
  return root != nullptr && root->GetNumChildren() > 2 && root->GetChildObjectAt(2)->IsVisible();
}

std::string TextAt(libvint::IStage* stage, int32_t row, int32_t part) {
  auto* field = dynamic_cast<libvint::CTextField*>(RowPart(stage, row, part));
  return field != nullptr ? field->GetText().c_str() : "<none>";
}

// In demo mode with the double's promotions and its predictions legs: the
// promotions view opened from the bottom bar's menu by XTest, its tabs
// clicked until the sports predictor's page shows, its header button opens
// the predictions view over the double's first leg ("getLeg"). Two picks by
// XTest show green, Confirm makes the double receive "setLeg" with them, and
// its saved reply turns them into confirmed (blue, closed) picks; the second
// leg's button asks for that leg and shows its cancelled match. Read back
// from the X server, the picks' colours counted in their outcomes.
TEST(SportsPredictionsX11EndToEndTest, APredictionIsPickedConfirmedAndSaved) {
  CX11ClientRun run({"--promotions", "--sports-predictions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  CPromotionsViewWalk walk("sportspredictor");
  int32_t step = 0;
  e2etest::CStepDeadline deadline;
  std::string home;
  std::string getLeg;
  std::string setLeg;
  std::string secondLeg;
  std::string pickedPicture;
  std::string savedPicture;
  int32_t greenPicked = 0;
  int32_t greenOpen = -1;
  int32_t bluePicked = 0;
  bool confirmEnabledBefore = true;
  bool cancelledShown = false;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const auto next = [&] {
      ++step;
      deadline.Restart();
      return false;
    };
    const bool late = deadline.Passed();
    const auto rectOf = [&](libvint::CDisplayObject* object, platform::SRect& rect) {
      return object != nullptr && run.ClientRectOfObject(stage, object, rect);
    };
    const auto clickObject = [&](libvint::CDisplayObject* object) {
      platform::SPoint point{};
      if (object == nullptr || !run.ScreenPointOfObject(stage, object, 0.5f, 0.5f, point)) return false;
      run.Click(point);
      return true;
    };
    if (step == 0) {
      const CPromotionsViewWalk::EStep walked = walk.Step(run, stage, [](libvint::IStage* shown) {
        return CX11ClientRun::FindShownObject(shown, "lobbyCombinedPromotionsViewButtonCustomPromoPage") != nullptr
                   ? CX11ClientRun::FindShownObject(shown, "sportsPredictorPromoView")
                   : nullptr;
      });
      if (walked != CPromotionsViewWalk::EStep::kFound) return walked == CPromotionsViewWalk::EStep::kFailed;
      return next();
    }
    switch (step) {
      case 1:
        if (!run.ClickShown(stage, "lobbyCombinedPromotionsViewButtonCustomPromoPage")) return late;
        return next();
      case 2: {
        // The rows come with the double's answer to the view's "getLeg".
        home = TextAt(stage, 0, 3);
        auto* confirm = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, kConfirm));
        if (CX11ClientRun::FindShownObject(stage, kView) == nullptr || home.empty() || home == "<none>" ||
            confirm == nullptr || !CX11ClientRun::LayoutSettled(stage, kItems) ||
            !run.ServerShowsTheChange(stage->GetWindow())) {
          return late;
        }
        getLeg = run.Client().Double().Received("kind=xmpp&action=getLeg", 1, 0);
        confirmEnabledBefore = confirm->IsEnabled();
        // The first match's away win and the second's draw.
        if (!clickObject(RowPart(stage, 0, 7))) return late;
        if (!clickObject(RowPart(stage, 1, 6))) return true;
        return next();
      }
      case 3: {
        platform::SRect away{};
        platform::SRect draw{};
        platform::SRect open{};
        if (!Picked(stage, 0, 2) || !Picked(stage, 1, 1) || !rectOf(RowPart(stage, 0, 7), away) ||
            !rectOf(RowPart(stage, 1, 6), draw) || !rectOf(RowPart(stage, 0, 5), open) ||
            !run.ServerShowsTheChange(stage->GetWindow())) {
          return late;
        }
        const platform::gpu::SRgbaImage image = run.ReadWindow(stage->GetWindow());
        greenPicked = CountNear(image, kPicked[0], kPicked[1], kPicked[2], 8, away) +
                      CountNear(image, kPicked[0], kPicked[1], kPicked[2], 8, draw);
        greenOpen = CountNear(image, kPicked[0], kPicked[1], kPicked[2], 8, open);
        pickedPicture = CX11ClientRun::SavePng("sports_predictions.png", image);
        if (!run.ClickShown(stage, kConfirm)) return true;
        return next();
      }
      case 4: {
        setLeg = run.Client().Double().Received("kind=xmpp&action=setLeg", 1, 0);
        platform::SRect away{};
        libvint::CDisplayObject* outcome = RowPart(stage, 0, 7);
        // Saved: the picks are the server's now, the match closed to clicks.
        if (setLeg == "[]" || outcome == nullptr || outcome->IsTouchable() || !Picked(stage, 0, 2) ||
            !rectOf(outcome, away) || !run.ServerShowsTheChange(stage->GetWindow())) {
          return late;
        }
        const platform::gpu::SRgbaImage image = run.ReadWindow(stage->GetWindow());
        bluePicked = CountNear(image, kConfirmed[0], kConfirmed[1], kConfirmed[2], 8, away);
        savedPicture = CX11ClientRun::SavePng("sports_predictions_saved.png", image);
        if (!run.ClickShown(stage, "sportsPredictorPromoPredictionsViewButtonLeg1")) return true;
        return next();
      }
      default:
        break;
    }
    secondLeg = run.Client().Double().Received("kind=xmpp&action=getLeg", 2, 0);
    libvint::CDisplayObject* cancelled = RowPart(stage, 2, 9);
    cancelledShown = cancelled != nullptr && cancelled->IsVisible();
    if (secondLeg.find("\"leg\": 1") == std::string::npos || !cancelledShown) return late;
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_FALSE(pickedPicture.empty()) << "no picks (step " << step << ", " << walk.Where() << ", home " << home << ")\n"
                                      << run.Client().Log().substr(0, 6000);
  std::cout << "picked: " << pickedPicture << "\nsaved: " << savedPicture << "\n";
  EXPECT_EQ(home, "Lions");
  EXPECT_NE(getLeg.find("\"leg\": 0"), std::string::npos) << getLeg;
  EXPECT_FALSE(confirmEnabledBefore) << "nothing to confirm before a pick";
  EXPECT_GT(greenPicked, 2000) << "both picks green";
  EXPECT_EQ(greenOpen, 0) << "the first match's home win is not picked";
  EXPECT_NE(setLeg.find("[1, 2]"), std::string::npos) << setLeg;
  EXPECT_NE(setLeg.find("[2, 1]"), std::string::npos) << setLeg;
  EXPECT_GT(bluePicked, 1000) << "the saved pick in the confirmed colour";
  EXPECT_TRUE(cancelledShown) << "the second leg's cancelled match: " << secondLeg;
}

}  // namespace
