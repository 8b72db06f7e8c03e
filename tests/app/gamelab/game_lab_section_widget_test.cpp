#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gamelab/game_lab_section_widget_ctrl.h"
#include "libvint/animation/packed_frame_animation.h"
#include "libvint/display/image.h"
#include "tests/app/gamelab/game_lab_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace gamelabtest {
namespace {

using libvint::CDisplayObject;

constexpr uint32_t kLocked = 0x40FFFFFF;
constexpr uint32_t kUnlocked = 0xFF3CC85A;
constexpr uint32_t kMouseEnter = 2304;
constexpr uint32_t kMouseLeave = 675;
constexpr uint32_t kLeftButtonDown = 513;

class GameLabSectionWidgetTest : public CGameLabScreenTest {
 protected:
  std::vector<CGameLabSectionWidgetCtrl*> Tiles(const std::string& sectionsJson) {
    if (!sectionsJson.empty()) m_host->Configuration().SetKey("sections", ParseJson(sectionsJson));
    m_stage->Lock();
    std::vector<CGameLabSectionWidgetCtrl*> tiles = m_host->MakeTiles("gameLabView");
    m_stage->Unlock();
    return tiles;
  }
  CDisplayObject* TilePart(int32_t tile, const char* path) {
    return At(Named(("gameLabViewSectionWidget" + std::to_string(tile)).c_str())->shared_from_this(), path);
  }
  // The row of indicators: "." hidden, "o" open colour, "x" locked colour.
  std::string Indicators(int32_t tile) {
    CDisplayObject* row = TilePart(tile, "4");
    std::string marks;
    for (int32_t i = 0; i < row->GetNumChildren(); ++i) {
      auto* item = dynamic_cast<CDisplayObject*>(row->GetChildAt(i).get());
      marks += !item->IsVisible() ? '.' : item->GetColor() == kUnlocked ? 'o' : item->GetColor() == kLocked ? 'x' : '?';
    }
    return marks;
  }
};

TEST_F(GameLabSectionWidgetTest, IndicatorsOpenFromTheEndOfTheRowLevelByLevel) {
  struct SCase {
    const char* what;
    const char* section;
    int32_t loyalty;
    const char* indicators;
  };
  const char* fivePages = R"({"type": 4, "levelToUnlock": 2, "pages": [{}, {}, {}, {}, {}]})";
  const char* threeSubSections = R"({"type": 1, "levelToUnlock": 1, "subSections": [
      {"pages": [{}, {}, {}, {}]}, {"pages": [{}]}, {"pages": [{}]}]})";
  const SCase cases[] = {
      {"level 3, opened at 2", fivePages, 3, "xxxoo......."},
      {"below its level", fivePages, 1, "xxxxx......."},
      {"at its level", fivePages, 2, "xxxxo......."},
      {"three sub-sections at level 1", threeSubSections, 1, "xxxxxxxxxooo"},
      {"three sub-sections at level 2", threeSubSections, 2, "xxxxxxoooooo"},
      {"three sub-sections at level 9", threeSubSections, 9, "oooooooooooo"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new view finds its tiles hidden, as the screen defines them.
    for (int32_t n = 0; n < 3; ++n) Named(("gameLabViewSectionWidget" + std::to_string(n)).c_str())->SetVisible(false);
    m_host = std::make_unique<CGameLabTestHost>(m_definitions, m_stage.get(), Services());
    m_lab.SetLoyaltyLevel(c.loyalty);
    Tiles(std::string("[") + c.section + "]");
    EXPECT_EQ(Indicators(0), c.indicators);
  }
}

