#include "tndpokerlib/controls/poker_table_chip_stack_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libvint/animation/juggler.h"
#include "libvint/display/image.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"

namespace {

using controlstest::Def;
using tndpokerlib::CTndPokerTableChipStackRenderer;

class CChipStackRendererTest : public controlstest::CControlsTest {
 protected:
  std::shared_ptr<CTndPokerTableChipStackRenderer> Renderer(const std::string& keys = "") {
    auto renderer =
        Place<CTndPokerTableChipStackRenderer>("{type: \"chipstackrenderer\", " + keys + "}", 300, 300, 40, 20);
    if (!renderer) return nullptr;
    renderer->SetRandomSeed(7);
    renderer->SetJuggler(&m_juggler);
    return renderer;
  }
  // The denominations of the shown chips, bottom up, read back from their pictures.
  static std::vector<uint64_t> Tower(const CTndPokerTableChipStackRenderer& renderer) {
    std::vector<uint64_t> tower;
    for (const auto& chip : renderer.GetChipImages()) {
      if (!chip->IsVisible()) continue;
      for (const tndpokerlib::STndChip& row : *renderer.GetChipTable()) {
        if (row.texture && row.texture == chip->GetTexture()) tower.push_back(row.denomination);
      }
    }
    return tower;
  }
  // The test window runs no frames and has no juggler: the tweens run on this one.
  libvint::IJuggler& Juggler() { return m_juggler; }

