#include "tndpokerlib/table/seats/poker_table_hand_strength_ctrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/animation/tween_animation_limited.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::CTndPokerTableHandStrengthCtrl;

class CHandStrengthTest : public seatstest::CSeatViewsTest {
 protected:
  void Build(const char* textTag) {
    m_stage->RemoveChildren();
    m_root = Place<libvint::CTweenAnimationLimited>(
        std::string("{type: \"tweenanimation_ltd\", name: \"heroPlayerHandStrengthContainer\", tweens: [{time: 0, "
                    "alpha: 0}, {time: 200, alpha: 1}], children: [{type: \"quad\", name: "
                    "\"heroPlayerHandStrengthBackground\", tag: {paddingRight: 12}}, {type: \"text\", name: "
                    "\"heroPlayerHandStrengthText\", tag: ") +
            textTag + "}]}",
        300, 500, 200, 40);
    m_control = std::make_shared<CTndPokerTableHandStrengthCtrl>(&m_table);
    ASSERT_TRUE(m_control->Create(m_root, CTndVariant()));
    Posted();
  }

  std::shared_ptr<libvint::CTweenAnimationLimited> m_root;
  std::shared_ptr<CTndPokerTableHandStrengthCtrl> m_control;
};

TEST_F(CHandStrengthTest, TheLayoutKeyOfSeatsAndCardsWinsOverTheShorterOnes) {
  struct SCase {
    const char* tag;
    int32_t padding;
  };
  for (const SCase& c :
       {SCase{"{\"6p4c\": {padding: [3, 0, 0, 0]}, \"6p\": {padding: [2, 0, 0, 0]}, \"4c\": {padding: "
              "[1, 0, 0, 0]}}",
              3},
        SCase{"{\"4c\": {padding: [1, 0, 0, 0]}}", 1}, SCase{"{\"9p\": {padding: [9, 0, 0, 0]}}", 0}}) {
    Build(c.tag);
    m_control->SetLayout(4, 6);
    EXPECT_EQ(m_control->GetText()->GetPaddingLeft(), c.padding) << c.tag;
  }
}

TEST_F(CHandStrengthTest, ANewTextReplaysTheAppearAnimationTheSameTextDoesNot) {
  Build("{}");
  EXPECT_FALSE(m_control->Show(true));
  m_control->SetDescription("Pair of Aces");
  EXPECT_TRUE(m_root->IsVisible());
  EXPECT_EQ(m_control->GetText()->GetText(), "Pair of Aces");
  EXPECT_TRUE(m_root->IsPlaying());
  m_root->AdvanceTime(120);
  m_control->SetDescription("Pair of Aces");
  EXPECT_EQ(m_root->GetCurrentFrame(), 120) << "not replayed";
  m_control->SetDescription("Two Pair");
  EXPECT_EQ(m_root->GetCurrentFrame(), 0) << "replayed for the new text";
  // The setting off hides at once; on again shows only with a description.
  m_table.SetSetting("showHandStrength", false);
  m_control->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED, CTndVariant());
  EXPECT_FALSE(m_root->IsVisible());
  m_table.SetSetting("showHandStrength", true);
  m_control->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED, CTndVariant());
  EXPECT_TRUE(m_root->IsVisible());
  m_control->SetDescription("");
  EXPECT_FALSE(m_root->IsVisible());
  m_control->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED, CTndVariant());
  EXPECT_FALSE(m_root->IsVisible()) << "nothing to show";
}

TEST_F(CHandStrengthTest, AClickOpensTheHandRankingOnlyWhenTouchable) {
  Build("{}");
  libvint::CTextField* text = m_control->GetText();
  EXPECT_EQ(m_control->OnMessage(text, 514, CTndVariant()), -1) << "not touchable: not consumed";
  m_control->ApplyConfig(seatstest::Def("{touchable: true}"));
  EXPECT_EQ(text->GetCursor(), 3);
  EXPECT_EQ(m_control->OnMessage(text, 514, CTndVariant()), 0);
  EXPECT_EQ(PostedOf({tndpokerlib::VRM_TNDPOKERLIB_TABLE_TOGGLE_HAND_RANKING}),
            (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TABLE_TOGGLE_HAND_RANKING}));
  m_control->ApplyConfig(seatstest::Def("{touchable: false}"));
  EXPECT_EQ(text->GetCursor(), 1);
}

}  // namespace
