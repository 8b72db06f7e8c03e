#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "libvint/core/device.h"
#include "tests/tndpokerlib/table/tournament/mtt_table_frames.h"
#include "tests/tndpokerlib/table/variants/mtt_table_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/seats/seat_child_factories.h"
#include "tndpokerlib/table/tournament/mtt_table_player_container.h"
#include "tndpokerlib/table/tournament/poker_table_jp_pko_player_bounty_info_popup.h"
#include "tndpokerlib/table/tournament/tournament_table_views.h"

namespace tabletest {
namespace {

using tndpokerlib::CMttTablePlayerContainer;
using tndpokerlib::CTndPokerTableJpPkoPlayerBountyInfoPopup;

// A knockout bounty per server seat, levels 1 to 4.
constexpr const char* kBounties =
    R"({"tags": ["bounties", "update"], "payLoad": {"instance": "cg000001", "mpko": [
        {"level": 1, "min": 150, "avg": 750, "max": 1000}, {"level": 2, "min": 1000, "avg": 1500, "max": 2500},
        {"level": 3, "min": 500, "avg": 750}, {"level": 4, "min": 2000, "avg": 3000, "max": 5000},
        {"level": 1, "min": 1000, "avg": 1500, "max": 2500}, {"level": 2, "min": 4000, "avg": 6000},
        {"level": 3, "min": 500, "avg": 750}, {"level": 4, "min": 2000, "avg": 3000},
        {"level": 1, "min": 100, "avg": 200}]}})";

// The definition's badge backgrounds ("colorBackgroundLevels") and the
// popup's frame colours ("colorLevels") by level.
constexpr uint32_t kBadgeColours[] = {0xFF2E7D32u, 0xFF1565C0u, 0xFF6A1B9Au, 0xFFC62828u};
constexpr uint32_t kPopupColours[] = {0xFF8E24AAu, 0xFF1E88E5u, 0xFF43A047u, 0xFFFB8C00u};

bool IsColour(const SPixel& pixel, uint32_t argb) {
  const auto near = [](int value, uint32_t channel) { return std::abs(value - static_cast<int>(channel & 0xFF)) <= 6; };
  return near(pixel.r, argb >> 16) && near(pixel.g, argb >> 8) && near(pixel.b, argb);
}