  libvint::CJuggler m_juggler;
};

TEST_F(CChipStackRendererTest, BuildsTheTallestTowerOfTheLargestChips) {
  const std::vector<uint64_t> cut = {2500000, 2500000, 2500000, 1000000, 1000000, 100000, 100000, 100000, 100000, 50000,
                                     10000,   10000,   10000,   10000,   2500,    2500,   2500,   1000,   1000};
  struct SCase {
    const char* keys;
    int64_t amount;
    std::vector<uint64_t> tower;
  };
  const SCase cases[] = {
      {"", 37, {25, 10, 1, 1}},
      {"", 150000000, {100000000, 25000000, 25000000}},
      {"", 2600, {2500, 100}},
      {"", 9999999, cut},
      {"chipsTowerHeightLimit: 0", 9999999, cut},
      {"chipsTowerHeightLimit: 25", 9999999, cut},
      {"chipsTowerHeightLimit: 2", 37, {25, 10}},
  };
  for (const SCase& c : cases) {
    const auto renderer = Renderer(c.keys);
    ASSERT_EQ(renderer->GetChipTable()->size(), 17u);
    EXPECT_NE(renderer->GetChipTable()->back().texture, nullptr) << "chip/chip_1 of the asset set";
    EXPECT_FALSE(renderer->IsVisible()) << "starts hidden";
    renderer->SetValue(c.amount, true);
    EXPECT_TRUE(renderer->IsVisible());
    EXPECT_EQ(Tower(*renderer), c.tower) << c.amount << " " << c.keys;
  }
  const auto renderer = Renderer();
  renderer->SetValue(37, true);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(renderer->GetChipImages()[i]->GetY(), -7 * i);
  EXPECT_EQ(renderer->GetChipImages()[0]->GetX(), 0);
  renderer->SetValue(99, true);
  ASSERT_EQ(renderer->GetChipImages().size(), 9u);
  renderer->SetValue(3, true);
  EXPECT_EQ(Tower(*renderer), (std::vector<uint64_t>{1, 1, 1}));
  EXPECT_EQ(renderer->GetChipImages().size(), 9u) << "images stay for reuse";
  for (int64_t amount : {int64_t{0}, int64_t{-500}}) {
    renderer->SetValue(amount, true);
    EXPECT_FALSE(renderer->IsVisible()) << amount << ": no tower";
  }
}

TEST_F(CChipStackRendererTest, ChipsDropIntoPlaceOnTheJuggler) {
  const auto renderer = Renderer();
  renderer->SetValue(37, false);
  const auto& chips = renderer->GetChipImages();
  ASSERT_EQ(chips.size(), 4u);
  EXPECT_EQ(chips[3]->GetY(), -3) << "chip i starts at -i";
  Juggler().AdvanceTime(200);
  EXPECT_LT(chips[3]->GetY(), -3);
  Juggler().AdvanceTime(300);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(chips[i]->GetY(), -7 * i) << "in place after 400 + 15i ms";

  const auto frame = Frame();
  Keep(frame, "chip_tower.png");
  EXPECT_FALSE(IsBlack(PixelAt(frame, 315, 305))) << "the bottom chip";
}

TEST_F(CChipStackRendererTest, MoveToAPotPostsTheAddedValueWhenItEnds) {
  CTndVariant config =
      Def("{chip_stack_move_animation: [{time: 0, x: 0}, {time: 100, x: 50}], "
          "chip_stack_from_pot_animation: [{time: 0, y: 0}]}");
  tndpokerlib::TndReadChipStackAnimationsConfig(config);
  // The kept records are copies: the table's definition may change later.
  config.GetOrAdd("chip_stack_move_animation")->GetVectorPtr()->clear();
  tndpokerlib::TndReadChipStackAnimationsConfig(Def("{chip_stack_move_animation: 5}"));
  EXPECT_EQ(tndpokerlib::TndGetChipStackMoveAnimation().Count(), 2u) << "a record that is no list is not kept";
  EXPECT_EQ(tndpokerlib::TndGetChipStackFromPotAnimation().Count(), 1u);

  const auto renderer = Renderer();
  renderer->SetValue(2600, true);
  renderer->MoveToPot(120, -40, 2);
  EXPECT_TRUE(renderer->IsPlaying());
  CTndVariant target;
  ASSERT_TRUE(renderer->GetProperty("target_x", target));
  EXPECT_EQ(target.ToInt32(), 120);
  EXPECT_EQ(renderer->GetPropertyId("from_y"), CTndPokerTableChipStackRenderer::kPropertyFromY);
  renderer->AdvanceTime(150);
  EXPECT_FALSE(renderer->IsPlaying());
  EXPECT_FALSE(renderer->IsVisible());
  const auto messages = Window(0).WaitFor(m_baseline + 2);
  ASSERT_EQ(messages.size(), m_baseline + 2);
  EXPECT_EQ(messages[m_baseline].id, libvint::VRM_LIBVINT_ANIMATION_COMPLETE);
  const auto& added = messages[m_baseline + 1];
  EXPECT_EQ(added.id, tndpokerlib::VRM_TNDPOKERLIB_TABLE_POT_CHIPS_ADDED);
  CTndVariant* pot = nullptr;
  CTndVariant* value = nullptr;
  ASSERT_TRUE(added.data.TryGet("potIndex", &pot));
  ASSERT_TRUE(added.data.TryGet("addedValue", &value));
  EXPECT_EQ(pot->ToInt32(), 2);
  EXPECT_EQ(value->GetType(), CTndVariant::TYPE_INT64);
  EXPECT_EQ(value->ToInt64(), 2600);
}

TEST_F(CChipStackRendererTest, ChipsFromAPotScatterAroundThePointWithTheSeededGenerator) {
  tndpokerlib::TndReadChipStackAnimationsConfig(
      Def("{chip_stack_move_animation: [{time: 0, x: 0}, {time: 50, x: 9}]}"));
  const auto scatterOnce = [&] {
    const auto renderer = Renderer();
    renderer->SetValue(37, true);
    renderer->MoveFromPot(10, 10, {200, 100});
    renderer->AdvanceTime(60);
    Juggler().AdvanceTime(2000);
    std::vector<libvint::SPoint> places;
    for (const auto& chip : renderer->GetChipImages()) places.push_back(chip->GetPosition());
    renderer->SetValue(37, true);
    EXPECT_TRUE(renderer->IsVisible()) << "after a scatter the same amount builds again";
    return places;
  };
  const std::vector<libvint::SPoint> first = scatterOnce();
  ASSERT_EQ(first.size(), 4u);
  for (const libvint::SPoint& place : first) {
    EXPECT_GE(place.x, 200 - 38);
    EXPECT_LT(place.x, 200 + 38);
    EXPECT_GE(place.y, 100 - 32);
    EXPECT_LT(place.y, 100 + 32);
  }
  EXPECT_EQ(scatterOnce(), first) << "one seed, one scatter";
}

}  // namespace
