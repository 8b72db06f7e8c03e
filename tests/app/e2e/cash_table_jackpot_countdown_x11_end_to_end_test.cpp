#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/data/jackpot_prize_pool.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora_promo.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/table/promowidgets/poker_jp_mania_table_nudge_ctrl.h"

namespace {

using namespace tndpokerlib;

constexpr const char* kNudge = "jpManiaTableNudgeCtrl";
constexpr int32_t kCells = 4;
// The double's time-based round: queue 401 (buy-in 1.00) with a guaranteed
// multiplier of 2000, ending 1 h 30 min after the login's opt-ins.
constexpr int64_t kBuyIn = 100;
constexpr double kMultiplier = 2000;
constexpr int64_t kFirstRoundLeft = 90 * 60;
// A digit cell's stage width in the table's definition; the sticks are laid
// out from it and the stick picture's 1:4 sides (5 units thick, 18 long, set
// in by 2 units), so that each stick's middle lies at these stage units.
constexpr double kCellWidth = 22;
struct SStickBox {
  double left, top, right, bottom;
};
// Sticks in the cell's order: top, middle and bottom bars, then the upper
// left, upper right, lower left and lower right uprights.
constexpr SStickBox kStickBoxes[CDigitalDigitCell::kStickCount] = {
    {6, 1, 16, 3}, {6, 19, 16, 21}, {6, 37, 16, 39}, {1, 6, 4, 16}, {18, 6, 21, 16}, {1, 24, 4, 34}, {18, 24, 21, 34}};

std::string CellName(int32_t index) { return std::string(kNudge) + "CountdownDigit" + std::to_string(index); }

IPromotionProviderItemTridoraPromo* LaunchItem() {
  ITndPokerLibService* found = nullptr;
  TndQueryPokerService(kPromotionsHelperServiceGuid, &found);
  auto* hub = dynamic_cast<IPromotionsHelperService*>(found);
  void* item = nullptr;
  if (hub == nullptr || !hub->QueryItemInterface(kTridoraPromoItemInterfaceId, false, &item)) return nullptr;
  return static_cast<IPromotionProviderItemTridoraPromo*>(item);
}

// The characters the four cells hold, '?' for a cell not found.
std::string CellChars(libvint::IStage* stage) {
  std::string chars;
  stage->GetStageObject().Lock();
  for (int32_t index = 0; index < kCells; ++index) {
    auto* cell = dynamic_cast<CDigitalDigitCell*>(stage->FindObjectByName(CellName(index).c_str()));
    chars += cell == nullptr ? '?' : cell->GetChar();
  }
  stage->GetStageObject().Unlock();
  return chars;
}

std::string TextOf(libvint::IStage* stage, const std::string& name) {
  stage->GetStageObject().Lock();
  auto* text = dynamic_cast<libvint::CTextField*>(stage->FindObjectByName(name.c_str()));
  const std::string value = text != nullptr ? text->GetText().c_str() : "(none)";
  stage->GetStageObject().Unlock();
  return value;
}

// Whether the countdown's fade-in has played to its end.
bool FadedIn(libvint::IStage* stage) {
  stage->GetStageObject().Lock();
  auto* object = dynamic_cast<libvint::CDisplayObject*>(
      stage->FindObjectByName((std::string(kNudge) + "ContainerAnimation").c_str()));
  auto* animation =
      object != nullptr ? static_cast<libvint::IAnimation*>(object->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
  const bool done = animation != nullptr && (!animation->IsPlaying() || animation->GetCurrentFrame() >= 300);
  stage->GetStageObject().Unlock();
  return done;
}

struct SColour {
  int32_t r, g, b;
};

SColour PixelAt(const platform::gpu::SRgbaImage& picture, int32_t x, int32_t y) {
  const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
  return {p[0], p[1], p[2]};
}

// Pixels inside the rectangle for which the test holds.
template <class TTest>
int32_t CountWhere(const platform::gpu::SRgbaImage& picture, const platform::SRect& area, TTest test) {
  int32_t count = 0;
  for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, picture.height); ++y)
    for (int32_t x = std::max(area.left, 0); x < std::min(area.right, picture.width); ++x)
      count += test(PixelAt(picture, x, y)) ? 1 : 0;
  return count;
}