// The box of the colour's pixels inside the area; empty when none.
libvint::SRect ColourBox(const platform::gpu::SRgbaImage& picture, uint32_t argb, libvint::SRect area) {
  libvint::SRect box{picture.width, picture.height, -1, -1};
  for (int32_t y = std::max(0, area.top); y < std::min(area.bottom, picture.height); ++y) {
    for (int32_t x = std::max(0, area.left); x < std::min(area.right, picture.width); ++x) {
      if (!IsColour(PixelAt(picture, x, y), argb)) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
  }
  return box.right < 0 ? libvint::SRect{} : box;
}

// The box of the pixels that differ between the two pictures inside the
// area; empty when none.
libvint::SRect ChangedBox(const platform::gpu::SRgbaImage& before, const platform::gpu::SRgbaImage& after,
                          libvint::SRect area) {
  libvint::SRect box{after.width, after.height, -1, -1};
  for (int32_t y = std::max(0, area.top); y < std::min(area.bottom, after.height); ++y) {
    for (int32_t x = std::max(0, area.left); x < std::min(area.right, after.width); ++x) {
      const SPixel was = PixelAt(before, x, y);
      const SPixel now = PixelAt(after, x, y);
      if (std::abs(was.r - now.r) + std::abs(was.g - now.g) + std::abs(was.b - now.b) < 12) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
  }
  return box.right < 0 ? libvint::SRect{} : box;
}

// A knockout tournament table with the tournament seats and the bounty popup
// the start-up registers, its window's frames read back: the badge a click
// opens the popup on is found in the picture by its colour, and so is the
// popup by its frame's.
class MttTableBountyPopupPictureTest : public CMttTableViewsTest {
 protected:
  void SetUp() override {
    CMttTablePlayerContainer::ResetJpPkoPathsForTests();
    CMttTableViewsTest::SetUp();
    if (HasFatalFailure()) return;
    // The badges' and the popup's pictures.
    CopyAssets("table/mtt");
    CopyAssets("table/mttjppko");
  }
  void UseViews(tndpokerlib::STndTableControlFactories& factories,
                const tndpokerlib::STndTableControlFactories& views) override {
    factories.mttPlayerContainer = views.mttPlayerContainer;
    factories.bountyInfoPopup = [this, views](tndpokerlib::ITndPokerTable& table) {
      auto popup = views.bountyInfoPopup(table);
      m_popup = std::dynamic_pointer_cast<CTndPokerTableJpPkoPlayerBountyInfoPopup>(popup);
      return popup;
    };
  }
  void TearDown() override {
    libvint::CDevice::GetInstance()->SetOrientationForTests(libvint::kOrientationLandscape);
    CMttTableViewsTest::TearDown();
  }
  // A frame drawn after everything so far, read back: the window draws when
  // its clock moves, so the clock moves on by a millisecond now and then.
  platform::gpu::SRgbaImage Picture() {
    SettleMtt(*m_table);
    const int64_t frames = m_frames->Count();
    AdvanceMs(50);
    EXPECT_TRUE(PassUntilDrawn([&] { return m_frames->Count() >= frames + 2; }));
    m_frames->Want();
    EXPECT_TRUE(PassUntilDrawn([&] { return m_frames->Taken(); }));
    return m_frames->Picture();
  }
  // The seats' and badges' fading in ends.
  void Quiet() {
    for (int step = 0; step < 10; ++step) {
      AdvanceMs(200);
      Picture();
    }
  }
  std::map<int32_t, std::shared_ptr<CMttTablePlayerContainer>> Seats() {
    std::map<int32_t, std::shared_ptr<CMttTablePlayerContainer>> seats;
    for (int32_t i = 0; i < 9; ++i) {
      std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> view;
      if (!m_table->GetPlayerContainer(i, view)) continue;
      auto seat = std::dynamic_pointer_cast<CMttTablePlayerContainer>(view);
      if (seat && seat->GetPlayerIndex() >= 0 && seat->GetJpPkoBadge() != nullptr) seats[i] = seat;
    }
    return seats;
  }
  // The badge's stage box in window pixels, widened a little.
  libvint::SRect Around(const platform::gpu::SRgbaImage& picture, libvint::CDisplayObject& badge) {
    libvint::SRect bounds{};
    libvint::SSize size{};
    {
      const std::lock_guard lock(m_table->GetModuleMutex());
      badge.GetBounds(nullptr, bounds);
      size = badge.GetStage()->GetFittedSize();
    }
    const auto x = [&](int32_t at) { return at * picture.width / std::max(1, size.width); };
    const auto y = [&](int32_t at) { return at * picture.height / std::max(1, size.height); };
    return {x(bounds.left) - 12, y(bounds.top) - 12, x(bounds.right) + 12, y(bounds.bottom) + 12};
  }
  void Click(const std::shared_ptr<libvint::CDisplayObject>& object, uint32_t id) {
    m_window->PostMessage(std::static_pointer_cast<libvint::IDisplayObject>(object), id, CTndVariant());
    SettleMtt(*m_table);
  }

  // Each seat's badge opens the popup: the popup's frame meets the badge's
  // edge on the seat's side (left for a normal seat, right for a mirrored
  // one; the desktop layouts seat every avatar on the left) and in its half
  // (the top in the upper half, the bottom in the lower), in read-back
  // pixels of the window, where the badge's game stage and the popup's
  // UI-layout stage are drawn at different scales; an outside press closes
  // it and the badge is drawn again.
  void ExpectThePopupMeetsEachBadge(const std::string& picturePrefix) {
    Tournament(R"("tournamentTags": ["jppko"])");
    m_table = OpenMttTable([](tndpokerlib::ITndPokerTable::CPokerTableParameters& p) { p.mysteryProgressive = true; });
    ASSERT_TRUE(m_table);
    DriveClock();
    Deliver(*m_table, {{tndpokerlib::testing::kHandJid, kNinePlayersSeated}});
    // The seats without badges, once they have faded in: what the badges
    // add is found against it.
    Quiet();
    const platform::gpu::SRgbaImage bare = Picture();
    FromTable(*m_table, kBounties);
    Quiet();
    const auto seats = Seats();
    ASSERT_EQ(seats.size(), 9u);
    {
      const std::lock_guard lock(m_table->GetModuleMutex());
      auto* unopened = m_table->GetUILayoutStage()->FindObjectByName("playerJpPkoBountyInfoPopup");
      ASSERT_NE(unopened, nullptr);
      EXPECT_FALSE(unopened->IsVisible()) << "not at its definition's place before a badge is clicked";
    }
    const platform::gpu::SRgbaImage unclicked = Picture();
    EXPECT_EQ(ColourBox(unclicked, 0xFF181424u, {0, 0, unclicked.width / 4, unclicked.height / 4}).right, 0)
        << "no popup's dark box at the top left";
    bool halves[2] = {false, false};
    size_t opened = 0;
    int measured = 0;
    for (const auto& [index, seat] : seats) {
      SCOPED_TRACE("seat " + std::to_string(index));
      const int32_t level = seat->GetJpPkoLevel();
      ASSERT_GE(level, 1);
      ASSERT_LE(level, 4);
      const std::shared_ptr<libvint::CDisplayObject> badge = seat->GetJpPkoBountyContainer();
      ASSERT_TRUE(badge);
      const platform::gpu::SRgbaImage before = Picture();
      if (index == seats.begin()->first) KeepTablePicture(before, picturePrefix + "_badges.png");
      const libvint::SRect area = Around(before, *badge);
      const libvint::SRect drawn = ChangedBox(bare, before, area);
      ASSERT_GT(drawn.right - drawn.left, 10) << "the badge is drawn";
      // A badge under the window's top bar is drawn through it: its edges
      // are not the picture's to read.
      if (ColourBox(before, kBadgeColours[level - 1], drawn).right == 0) continue;
      ++measured;

      Click(badge, 514);
      ASSERT_TRUE(
          PassUntil([&] { return m_table->Count(tndpokerlib::VRM_TNDPOKERLIB_JP_PKO_BOUNTY_INFO_OPENED) > opened; }));
      ++opened;
      ASSERT_TRUE(m_popup && m_popup->IsShown());
      const platform::gpu::SRgbaImage open = Picture();
      if (index == seats.begin()->first || index == seats.rbegin()->first) {
        KeepTablePicture(open, picturePrefix + "_seat" + std::to_string(index) + ".png");
      }
      const libvint::SRect popup = ColourBox(open, kPopupColours[level - 1], {0, 0, open.width, open.height});
      ASSERT_GT(popup.right - popup.left, 20) << "the popup's frame is drawn in the level's colour";
      const bool normal = seat->IsOnNormalSide();
      const bool lower = (drawn.top + drawn.bottom) / 2 > open.height / 2;
      halves[lower ? 1 : 0] = true;
      if (normal) {
        EXPECT_NEAR(popup.left, drawn.left, 2) << "left edges";
      } else {
        EXPECT_NEAR(popup.right, drawn.right, 2) << "right edges";
      }
      if (lower) {
        EXPECT_NEAR(popup.bottom, drawn.bottom, 2) << "bottom edges";
      } else {
        EXPECT_NEAR(popup.top, drawn.top, 2) << "top edges";
      }

      auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_table->GetCurrentStage()->GetStageObject());
      ASSERT_NE(stage, nullptr);
      Click(std::static_pointer_cast<libvint::CDisplayObject>(stage->shared_from_this()), 513);
      ASSERT_TRUE(
          PassUntil([&] { return m_table->Count(tndpokerlib::VRM_TNDPOKERLIB_JP_PKO_BOUNTY_INFO_CLOSED) >= opened; }));
      EXPECT_FALSE(m_popup->IsShown());
      const platform::gpu::SRgbaImage closed = Picture();
      EXPECT_EQ(ColourBox(closed, kPopupColours[level - 1], {0, 0, closed.width, closed.height}).right, 0)
          << "the popup is gone";
      EXPECT_EQ(ChangedBox(before, closed, area).right, 0) << "the badge is back as it was";
    }
    EXPECT_GE(measured, 6) << "most badges are in the clear";
    EXPECT_TRUE(halves[0] && halves[1]) << "seats in both halves";
  }

  std::shared_ptr<CTndPokerTableJpPkoPlayerBountyInfoPopup> m_popup;
};

TEST_F(MttTableBountyPopupPictureTest, InLandscapeThePopupMeetsEachSeatsBadge) {
  ExpectThePopupMeetsEachBadge("mtt_table_bounty_popup_landscape");
}

// In portrait the popup's margins are in "vh": divided by the viewport's
// height, which the layout multiplies them by again.
TEST_F(MttTableBountyPopupPictureTest, InPortraitThePopupMeetsEachSeatsBadge) {
  libvint::CDevice::GetInstance()->SetOrientationForTests(libvint::kOrientationPortrait);
  ExpectThePopupMeetsEachBadge("mtt_table_bounty_popup_portrait");
}

}  // namespace
}  // namespace tabletest

