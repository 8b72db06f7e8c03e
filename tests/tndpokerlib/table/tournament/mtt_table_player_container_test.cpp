#include "tndpokerlib/table/tournament/mtt_table_player_container.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/animation/ianimation.h"
#include "libvint/display/text_field.h"
#include "platform/window_messages.h"
#include "tests/tndpokerlib/table/tournament/mtt_views_fixture.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/table/tournament/jp_pko_bounty_record.h"
#include "tndpokerlib/table/tournament/player_bounty_badge.h"
#include "tndpokerlib/table/tournament/player_jp_pko_bounty_badge.h"

namespace {

using mtttest::CMttViewsTest;
using tndpokerlib::CMttTablePlayerContainer;
using tndpokerlib::CPlayerJPPKOBountyBadge;
using tndpokerlib::CSpineAnimation;
using tndpokerlib::testing::ParseJson;

class MttSeatTest : public CMttViewsTest {
 protected:
  uint32_t BackgroundLevelColor(size_t index) {
    const CTndVariant& list =
        Member(Member(Member(m_definitions, "defMttJpPkoBountyBadgeConfig"), "colorBackgroundLevels"), "default");
    return tndpokerlib::TndJpPkoColorOf(*list.GetVector()[index]);
  }
  uint32_t ElementLevelColor(size_t index) {
    const CTndVariant& list =
        Member(Member(Member(m_definitions, "defMttJpPkoBountyBadgeConfig"), "colorElementsLevels"), "default");
    return tndpokerlib::TndJpPkoColorOf(*list.GetVector()[index]);
  }
  static libvint::CDisplayObject* Child(const std::shared_ptr<libvint::CDisplayObject>& container, int32_t index) {
    return container ? dynamic_cast<libvint::CDisplayObject*>(container->GetChildAt(index).get()) : nullptr;
  }
  // The length of the animation an object plays; -1 when it plays none.
  static int64_t Playing(CSpineAnimation* animation) {
    if (animation == nullptr || !animation->IsPlaying() || !animation->IsVisible()) return -1;
    return animation->GetDuration();
  }
  // The animation runs out and its end reaches the seat as the window hands it over.
  void RunOut(CMttTablePlayerContainer& seat, CSpineAnimation* animation) {
    for (int i = 0; i < 100 && animation->IsPlaying(); ++i) m_stage->AdvanceTime(10);
    seat.OnMessage(animation, libvint::VRM_LIBVINT_ANIMATION_COMPLETE, CTndVariant());
  }
  static CTndVariant Winners(const std::string& json) { return ParseJson(json); }
  static int32_t Field(const CTndVariant& record, const char* key) {
    CTndVariant* value = nullptr;
    return record.TryGet(key, &value) && value != nullptr ? value->ToInt32() : -1;
  }
  libvint::SRect OnStage(libvint::CDisplayObject& object) {
    libvint::SRect rect{};
    object.GetBounds(m_stage.get(), rect);
    return rect;
  }
};

// The badge takes the background colour of its level and the icon and text
// image the element colour; levels below 1, beyond the list, or of a kind
// that holds no number leave the colours as they were.
TEST_F(MttSeatTest, JpPkoBadgeColoursByLevel) {
  MakeSeats();
  SeatEveryone();
  const struct {
    const char* record;
    int index;
  } cases[] = {
      {R"({"level": 1, "min": 100, "avg": 200, "max": 300})", 0},
      {R"({"level": 2})", 1},
      {R"({"level": "3"})", 2},
      {R"({"level": 8.9})", 7},
      {R"({"level": true})", 0},
      {R"({"level": 0})", -1},
      {R"({"level": 9})", -1},
      {R"({"level": [2]})", -1},
      {R"({"min": 100})", -1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].record);
    CMttTablePlayerContainer& seat = *m_seats[i];
    const std::shared_ptr<libvint::CDisplayObject> container = seat.GetJpPkoBountyContainer();
    ASSERT_TRUE(container) << "found by its path";
    const uint32_t before = Child(container, 0)->GetColor();
    seat.SetJpPkoBountyData(ParseJson(cases[i].record));
    ASSERT_NE(seat.GetJpPkoBadge(), nullptr) << "made on the first record";
    EXPECT_TRUE(container->IsVisible());
    const bool coloured = cases[i].index >= 0;
    const size_t index = coloured ? static_cast<size_t>(cases[i].index) : 0;
    EXPECT_EQ(Child(container, 0)->GetColor(), coloured ? BackgroundLevelColor(index) : before);
    if (coloured) {
      EXPECT_EQ(Child(container, 1)->GetColor(), ElementLevelColor(index)) << "the icon";
      EXPECT_EQ(Child(container, 2)->GetColor(), ElementLevelColor(index)) << "the text image";
    }
  }
  // An empty record hides the badge and forgets its data.
  m_seats[0]->SetJpPkoBountyData(ParseJson("{}"));
  EXPECT_FALSE(m_seats[0]->GetJpPkoBountyContainer()->IsVisible());
  EXPECT_EQ(m_seats[0]->GetJpPkoBadge()->GetData().GetType(), CTndVariant::TYPE_EMPTY);
}

