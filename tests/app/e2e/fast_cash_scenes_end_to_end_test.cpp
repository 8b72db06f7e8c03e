#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/window_system.h"
#include "tests/app/e2e/fast_cash_table_run.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"

namespace {

// The designed table the stages lay out (2048 x 1152) and a point of its
// felt that neither a seat, the board nor a pot covers.
constexpr float kFeltX = 1000.0f / 2048.0f;
constexpr float kFeltY = 400.0f / 1152.0f;
// Pictures drawn by tools/tableart: the all-in glow ring (255, 196, 0) and
// the big-pot banner's crimson (150, 20, 40), nearly opaque.
constexpr uint8_t kCrimson[3] = {150, 20, 40};
// The winner's ring (40, 220, 90) that the glow of the pot's winner ends in.
constexpr uint8_t kWinnerGreen[3] = {40, 220, 90};
// The level view's sensei bar fill (tools/tableart/draw_lumora20_views.py).
constexpr uint8_t kSenseiGold[3] = {255, 196, 0};

using fastcashtest::CFastCashTableRun;
using TTable = fastcashtest::TFastCashTable;

bool IsVisible(libvint::IStage* stage, const std::string& name) {
  if (stage == nullptr) return false;
  stage->GetStageObject().Lock();
  const libvint::IDisplayObject* object = stage->FindObjectByName(name.c_str());
  bool shown = object != nullptr;
  for (; shown && object != nullptr; object = object->GetParent()) shown = object->IsVisible();
  stage->GetStageObject().Unlock();
  return shown;
}

// The text of a shown label (a box holding its text field as its first
// child); empty while it or a parent is hidden.
std::string ShownLabelText(libvint::IStage* stage, const libvint::IDisplayObject* label) {
  if (stage == nullptr || label == nullptr) return "";
  stage->GetStageObject().Lock();
  bool shown = true;
  for (const libvint::IDisplayObject* object = label; shown && object != nullptr; object = object->GetParent()) {
    shown = object->IsVisible();
  }
  const auto text =
      label->GetNumChildren() > 0 ? std::dynamic_pointer_cast<libvint::CTextField>(label->GetChildAt(0)) : nullptr;
  const std::string seen = shown && text ? text->GetText().c_str() : "";
  stage->GetStageObject().Unlock();
  return seen;
}

// The window's client pixel at the fractions of the stage's viewport.
platform::SPoint ClientPointOf(libvint::IStage* stage, float fx, float fy) {
  stage->GetStageObject().Lock();
  const libvint::SRect viewport = stage->GetViewportRect();
  stage->GetStageObject().Unlock();
  return {viewport.left + static_cast<int32_t>(fx * static_cast<float>(viewport.right - viewport.left)),
          viewport.top + static_cast<int32_t>(fy * static_cast<float>(viewport.bottom - viewport.top))};
}

struct SColour {
  int32_t r = -1;
  int32_t g = -1;
  int32_t b = -1;
};

SColour PixelAt(const platform::gpu::SRgbaImage& picture, platform::SPoint at) {
  if (at.x < 0 || at.y < 0 || at.x >= picture.width || at.y >= picture.height) return {};
  const uint8_t* p = &picture.pixels[(static_cast<size_t>(at.y) * picture.width + at.x) * 4];
  return {p[0], p[1], p[2]};
}

bool Near(const SColour& a, const SColour& b, int32_t tolerance) {
  return a.r >= 0 && b.r >= 0 && std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// The felt under the half dim, which lets it show through at 60 %.
bool IsHalfDimmed(const SColour& felt, const SColour& seen) {
  const SColour dimmed{felt.r * 6 / 10, felt.g * 6 / 10, felt.b * 6 / 10};
  return felt.r + felt.g + felt.b > 60 && Near(seen, dimmed, 8);
}

// The glow ring's gold, blended at any of its pulse's strengths over the dim.
int32_t CountGold(const platform::gpu::SRgbaImage& picture, const platform::SRect& area) {
  int32_t count = 0;
  for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, picture.height); ++y) {
    for (int32_t x = std::max(area.left, 0); x < std::min(area.right, picture.width); ++x) {
      const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
      count += p[0] > 150 && p[1] > 100 && p[1] < p[0] && p[2] < 60 && p[0] - p[2] > 120;
    }
  }
  return count;
}

// The table's window moved above the lobby's, so that the X server shows
// it (it reads a window's covered parts from what covers them) and the
// clicks land on it.
void UncoverTable(TTable& table) {
  platform::Windows().Place(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::SPoint{3000, 0}, std::nullopt);
  if (libvint::IStage* stage = table.GetGameStage()) {
    platform::Windows().Raise(stage->GetWindow()->GetNativeHandle(), true);
  }
}