namespace tabletest {
namespace {

// The white stripe of the English level label (tools/tableart: under the
// gold pips of "level_label_<n>_en.png"), in the level picture's box.
int StripePixels(const platform::gpu::SRgbaImage& picture, const libvint::SRect& box) {
  return CountPixelsIn(picture, box,
                       [](const SPixel& pixel) { return pixel.r > 220 && pixel.g > 220 && pixel.b > 220; });
}

// The open popup takes a language loaded while it is shown (4108):
// its level label goes from the English picture to the plain one of a
// language that has none of its own, drawn in the table window.
TEST_F(MttTableBountyPopupPictureTest, ALanguageArrivingWhileOpenRefreshesTheLevelLabel) {
  Tournament(R"("tournamentTags": ["jppko"])");
  m_table = OpenMttTable([](tndpokerlib::ITndPokerTable::CPokerTableParameters& p) { p.mysteryProgressive = true; });
  ASSERT_TRUE(m_table);
  DriveClock();
  Deliver(*m_table, {{tndpokerlib::testing::kHandJid, kNinePlayersSeated}});
  FromTable(*m_table, kBounties);
  Quiet();
  const auto seats = Seats();
  ASSERT_FALSE(seats.empty());
  Click(seats.begin()->second->GetJpPkoBountyContainer(), 514);
  ASSERT_TRUE(PassUntil([&] { return m_popup && m_popup->IsShown(); }));
  const auto levelBox = [&](const platform::gpu::SRgbaImage& picture) {
    const std::lock_guard lock(m_table->GetModuleMutex());
    auto* level = dynamic_cast<libvint::CDisplayObject*>(
        m_table->GetUILayoutStage()->FindObjectByName("playerJpPkoBountyInfoPopupImageLevel"));
    libvint::SRect bounds{};
    if (level == nullptr) return bounds;
    level->GetBounds(nullptr, bounds);
    const libvint::SSize size = level->GetStage()->GetFittedSize();
    const auto x = [&](int32_t at) { return at * picture.width / std::max(1, size.width); };
    const auto y = [&](int32_t at) { return at * picture.height / std::max(1, size.height); };
    return libvint::SRect{x(bounds.left), y(bounds.top), x(bounds.right), y(bounds.bottom)};
  };
  const platform::gpu::SRgbaImage english = Picture();
  KeepTablePicture(english, "mtt_table_bounty_popup_language_en.png");
  const libvint::SRect box = levelBox(english);
  ASSERT_GT(box.right - box.left, 10);
  EXPECT_GT(StripePixels(english, box), 20) << "the English label's stripe";
  EXPECT_TRUE(HasColourIn(english, box.left, box.top, box.right, box.bottom, 255, 196, 0, 12)) << "its gold pips";

  // The texts' loader announces the language to the windows itself (4108).
  ASSERT_TRUE(m_texts.LoadFile(AssetFile("lobby/language/en_US.txt").c_str(), "de_DE", false));
  SettleMtt(*m_table);
  const platform::gpu::SRgbaImage other = Picture();
  KeepTablePicture(other, "mtt_table_bounty_popup_language_de.png");
  EXPECT_TRUE(m_popup->IsShown()) << "still open";
  EXPECT_EQ(StripePixels(other, box), 0) << "the plain label: no \"_de\" picture";
  EXPECT_TRUE(HasColourIn(other, box.left, box.top, box.right, box.bottom, 255, 196, 0, 12)) << "its gold pips";
}

}  // namespace
}  // namespace tabletest