TEST_F(GameLabSectionWidgetTest, ALockedSectionShowsItsCoverItsLevelAndTakesNoTouch) {
  m_lab.SetLoyaltyLevel(3);
  const std::vector<CGameLabSectionWidgetCtrl*> tiles = Tiles("");
  ASSERT_EQ(tiles.size(), 3u);
  struct SCase {
    int32_t tile;
    bool locked;
    const char* icon;
    const char* name;
  };
  const SCase cases[] = {
      {0, false, "gamelab/iconAchievements", "Achievements"},
      {1, false, "gamelab/iconAchievements", "School"},
      {2, true, "gamelab/iconLocked", "Hall of fame"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.tile);
    EXPECT_EQ(TilePart(c.tile, "5")->IsVisible(), c.locked) << "cover";
    EXPECT_EQ(TilePart(c.tile, "6")->IsVisible(), c.locked) << "unlock note";
    EXPECT_EQ(dynamic_cast<libvint::CImage*>(TilePart(c.tile, "1"))->GetTextureName(), c.icon);
    EXPECT_EQ(Text(TilePart(c.tile, "3")), c.name);
    EXPECT_EQ(tiles[static_cast<size_t>(c.tile)]->GetRootObjectPtr()->IsTouchable(), !c.locked);
  }
  EXPECT_EQ(Text(TilePart(2, "6/1")), "Lvl 5");
  EXPECT_EQ(Indicators(2), "xxxxxxx.....") << "the seven hall-of-fame pages";
  EXPECT_EQ(Indicators(1), "xxxxxxoo....") << "two sub-sections of four pages, opened at level 3";
  EXPECT_FALSE(tiles[0]->Show(true)) << "a shown tile is not shown again";

  m_lab.SetLoyaltyLevel(5);
  m_host->Forward(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_GAME_LAB_DATA_UPDATED, CTndVariant(5));
  EXPECT_FALSE(TilePart(2, "5")->IsVisible()) << "108732 opens it";
  EXPECT_EQ(dynamic_cast<libvint::CImage*>(TilePart(2, "1"))->GetTextureName(), "gamelab/iconAchievements");
  EXPECT_EQ(Indicators(2), "xxxxxxo.....");

  const platform::gpu::SRgbaImage frame = Drawn();
  Keep(frame, "gamelab_tiles.png");
  libvint::SRect first;
  tiles[0]->GetRootObjectPtr()->GetBounds(nullptr, first);
  const SPixel face = PixelAt(frame, first.left + 10, first.top + 10);
  EXPECT_EQ(face, (SPixel{30, 70, 130, 255})) << "an open tile's face";
  libvint::SRect dot;
  TilePart(0, "4/6")->GetBounds(nullptr, dot);
  EXPECT_EQ(PixelAt(frame, (dot.left + dot.right) / 2, (dot.top + dot.bottom) / 2), (SPixel{60, 200, 90, 255}))
      << "the last indicator in the open colour";
}

TEST_F(GameLabSectionWidgetTest, HoverPlaysThePackedAnimationOnlyOnAnOpenSection) {
  m_lab.SetLoyaltyLevel(3);
  const std::vector<CGameLabSectionWidgetCtrl*> tiles = Tiles("");
  auto* animation = dynamic_cast<libvint::CPackedFrameAnimation*>(TilePart(0, "2"));
  ASSERT_NE(animation, nullptr);
  ASSERT_TRUE(animation->IsLoaded()) << "the icon animation's packed frames";
  EXPECT_EQ(animation->GetFrameCount(), 6);
  CDisplayObject* root = tiles[0]->GetRootObjectPtr();
  EXPECT_EQ(tiles[0]->OnMessage(root, kMouseEnter, CTndVariant()), 0);
  EXPECT_TRUE(animation->IsPlaying());
  EXPECT_TRUE(animation->IsVisible());
  EXPECT_FALSE(TilePart(0, "1")->IsVisible());
  EXPECT_EQ(animation->GetCurrentFrame(), 0);
  animation->SetCurrentFrame(3);
  EXPECT_EQ(tiles[0]->OnMessage(root, kMouseLeave, CTndVariant()), 0);
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_EQ(animation->GetCurrentFrame(), 0);
  EXPECT_FALSE(animation->IsVisible());
  EXPECT_TRUE(TilePart(0, "1")->IsVisible()) << "the static icon is back";
  tiles[0]->OnMessage(root, kMouseEnter, CTndVariant());
  EXPECT_EQ(tiles[0]->OnMessage(root, kLeftButtonDown, CTndVariant()), 0);
  EXPECT_FALSE(animation->IsPlaying()) << "a press stops it too";

  auto* locked = dynamic_cast<libvint::CPackedFrameAnimation*>(TilePart(2, "2"));
  EXPECT_EQ(tiles[2]->OnMessage(tiles[2]->GetRootObjectPtr(), kMouseEnter, CTndVariant()), 0);
  EXPECT_FALSE(locked->IsPlaying()) << "a locked section plays nothing";
  EXPECT_EQ(tiles[0]->OnMessage(TilePart(0, "3"), kMouseEnter, CTndVariant()), -1) << "only the root's messages";
}

}  // namespace
}  // namespace gamelabtest