// The table waits for players under a shade, which darkens the countdown
// too: its colours are told apart from its own dark panel's. A lit stick is
// much greener and bluer than the panel, blue well over red; a dimmed one
// stays near the panel.
bool LitStickColour(const SColour& p, const SColour& panel) {
  return p.g > panel.g + 30 && p.b > panel.b + 30 && p.b - p.r > panel.b - panel.r + 25;
}

// The stick's middle is lit when most of it shows the cells' cyan.
bool StickLit(const platform::gpu::SRgbaImage& picture, const platform::SRect& cell, const SStickBox& box,
              const SColour& panel) {
  const double scale = static_cast<double>(cell.Width()) / kCellWidth;
  const auto at = [&](double units, int32_t origin) {
    return origin + static_cast<int32_t>(std::lround(units * scale));
  };
  const int32_t left = at(box.left, cell.left);
  const int32_t top = at(box.top, cell.top);
  const platform::SRect area{left, top, std::max(at(box.right, cell.left), left + 1),
                             std::max(at(box.bottom, cell.top), top + 1)};
  const int32_t lit = CountWhere(picture, area, [&](const SColour& p) { return LitStickColour(p, panel); });
  return 2 * lit > area.Width() * area.Height();
}

// The character the cell's lit sticks spell, '?' for a pattern of none.
char DigitInPicture(const platform::gpu::SRgbaImage& picture, const platform::SRect& cell, const SColour& panel) {
  int32_t mask = 0;
  for (int32_t stick = 0; stick < CDigitalDigitCell::kStickCount; ++stick)
    mask |= StickLit(picture, cell, kStickBoxes[stick], panel) ? 1 << stick : 0;
  for (char digit = '0'; digit <= '9'; ++digit)
    if (TndDigitStickMasks(digit) == mask) return digit;
  return '?';
}