// A click on the badge posts 110360 with the seat and a copy of its record;
// the popup's 110361 for this seat hides the badge (which then neither
// shows nor takes clicks) until its 110362, and the other seats' badges
// see both messages too.
TEST_F(MttSeatTest, ClickPostsTheBountyInfoAndThePopupHidesTheBadge) {
  MakeSeats();
  SeatEveryone();
  for (const auto& seat : m_seats) seat->SetJpPkoBountyData(ParseJson(R"({"level": 2, "min": 50, "avg": 75})"));
  Posted();
  CMttTablePlayerContainer& seat = *m_seats[3];
  libvint::CDisplayObject* container = seat.GetJpPkoBountyContainer().get();
  EXPECT_TRUE(container->IsTouchable());
  EXPECT_EQ(seat.OnMessage(container, platform::kMsgLeftButtonUp, CTndVariant()), 0);
  const auto posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].id, tndpokerlib::VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_BOUNTY_INFO);
  EXPECT_EQ(Field(posted[0].data, "idxPlayer"), 3);
  CTndVariant* data = nullptr;
  ASSERT_TRUE(posted[0].data.TryGet("bountyData", &data));
  EXPECT_EQ(Field(*data, "avg"), 75);

  for (const auto& other : m_seats) {
    EXPECT_EQ(other->OnMessage(m_stage.get(), tndpokerlib::VRM_TNDPOKERLIB_JP_PKO_BOUNTY_INFO_OPENED, CTndVariant(3)),
              -1)
        << "left to the other seats";
  }
  EXPECT_FALSE(container->IsVisible());
  EXPECT_TRUE(m_seats[4]->GetJpPkoBountyContainer()->IsVisible()) << "another seat's badge stays";
  EXPECT_FALSE(seat.GetJpPkoBadge()->IsAllowed());
  seat.SetJpPkoBountyData(ParseJson(R"({"level": 3})"));
  EXPECT_FALSE(container->IsVisible()) << "no update shows it while the popup is open";
  for (const auto& other : m_seats) {
    other->OnMessage(m_stage.get(), tndpokerlib::VRM_TNDPOKERLIB_JP_PKO_BOUNTY_INFO_CLOSED, CTndVariant(3));
  }
  EXPECT_TRUE(container->IsVisible());
  EXPECT_EQ(Child(seat.GetJpPkoBountyContainer(), 0)->GetColor(), BackgroundLevelColor(2));
}