// A real click at the table's shown action button; false while none shows.
bool ClickAction(CX11ClientRun& run, TTable& table, const std::string& button) {
  std::vector<libvint::IStage*> stages;
  table.GetStages(stages);
  for (libvint::IStage* stage : stages) {
    if (stage != nullptr && stage->IsActive() && run.ClickShown(stage, button)) return true;
  }
  return false;
}

bool ShowsAction(TTable& table, const std::string& button) {
  std::vector<libvint::IStage*> stages;
  table.GetStages(stages);
  for (libvint::IStage* stage : stages) {
    if (stage != nullptr && stage->IsActive() && CX11ClientRun::FindShownObject(stage, button) != nullptr) return true;
  }
  return false;
}

// The largest part of the box that a shown control of the hero's action
// panel covers (the panels' stages lie above the game stage).
int32_t CoveredByActions(CX11ClientRun& run, TTable& table, const platform::SRect& box) {
  std::vector<libvint::IStage*> stages;
  table.GetStages(stages);
  int32_t covered = 0;
  for (libvint::IStage* stage : stages) {
    if (stage == nullptr || stage == table.GetGameStage() || !stage->IsActive()) continue;
    for (const char* name :
         {"tableBetGroup", "tableBetGroupCalc", "buttonTablePlayerActionCheck", "buttonTablePlayerActionBet"}) {
      platform::SRect control;
      const libvint::IDisplayObject* shown = CX11ClientRun::FindShownObject(stage, name);
      if (shown == nullptr || !run.ClientRectOfObject(stage, shown, control)) continue;
      const int32_t width = std::min(box.right, control.right) - std::max(box.left, control.left);
      const int32_t height = std::min(box.bottom, control.bottom) - std::max(box.top, control.top);
      if (width > 0 && height > 0) covered = std::max(covered, width * height);
    }
  }
  return covered;
}