// With the double's promotions and its time-based jackpot launch
// ("--jackpot-launch-timed": queue 401's round ends 1 h 30 min after the
// login's opt-ins, and the tables count down in a round's last two hours),
// the player opens a cash table by real clicks. The table shows the
// launch's countdown at once, clear of its information line: the round's jackpot, its game, and the hours
// and minutes left on the digit cells, the minutes rounded up. The digits
// are read back from the X server's picture, stick by stick, and match the
// time left on the client's server clock.
TEST(CashTableJackpotCountdownX11EndToEndTest, TheTimeBasedLaunchCountsDownAtTheCashTable) {
  CX11ClientRun run({"--tournaments", "0", "--promotions", "--jackpot-launch-timed"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  e2etest::CCashTableOpener opener(run, e2etest::CCashTableOpener::kPromotionsRow);
  bool shown = false;
  bool atTable = false;
  e2etest::CStepDeadline deadline;
  int64_t roundEnd = 0;
  int64_t leftBefore = 0;
  int64_t leftAfter = 0;
  std::string cellsBefore;
  std::string cellsAfter;
  std::string value;
  std::string game;
  std::string expectedValue;
  std::string buyIn;
  platform::SRect nudgeRect{};
  platform::SRect valueRect{};
  platform::SRect gameTypeRect{};
  platform::SRect stakeRect{};
  platform::SRect cellRects[kCells]{};
  platform::gpu::SRgbaImage picture;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (!opener.Step(lobby)) return opener.Late();
    const auto table = opener.Table();
    if (!table) return true;
    if (!atTable) deadline.Restart();
    atTable = true;
    const bool late = deadline.Passed();
    const CX11ClientRun::SShown nudge = CX11ClientRun::FindShownOn(*table, kNudge);
    libvint::IWindow* window = nudge.stage == nullptr ? nullptr : nudge.stage->GetWindow();
    if (window == nullptr || !CX11ClientRun::LayoutSettled(nudge.stage, kNudge) || !FadedIn(nudge.stage)) return late;
    shown = true;
    bool placed = run.ClientRectOf(nudge.stage, kNudge, nudgeRect) &&
                  run.ClientRectOf(nudge.stage, std::string(kNudge) + "TextJPValue", valueRect);
    for (int32_t index = 0; index < kCells; ++index)
      placed = placed && run.ClientRectOf(nudge.stage, CellName(index), cellRects[index]);
    placed = placed && run.ClientRectOf(nudge.stage, "textGameTypeInfo", gameTypeRect) &&
             run.ClientRectOf(nudge.stage, "textGameStakeInfo", stakeRect);
    if (!placed || !run.ServerShowsTheChange(window)) return late;
    IPromotionProviderItemTridoraPromo* item = LaunchItem();
    const TndTridoraPhasePtr round = item != nullptr ? item->GetCurrentRound() : nullptr;
    if (round == nullptr) return true;
    roundEnd = static_cast<int64_t>(round->endingTime);
    // The cells and the clock on both sides of the picture: a minute may
    // turn meanwhile, when the picture is taken again.
    leftBefore = roundEnd - TndGetServerTime();
    cellsBefore = CellChars(nudge.stage);
    picture = run.ReadWindow(window);
    cellsAfter = CellChars(nudge.stage);
    leftAfter = roundEnd - TndGetServerTime();
    if (cellsBefore != cellsAfter && !late) return false;
    value = TextOf(nudge.stage, std::string(kNudge) + "TextJPValue");
    game = TextOf(nudge.stage, std::string(kNudge) + "TextJPGameName");
    expectedValue = table->FormatAmount(TndJackpotPrizePool(kBuyIn, kMultiplier), 2).c_str();
    buyIn = table->FormatAmount(kBuyIn, 2).c_str();
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  std::cout << "the cash table's jackpot countdown: "
            << CX11ClientRun::SavePng("cash_table_jackpot_countdown.png", picture) << "\n";
  ASSERT_EQ(opener.StepNumber(), 4) << "the cash table never opened\n" << run.Client().Log();
  ASSERT_TRUE(shown) << "the table never showed the countdown\n" << run.Client().Log();
  ASSERT_NE(roundEnd, 0) << "no current round at the launch promotion";
  ASSERT_FALSE(picture.pixels.empty());

  // Shown at once, the round in its last two hours with more than an hour left.
  EXPECT_GT(leftAfter, 3600);
  EXPECT_LE(leftBefore, kFirstRoundLeft);
  ASSERT_EQ(cellsBefore, cellsAfter) << "the cells changed while the picture was taken";
  const std::string early = CTndPokerJPManiaTableNudgeCtrl::CountdownText(leftBefore).c_str();
  const std::string later = CTndPokerJPManiaTableNudgeCtrl::CountdownText(leftAfter).c_str();
  EXPECT_TRUE(cellsBefore == early || cellsBefore == later)
      << cellsBefore << " for " << leftBefore << " to " << leftAfter << " s left";
  EXPECT_EQ(cellsBefore.substr(0, 2), "01") << "one hour and some minutes";

  // Clear of the information line's game and stakes, which stay readable.
  const auto overlaps = [](const platform::SRect& a, const platform::SRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  EXPECT_FALSE(overlaps(nudgeRect, gameTypeRect)) << "over the game's name";
  EXPECT_FALSE(overlaps(nudgeRect, stakeRect)) << "over the stakes";

  // The panel's colour where nothing lies on it: between the hours and the minutes.
  const SColour panel = PixelAt(picture, (cellRects[1].right + cellRects[2].left) / 2, cellRects[1].top);
  std::string read;
  for (const platform::SRect& cell : cellRects) read += DigitInPicture(picture, cell, panel);
  EXPECT_EQ(read, cellsBefore) << "the sticks on the X server's picture spell the cells' digits";

  // The round's jackpot, exact from the buy-in and the round's multiplier,
  // in the definition's gold; the game and the hours text.
  EXPECT_EQ(value, expectedValue);
  EXPECT_EQ(game, "Jackpot " + buyIn + ": hits within hours");
  const auto gold = [&](const SColour& p) { return p.r > panel.r + 40 && p.g > panel.g + 30 && p.r > p.b + 30; };
  EXPECT_GT(CountWhere(picture, valueRect, gold), 60) << "the jackpot's gold letters";
  const auto near = [&](const SColour& p) {
    return std::abs(p.r - panel.r) <= 2 && std::abs(p.g - panel.g) <= 2 && std::abs(p.b - panel.b) <= 2;
  };
  EXPECT_GT(CountWhere(picture, nudgeRect, near), nudgeRect.Width() * nudgeRect.Height() / 2)
      << "the countdown's dark panel";
  EXPECT_GT(panel.b, panel.r + 10) << "a dark blue";
  const auto red = [&](const SColour& p) { return p.r > panel.r + 40 && p.r > p.g + 30 && p.r > p.b + 25; };
  EXPECT_GT(CountWhere(picture, nudgeRect, red), 100) << "its red close box";
}

}  // namespace