// 110370: the first record of the seat's alias applies; a move to another
// level plays the old level's level-down and the new level's level-up over
// the avatar with the glow shown and the badge hidden; the badge takes the
// new level and the avatar changes only when the level-up ends after the
// level-down. An equal level changes the data silently.
TEST_F(MttSeatTest, EliminationDoneMovesTheWinnerThroughTheLevelAnimations) {
  MakeSeats();
  SeatEveryone();
  for (const auto& seat : m_seats) seat->SetJpPkoBountyData(ParseJson(R"({"level": 2, "avg": 100})"));
  CMttTablePlayerContainer& seat = *m_seats[2];
  CSpineAnimation* down = seat.GetLevelDownAnimation();
  CSpineAnimation* up = seat.GetLevelUpAnimation();
  ASSERT_TRUE(down && up);
  const CTndVariant winners = Winners(R"([{"alias": "s9", "mpko": {"level": 5}},
      {"alias": "s2", "mpko": {"level": 3, "avg": 300}, "avatar": "17"},
      {"alias": "s2", "mpko": {"level": 6}}, {"alias": "s4", "mpko": {"level": 2, "avg": 900}}])");
  for (const auto& each : m_seats) {
    EXPECT_EQ(each->OnMessage(m_stage.get(), tndpokerlib::VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_DONE, winners), -1);
  }
  EXPECT_EQ(seat.GetJpPkoLevel(), 3) << "the first record of the alias";
  EXPECT_NEAR(Playing(down), 440, 2) << "jppkoLevelDown2";
  EXPECT_NEAR(Playing(up), 660, 2) << "jppkoLevelUp3";
  EXPECT_TRUE(seat.GetParts()->eliminatedGroup->IsVisible());
  EXPECT_FALSE(seat.GetJpPkoBountyContainer()->IsVisible());
  EXPECT_EQ(Child(seat.GetJpPkoBountyContainer(), 0)->GetColor(), BackgroundLevelColor(1)) << "not yet";
  // The same level: the data changes, nothing plays.
  EXPECT_EQ(Field(m_seats[4]->GetJpPkoBountyData(), "avg"), 900);
  EXPECT_EQ(Playing(m_seats[4]->GetLevelUpAnimation()), -1);
  EXPECT_TRUE(m_seats[4]->GetJpPkoBountyContainer()->IsVisible());

  RunOut(seat, down);
  EXPECT_FALSE(down->IsVisible());
  EXPECT_FALSE(seat.GetJpPkoBountyContainer()->IsVisible()) << "until the level-up ends";
  RunOut(seat, up);
  EXPECT_FALSE(up->IsVisible());
  EXPECT_FALSE(seat.GetParts()->eliminatedGroup->IsVisible());
  EXPECT_TRUE(seat.GetJpPkoBountyContainer()->IsVisible());
  EXPECT_EQ(Child(seat.GetJpPkoBountyContainer(), 0)->GetColor(), BackgroundLevelColor(2)) << "level 3 now";
  EXPECT_EQ(seat.GetPendingAvatarId(), 17);
  EXPECT_TRUE(seat.GetAvatar()->GetAvatarId() == 17u || seat.GetAvatar()->GetPendingId() == 17u) << "asked for";
}

// A layout change in the middle of a level change pauses both animations
// and resumes them where they stopped; the badge stays hidden until the
// level-up ends.
TEST_F(MttSeatTest, ALayoutChangeResumesTheLevelAnimations) {
  MakeSeats();
  SeatEveryone();
  CMttTablePlayerContainer& seat = *m_seats[1];
  seat.SetJpPkoBountyData(ParseJson(R"({"level": 1})"));
  seat.OnMessage(m_stage.get(), tndpokerlib::VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_DONE,
                 Winners(R"([{"alias": "s1", "mpko": {"level": 2}}])"));
  CSpineAnimation* up = seat.GetLevelUpAnimation();
  for (int i = 0; i < 20; ++i) m_stage->AdvanceTime(10);
  const int32_t at = up->GetCurrentFrame();
  ASSERT_GT(at, 100);
  seat.SetOrientation(2);
  EXPECT_FALSE(up->IsPlaying());
  EXPECT_FALSE(up->IsVisible());
  seat.Resize(2, m_stage.get());
  EXPECT_TRUE(up->IsPlaying());
  EXPECT_NEAR(up->GetCurrentFrame(), at, 20);
  EXPECT_TRUE(seat.GetParts()->eliminatedGroup->IsVisible());
  EXPECT_FALSE(seat.GetJpPkoBountyContainer()->IsVisible());
}

// At a tournament table that is no JP PKO table, the seat places the plain
// badge, never the JP PKO one, and 110370 plays nothing.
TEST_F(MttSeatTest, APlainTournamentTableKeepsTheBaseSeat) {
  m_mttTable.jpPko = false;
  MakeSeats();
  SeatEveryone();
  CMttTablePlayerContainer& seat = *m_seats[1];
  seat.OnMessage(m_stage.get(), tndpokerlib::VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_DONE,
                 Winners(R"([{"alias": "s1", "mpko": {"level": 2}}])"));
  EXPECT_EQ(Playing(seat.GetLevelUpAnimation()), -1);
  seat.SetBounty("$5.00", false);
  EXPECT_TRUE(seat.GetParts()->bountyContainer->IsVisible());
}

