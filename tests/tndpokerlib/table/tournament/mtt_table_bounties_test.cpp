#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "tests/tndpokerlib/table/tournament/mtt_table_frames.h"
#include "tests/tndpokerlib/table/variants/mtt_table_fixture.h"
#include "tndpokerlib/table/seats/seat_child_factories.h"
#include "tndpokerlib/table/tournament/mtt_table_player_container.h"
#include "tndpokerlib/table/tournament/player_bounty_badge.h"
#include "tndpokerlib/table/tournament/player_jp_pko_bounty_badge.h"
#include "tndpokerlib/table/tournament/tournament_table_views.h"

namespace tabletest {
namespace {

using tndpokerlib::CMttTablePlayerContainer;

// The hand's opening "init" of the cash script: alice, bob and the hero at
// server seats 0, 1 and 2 of six.
constexpr const char* kHandInit =
    R"({"tags":["init"],"payLoad":{"instance":"cg000001","hid":9001,"tid":4711,"p":["cg000001",2,0],)"
    R"("c":["alice|bob|hero|||",[1,1,1,0,0,0],[10000,10000,10000,0,0,0],[0,0,0,0,0,0],[],"","","",0,1,0,0,0,0,)"
    R"([501,502,503,0,0,0],100,[0,0,0,0,0,0]]}})";

// A tournament table of the asset set's definition with the tournament
// views as the start-up registers them: its seats are tournament seats,
// their plain badges the seat child factory's.
class MttBountiesTableTest : public CMttTableViewsTest {
 protected:
  void SetUp() override {
    CMttTablePlayerContainer::ResetJpPkoPathsForTests();
    CMttTableViewsTest::SetUp();
  }
  void UseViews(tndpokerlib::STndTableControlFactories& factories,
                const tndpokerlib::STndTableControlFactories& views) override {
    factories.mttPlayerContainer = views.mttPlayerContainer;
  }
  // The table's tournament seats by server seat.
  std::map<int32_t, std::shared_ptr<CMttTablePlayerContainer>> Seats(CTestMttTable& table) {
    std::map<int32_t, std::shared_ptr<CMttTablePlayerContainer>> seats;
    for (int32_t i = 0; i < 9; ++i) {
      std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> view;
      if (!table.GetPlayerContainer(i, view)) continue;
      auto seat = std::dynamic_pointer_cast<CMttTablePlayerContainer>(view);
      if (seat && seat->GetPlayerIndex() >= 0) seats[seat->GetPlayerIndex()] = seat;
    }
    return seats;
  }
  static libvint::CDisplayObject* Child(const std::shared_ptr<libvint::CDisplayObject>& container, int32_t index) {
    return container ? dynamic_cast<libvint::CDisplayObject*>(container->GetChildAt(index).get()) : nullptr;
  }
};

// A real "bounties" text with "d": the taken seats show their plain badges,
// the ticket kind with its extra icon, the amount after the icons; the
// empty seats stay without one.
TEST_F(MttBountiesTableTest, PlainBadgesFromARealBountiesText) {
  Tournament("");
  const auto table = OpenMttTable();
  ASSERT_TRUE(table);
  Deliver(*table, {{tndpokerlib::testing::kHandJid, kHandInit}});
  FromTable(*table, R"({"tags":["bounties","update"],"payLoad":{"instance":"cg000001","d":[["$5.00","500","real"],)"
                    R"(["$3.00","300","ticket"],["$12.50","1250","real"],["","",""],["","",""],["","",""]]}})");
  EXPECT_EQ(table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_BOUNTIES_UPDATED), 1u);
  auto seats = Seats(*table);
  ASSERT_GE(seats.size(), 3u);
  const struct {
    int32_t seat;
    bool shown;
    bool ticket;
  } cases[] = {{0, true, false}, {1, true, true}, {2, true, false}, {3, false, false}};
  for (const auto& [index, seat] : seats) EXPECT_LT(index, 6) << "six server seats";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seat);
    if (!seats.count(c.seat)) {
      EXPECT_FALSE(c.shown) << "a shown seat has its view";
      continue;
    }
    const std::shared_ptr<libvint::CDisplayObject>& container = seats[c.seat]->GetParts()->bountyContainer;
    ASSERT_TRUE(container);
    EXPECT_EQ(container->IsVisible(), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(Child(container, 2)->IsVisible(), c.ticket) << "the ticket icon";
    EXPECT_EQ(Child(container, 3)->GetX(), c.ticket ? 48 : 24);
    // The icons and the background's padding at least (the text's own
    // width, measured with the client's font, is MttSeatTest's).
    EXPECT_GE(container->GetWidth(), (c.ticket ? 48 : 24) + 8);
  }
}

// A real "bounties" text with "mpko" at a JP PKO table: every taken seat's
// JP PKO badge takes its level's colour; an empty record makes no badge.
TEST_F(MttBountiesTableTest, JpPkoBadgesFromARealBountiesText) {
  Tournament("");
  const auto table =
      OpenMttTable([](ITndPokerTable::CPokerTableParameters& parameters) { parameters.mysteryProgressive = true; });
  ASSERT_TRUE(table);
  Deliver(*table, {{tndpokerlib::testing::kHandJid, kHandInit}});
  FromTable(*table, R"({"tags":["bounties","update"],"payLoad":{"instance":"cg000001","mpko":[)"
                    R"({"level":2,"min":100,"avg":200,"max":400},{"level":3,"min":100,"avg":300,"max":900},)"
                    R"({"level":1,"min":50,"avg":60,"max":70},{},{},{}]}})");
  EXPECT_EQ(table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_JPPKO_BOUNTIES_UPDATED), 1u);
  auto seats = Seats(*table);
  // The definition's "colorBackgroundLevels" of levels 1, 2 and 3.
  const std::map<int32_t, uint32_t> background = {{0, 0xFF1565C0u}, {1, 0xFF6A1B9Au}, {2, 0xFF2E7D32u}};
  for (const auto& [seat, colour] : background) {
    SCOPED_TRACE(seat);
    ASSERT_NE(seats[seat]->GetJpPkoBadge(), nullptr);
    const std::shared_ptr<libvint::CDisplayObject> container = seats[seat]->GetJpPkoBountyContainer();
    ASSERT_TRUE(container);
    EXPECT_TRUE(container->IsVisible());
    EXPECT_EQ(Child(container, 0)->GetColor(), colour);
  }
  if (seats.count(3)) {
    EXPECT_EQ(seats[3]->GetJpPkoBadge(), nullptr) << "an empty record makes no badge";
  }
  EXPECT_EQ(seats[1]->GetJpPkoLevel(), 3);
}

}  // namespace
}  // namespace tabletest