// The double's fast cash all-in (--cash-buyin allin) in the running client:
// alice and bob all in before the flop, the hero calls by a real click on
// the call button and is all in too. The double sends the rest of the hand
// at once; the all-in flop among those lines starts the big all-in scene:
// the X server shows the felt under the half dim and a ring at each of the
// three players' seat copies (the glow's gold, or the winner's green as the
// glows come to rest), and none at the others; then the scene closes and
// the felt shows as before the hand. The double's script waits after the
// flop until the rings were seen: a loaded machine's slow frames could miss
// glows that last a moment.
TEST(FastCashScenesEndToEndTest, TheThreePlayerAllInDimsTheFeltRingsTheThreeCopiesAndTheTableUpdateEndsIt) {
  CX11ClientRun run({"--tournaments", "0", "--cash-buyin", "allin", "--cash-seat-delay", "0"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  ASSERT_NE(operatorDouble.Control("POST", "script-gate", R"({"name": "showdown", "closed": true})").find("true"),
            std::string::npos);
  // The hand's highlights, versus part, streets and table update take a
  // while on a loaded machine.
  CFastCashTableRun table(run);
  enum { kCall, kVersus, kClosed, kDone };
  SColour feltBefore;
  SColour feltDimmed;
  SColour feltAfter;
  int32_t glowsShown = 0;
  bool sceneRan = false;
  size_t tableCopies = 0;
  std::set<int32_t> ringsSeen;
  std::set<std::string> potCopyTexts;
  platform::gpu::SRgbaImage before;
  platform::gpu::SRgbaImage versus;
  platform::gpu::SRgbaImage after;
  const int32_t exitCode = table.Run([&](TTable& fastCash, int32_t waited) {
    libvint::IStage* game = fastCash.GetGameStage();
    // The copies' stage lies over the game stage, both at the designed size.
    libvint::IStage* copies = fastCash.GetAdditionalStage();
    if (copies == nullptr) return false;
    switch (table.Phase()) {
      case kCall: {
        if (table.Received("call") > 0) return table.Next(kVersus);
        // Raised again, then read and pressed a second apart: a button
        // pressed before it took its state does nothing.
        if (waited % 30 == 0) UncoverTable(fastCash);
        if (waited < 60 || waited % 30 != 15) return false;
        if (!ShowsAction(fastCash, "buttonTablePlayerActionCall")) return false;
        before = run.ReadWindow(game->GetWindow());
        feltBefore = PixelAt(before, ClientPointOf(game, kFeltX, kFeltY));
        ClickAction(run, fastCash, "buttonTablePlayerActionCall");
        return false;
      }
      case kVersus: {
        sceneRan = sceneRan || fastCash.IsAllInSceneRunning();
        tableCopies = fastCash.GetSeatCopyCount();
        const std::string potText = ShownLabelText(copies, fastCash.GetTotalPotLabelCopy());
        if (!potText.empty()) potCopyTexts.insert(potText);
        if (!fastCash.IsAllInSceneRunning() || !IsVisible(copies, "bigAllInPreFlopSceneAnimationDimHalfOut")) {
          return false;
        }
        // Every frame: the rings show for a moment once the hand's end has come.
        const platform::gpu::SRgbaImage picture = run.ReadWindow(game->GetWindow());
        const SColour felt = PixelAt(picture, ClientPointOf(game, kFeltX, kFeltY));
        int32_t shown = 0;
        for (int32_t seat = 0; seat < 9; ++seat) {
          const std::string number = std::to_string(seat);
          platform::SRect ring;
          if (!run.ClientRectOf(copies, "bigAllInPreFlopScenePlayerGlowContainer" + number, ring)) continue;
          ++shown;
          const int32_t enough = ring.Width() * ring.Height() / 20;
          platform::SRect winner;
          const bool green =
              run.ClientRectOf(copies, "bigAllInPreFlopScenePlayerWinnerGlowStoppingContainer" + number, winner) &&
              CountNear(picture, kWinnerGreen[0], kWinnerGreen[1], kWinnerGreen[2], 40, winner) > enough;
          if (green || CountGold(picture, ring) > enough) ringsSeen.insert(seat);
        }
        glowsShown = std::max(glowsShown, shown);
        if (!IsHalfDimmed(feltBefore, felt)) return false;
        feltDimmed = felt;
        versus = picture;
        if (ringsSeen.size() < 3) return false;
        // The rest of the hand ends the scene.
        operatorDouble.Control("POST", "script-gate", R"({"name": "showdown"})");
        return table.Next(kClosed);
      }
      case kClosed: {
        // The dim closes and the scene hides.
        if (fastCash.IsAllInSceneRunning() || IsVisible(copies, "bigAllInPreFlopScene")) return false;
        if (waited % 3 != 0) return false;
        after = run.ReadWindow(game->GetWindow());
        feltAfter = PixelAt(after, ClientPointOf(game, kFeltX, kFeltY));
        return Near(feltAfter, feltBefore, 6) ? table.Next(kDone) : false;
      }
      default:
        return true;
    }
  });
  if (!before.pixels.empty()) std::cout << "before: " << CX11ClientRun::SavePng("fast_cash_all_in_before.png", before);
  if (!versus.pixels.empty())
    std::cout << "\nversus: " << CX11ClientRun::SavePng("fast_cash_all_in_versus.png", versus);
  if (!after.pixels.empty()) std::cout << "\nafter: " << CX11ClientRun::SavePng("fast_cash_all_in_after.png", after);
  std::cout << "\n";
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(table.Phase(), kDone) << table.Failure() << " felt " << feltBefore.r << "," << feltBefore.g << ","
                                  << feltBefore.b << " rings " << ringsSeen.size() << " scene ran " << sceneRan
                                  << " copies " << tableCopies << "\n"
                                  << table.Diagnose();
  EXPECT_EQ(glowsShown, 3) << "the three players' copies only";
  EXPECT_EQ(ringsSeen.size(), 3u);
  EXPECT_TRUE(IsHalfDimmed(feltBefore, feltDimmed));
  EXPECT_TRUE(Near(feltAfter, feltBefore, 6));
  // The three stacks of 100.00 in the pot from the flop on.
  EXPECT_EQ(potCopyTexts, std::set<std::string>{"Pot: \u20ac300"});
  // The hand's one action: the hero's call of the rest of his stack.
  const CTndVariant calls = jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=call"));
  ASSERT_EQ(calls.Count(), 1u);
  const CTndVariant& params = jsontest::Member(*calls.GetVector()[0], "params");
  EXPECT_EQ(jsontest::Member(params, "hid").ToInt64(), 9001);
  EXPECT_EQ(jsontest::Member(params, "cost").ToInt64(), 9900);
  EXPECT_EQ(jsontest::Member(params, "aid").ToInt64(), 8);
  EXPECT_EQ(table.Received("fold"), 0u);
}

// The double's seated fast cash hand (--cash-buyin seated): the hero checks
// his big blind by a real click, and the flop, sent at once with the turn
// request after it, collects 4000 (40 big blinds, the fast cash threshold):
// the big-pot scene's crimson banner shows over the table in the X server's
// picture, then goes by its own time while the hand goes on.
TEST(FastCashScenesEndToEndTest, TheBigPotOnTheFlopShowsItsBannerOverTheTableThenHides) {
  CX11ClientRun run({"--tournaments", "0", "--cash-buyin", "seated", "--cash-seat-delay", "0"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  CFastCashTableRun table(run);
  enum { kCheck, kBanner, kHidden, kDone };
  platform::SRect banner{};
  bool bigPotShown = false;
  int32_t crimsonShown = 0;
  int32_t crimsonAfter = -1;
  int32_t bannerCovered = -1;
  int32_t senseiGold = -1;
  platform::SRect senseiBar{};
  std::set<std::string> potTexts;
  platform::gpu::SRgbaImage shown;
  platform::gpu::SRgbaImage after;
  const auto crimson = [&](const platform::gpu::SRgbaImage& picture) {
    return CountNear(picture, kCrimson[0], kCrimson[1], kCrimson[2], 24, banner);
  };
  const int32_t exitCode = table.Run([&](TTable& fastCash, int32_t waited) {
    libvint::IStage* game = fastCash.GetGameStage();
    // From the banner on: the flop has come.
    platform::SRect bannerBox;
    if (table.Phase() == kHidden || run.ClientRectOf(game, "bigPotPostFlopSceneBanner", bannerBox, 0)) {
      const std::string potText = ShownLabelText(game, fastCash.GetTotalPotLabel());
      if (!potText.empty()) potTexts.insert(potText);
    }
    switch (table.Phase()) {
      case kCheck:
        if (table.Received("check") > 0) return table.Next(kBanner);
        if (waited % 30 == 0) UncoverTable(fastCash);
        if (waited >= 60 && waited % 30 == 15) ClickAction(run, fastCash, "buttonTablePlayerActionCheck");
        return false;
      case kBanner: {
        // The banner's picture at its full strength covers most of its box.
        bigPotShown = bigPotShown || fastCash.WasBigPotShown();
        platform::SRect box;
        if (!run.ClientRectOf(game, "bigPotPostFlopSceneBanner", box, 0)) return false;
        const platform::gpu::SRgbaImage picture = run.ReadWindow(game->GetWindow());
        banner = box;
        bannerCovered = std::max(bannerCovered, CoveredByActions(run, fastCash, box));
        const int32_t count = crimson(picture);
        if (shown.pixels.empty()) shown = picture;
        if (count <= crimsonShown) return false;
        crimsonShown = count;
        shown = picture;
        return crimsonShown > banner.Width() * banner.Height() / 2 ? table.Next(kHidden) : false;
      }
      case kHidden: {
        platform::SRect box;
        if (run.ClientRectOf(game, "bigPotPostFlopSceneBanner", box, 0) || waited % 3 != 0) return false;
        after = run.ReadWindow(game->GetWindow());
        crimsonAfter = crimson(after);
        if (run.ClientRectOf(fastCash.GetUILayoutStage(), "lumora20ProgressToLevelUpViewSenseiProgressFillBar",
                             senseiBar)) {
          senseiGold = CountNear(after, kSenseiGold[0], kSenseiGold[1], kSenseiGold[2], 24, senseiBar);
        }
        return crimsonAfter < banner.Width() * banner.Height() / 10 ? table.Next(kDone) : false;
      }
      default:
        return true;
    }
  });
  if (!shown.pixels.empty()) std::cout << "banner: " << CX11ClientRun::SavePng("fast_cash_big_pot_banner.png", shown);
  if (!after.pixels.empty()) std::cout << "\nafter: " << CX11ClientRun::SavePng("fast_cash_big_pot_after.png", after);
  std::cout << "\n";
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(table.Phase(), kDone) << table.Failure() << " crimson " << crimsonShown << " then " << crimsonAfter
                                  << " in " << banner.Width() << "x" << banner.Height() << " started " << bigPotShown
                                  << "\n"
                                  << table.Diagnose();
  EXPECT_GT(crimsonShown, banner.Width() * banner.Height() / 2);
  // The hero's turn came with the flop: the panel's bet row and buttons show
  // beside the banner, not over it.
  EXPECT_EQ(bannerCovered, 0);
  // The seated hero's 99.00 against the sensei's 120.00: the sensei bar's
  // fill shows over most of its length.
  EXPECT_GT(senseiGold, senseiBar.Width() * senseiBar.Height() * 7 / 10)
      << "in " << senseiBar.Width() << "x" << senseiBar.Height();
  // The pot of 40.00 the flop collected, through the hero's turn after it.
  EXPECT_EQ(potTexts, std::set<std::string>{"Pot: \u20ac40"});
  // The hero's pre-flop check, as the script waits for it.
  const CTndVariant checks = jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=check"));
  ASSERT_GE(checks.Count(), 1u);
  const CTndVariant& params = jsontest::Member(*checks.GetVector()[0], "params");
  EXPECT_EQ(jsontest::Member(params, "hid").ToInt64(), 9001);
  EXPECT_EQ(jsontest::Member(params, "cost").ToInt64(), 0);
  EXPECT_EQ(jsontest::Member(params, "aid").ToInt64(), 8);
}

}  // namespace