// The plain badge lays out icon, extra icon and amount from the left and is
// as wide as what it shows: the bounty icon, the ticket icon for bounties
// not paid in real money, the measured amount and the background's right
// padding. An empty text hides it.
TEST_F(MttSeatTest, PlainBadgeWidthFollowsTheMeasuredText) {
  MakeSeats();
  SeatEveryone();
  const struct {
    const char* text;
    bool notReal;
  } cases[] = {{"$5.00", false}, {"$5.00", true}, {"$1,250.00", false}, {"Ticket $20", true}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].text);
    CMttTablePlayerContainer& seat = *m_seats[i];
    seat.SetBounty(cases[i].text, cases[i].notReal);
    const std::shared_ptr<libvint::CDisplayObject>& container = seat.GetParts()->bountyContainer;
    ASSERT_TRUE(container);
    auto* background = Child(container, 0);
    auto* extra = Child(container, 2);
    auto* text = dynamic_cast<libvint::CTextField*>(Child(container, 3));
    ASSERT_TRUE(background && extra && text);
    EXPECT_TRUE(container->IsVisible());
    EXPECT_EQ(extra->IsVisible(), cases[i].notReal);
    const int32_t x = 24 + (cases[i].notReal ? 24 : 0);
    EXPECT_EQ(text->GetX(), x) << "after the icons";
    EXPECT_EQ(std::string(text->GetText().c_str()), cases[i].text);
    Drawn();
    const libvint::SRect bounds = text->GetTextBounds();
    EXPECT_GT(bounds.right - bounds.left, 20);
    EXPECT_EQ(background->GetWidth(), x + 8 + bounds.right - bounds.left);
    EXPECT_EQ(container->GetWidth(), background->GetWidth());
  }
  const libvint::SRect five =
      dynamic_cast<libvint::CTextField*>(Child(m_seats[0]->GetParts()->bountyContainer, 3))->GetTextBounds();
  const libvint::SRect longer =
      dynamic_cast<libvint::CTextField*>(Child(m_seats[2]->GetParts()->bountyContainer, 3))->GetTextBounds();
  EXPECT_GT(longer.right - longer.left, five.right - five.left) << "the width is the measured text's";
  m_seats[0]->SetBounty("", false);
  EXPECT_FALSE(m_seats[0]->GetParts()->bountyContainer->IsVisible());
}

// Both badges drawn: plain badges with and without the ticket icon and JP
// PKO badges of two levels, in their level colours.
TEST_F(MttSeatTest, BadgesAreDrawnBesideTheirSeats) {
  MakeSeats();
  SeatEveryone();
  m_seats[0]->SetBounty("$5.00", false);
  m_seats[1]->SetBounty("$20.00", true);
  m_seats[2]->SetJpPkoBountyData(ParseJson(R"({"level": 1})"));
  m_seats[3]->SetJpPkoBountyData(ParseJson(R"({"level": 4})"));
  const auto frame = Drawn();
  Keep(frame, "mtt_seat_badges.png");
  const auto near = [](const SPixel& pixel, uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return std::abs(pixel.r - r) < 40 && std::abs(pixel.g - g) < 40 && std::abs(pixel.b - b) < 40;
  };
  for (const auto& [seat, level] : {std::pair{2, 0}, std::pair{3, 3}}) {
    SCOPED_TRACE(seat);
    auto background = std::dynamic_pointer_cast<libvint::CDisplayObject>(
        m_seats[static_cast<size_t>(seat)]->GetJpPkoBountyContainer()->GetChildAt(0));
    const libvint::SRect rect = OnStage(*background);
    // The background's own colour along its middle row, between the icon and the text.
    int32_t coloured = 0;
    for (int32_t x = rect.left; x < rect.right; ++x)
      coloured += near(At(frame, x, (rect.top + rect.bottom) / 2), BackgroundLevelColor(level)) ? 1 : 0;
    EXPECT_GE(coloured, 3) << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
  }
}

}  // namespace
