#include "tndpokerlib/table/seats/poker_table_player_card.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/event_listener.h"
#include "libvint/display/image.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

using tndpokerlib::CTndPokerTableCardBase;
using tndpokerlib::CTndPokerTablePlayerCard;

// A seat's deal: from the dealer offset to the table place, turning face up;
// the reveal turns the card over in place; fold and clear fade it.
constexpr const char* kDeal =
    "[{time: 0, card_x: \"dealer_x\", card_y: \"dealer_y\", fliprotation: 0}, "
    "{time: 200, card_x: \"table_x\", card_y: \"table_y\", fliprotation: 180}]";
constexpr const char* kDealFaceDown =
    "[{time: 0, card_x: \"dealer_x\", card_y: \"dealer_y\"}, {time: 200, card_x: \"table_x\", card_y: \"table_y\"}]";
constexpr const char* kReveal = "[{time: 0, fliprotation: 0}, {time: 100, fliprotation: 180}]";
constexpr const char* kFold = "[{time: 0, alpha: 1}, {time: 100, alpha: 0}]";

// Hole cards of a seat at (300, 400) on the controls' stage, made as the seat
// view makes them, with the asset set's "normal" deck.
class CPlayerCardTest : public seatstest::CSeatViewsTest {
 protected:
  void SetUp() override {
    seatstest::CSeatViewsTest::SetUp();
    if (HasFatalFailure()) return;
    m_deal = seatstest::Def(kDeal);
    m_dealFaceDown = seatstest::Def(kDealFaceDown);
    m_reveal = seatstest::Def(kReveal);
    m_fold = seatstest::Def(kFold);
  }
  std::shared_ptr<CTndPokerTablePlayerCard> Card(bool hero, bool withTweens = true) {
    auto card = std::make_shared<CTndPokerTablePlayerCard>();
    card->LoadDefinition(seatstest::Def(
        "{tag: {face: {layout_width: 50, layout_height: 70}, back: {layout_width: 50, layout_height: 70}, "
        "highlight: {layout_width: 54, layout_height: 74}, highlight_card_offset: -12}}"));
    card->SetPosition(300, 400);
    m_stage->AddChild(card);
    card->SetTable(&m_table);
    card->SetHeroCard(hero);
    if (withTweens) card->SetAnimations(&m_deal, &m_dealFaceDown, &m_fold, &m_fold, &m_reveal);
    card->SetTablePosition(20, -30);
    m_stops = 0;
    m_listener = libvint::CEventListener::Create("animation_stop", [this](libvint::IEvent*) { ++m_stops; });
    card->AddEventListener(m_listener);
    Posted();
    return card;
  }
  int32_t Completions() {
    int32_t count = 0;
    for (const auto& message : Posted()) count += message.id == libvint::VRM_LIBVINT_ANIMATION_COMPLETE ? 1 : 0;
    return count;
  }
  void Run(CTndPokerTableCardBase& card, int64_t ms) { card.AdvanceTime(ms); }

  CTndVariant m_deal;
  CTndVariant m_dealFaceDown;
  CTndVariant m_reveal;
  CTndVariant m_fold;
  int32_t m_stops = 0;
  std::shared_ptr<libvint::CEventListener> m_listener;
  const libvint::SPoint m_dealer{100, 100};
};

TEST_F(CPlayerCardTest, AnUnknownFaceShowsItsBackWhateverTheTweensSay) {
  const auto card = Card(false);
  card->SetCard("unknown", m_dealer, false, false, true);
  EXPECT_EQ(card->GetAnimationState(), CTndPokerTableCardBase::kDeal);
  EXPECT_TRUE(card->GetBackImage().IsVisible());
  EXPECT_EQ(card->GetFaceImage().GetX(), -200) << "from the dealer point, relative to the card";
  Run(*card, 100);
  Run(*card, 110);
  EXPECT_EQ(card->GetFaceImage().GetX(), 20);
  EXPECT_EQ(card->GetFaceImage().GetY(), -30);
  EXPECT_FLOAT_EQ(card->GetFlipRotation(), 0.0f) << "the deal animates the flip, the unknown card keeps its back";
  EXPECT_FLOAT_EQ(card->GetBackImage().GetRotationY(), 0.0f);
  EXPECT_EQ(Completions(), 1);
  EXPECT_EQ(m_stops, 1);
  // A second "unknown" while the deal state holds replays nothing.
  card->SetCard("unknown", m_dealer, false, false, true);
  EXPECT_FALSE(card->IsPlaying());
}

TEST_F(CPlayerCardTest, SetCardSequences) {
  struct SStep {
    const char* face;
    bool faceDown;
    int32_t state;
    float flip;
    bool playing;
  };
  struct SCase {
    const char* name;
    bool hero;
    std::vector<SStep> steps;
  };
  const SCase cases[] = {
      {"a known face twice re-applies the flip only",
       true,
       {{"as", false, CTndPokerTableCardBase::kDeal, 0.0f, true},
        {"as", false, CTndPokerTableCardBase::kDeal, 180.0f, false}}},
      {"a second known face reveals",
       true,
       {{"as", false, CTndPokerTableCardBase::kDeal, 0.0f, true},
        {"kd", false, CTndPokerTableCardBase::kReveal, 0.0f, true}}},
      {"face down, then up reveals once, then only flips",
       true,
       {{"as", true, CTndPokerTableCardBase::kDeal, 0.0f, true},
        {"as", false, CTndPokerTableCardBase::kReveal, 0.0f, true},
        {"as", false, CTndPokerTableCardBase::kReveal, 180.0f, false}}},
      {"another player's known card reveals in place of the deal",
       false,
       {{"qh", false, CTndPokerTableCardBase::kReveal, 0.0f, true}}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto card = Card(c.hero);
    for (const SStep& step : c.steps) {
      SCOPED_TRACE(step.face);
      card->SetCard(step.face, m_dealer, step.faceDown, false, true);
      EXPECT_EQ(card->GetAnimationState(), step.state);
      EXPECT_FLOAT_EQ(card->GetFlipRotation(), step.flip);
      EXPECT_EQ(card->IsPlaying(), step.playing);
      Run(*card, 100);
      Run(*card, 110);
    }
    EXPECT_EQ(card->GetFaceImage().GetTextureName(), TTndString<char>("normal/card-") + c.steps.back().face);
    if (c.steps.front().faceDown) {
      EXPECT_TRUE(card->WasTurnedUp());
    }
  }
}

TEST_F(CPlayerCardTest, WithAnimationsOffEveryChangeEndsAtOnceAnnouncedOnce) {
  m_table.SetSetting("cardMovementAnimations", false);
  const auto card = Card(true);
  card->SetCard("as", m_dealer, true, false, true);
  EXPECT_FALSE(card->IsPlaying());
  EXPECT_EQ(card->GetFaceImage().GetX(), 20) << "at the end of the deal";
  EXPECT_EQ(Completions(), 1);
  EXPECT_EQ(m_stops, 1);
  card->SetCard("as", m_dealer, false, false, true);
  EXPECT_FLOAT_EQ(card->GetFlipRotation(), 180.0f) << "revealed at once";
  EXPECT_EQ(Completions(), 1);
  EXPECT_EQ(m_stops, 2);
  card->SetCard("none", m_dealer, false, true, true);
  EXPECT_FALSE(card->GetFaceImage().IsVisible()) << "a clear hides the images at once";
  EXPECT_FALSE(card->GetBackImage().IsVisible());
  EXPECT_FALSE(card->IsPlaced());
  // A skipped update deals at once too, while the setting is on.
  m_table.SetSetting("cardMovementAnimations", true);
  m_table.stateJump = true;
  card->SetCard("kd", m_dealer, false, false, true);
  EXPECT_FALSE(card->IsPlaying());
  EXPECT_EQ(Completions(), 1);
}

TEST_F(CPlayerCardTest, ADealWithoutTweensRestsAtTheOrigin) {
  for (const bool faceDown : {true, false}) {
    const auto card = Card(true, false);
    card->SetCard("as", m_dealer, faceDown, false, true);
    EXPECT_EQ(card->GetFaceImage().GetX(), 0);
    EXPECT_EQ(card->GetFaceImage().GetY(), 0);
    EXPECT_FLOAT_EQ(card->GetFlipRotation(), faceDown ? 0.0f : 180.0f);
    EXPECT_EQ(Completions(), 1);
  }
}

TEST_F(CPlayerCardTest, HighlightShiftsOnceAndRestoresYExactly) {
  const auto card = Card(true, false);
  card->SetCard("as", m_dealer, false, false, true);
  card->SetCardY(17);
  card->SetCardZ(5);
  EXPECT_EQ(card->GetFaceImage().GetY(), 12) << "the lift redraws at once";
  EXPECT_EQ(card->GetShadowImage().GetY(), 17);
  card->SetHighlighted(true);
  card->SetHighlighted(true);
  EXPECT_EQ(card->GetFaceImage().GetY(), 0) << "shifted by the offset once";
  EXPECT_TRUE(card->GetHighlightImage().IsVisible());
  card->SetHighlighted(false);
  EXPECT_EQ(card->GetFaceImage().GetY(), 12);
  EXPECT_EQ(card->GetHighlightImage().GetY(), 12);
  EXPECT_FALSE(card->GetHighlightImage().IsVisible());
  // "card_x" reads the face, not the shadow.
  card->SetCardX(40);
  card->GetShadowImage().SetX(99);
  CTndVariant x;
  ASSERT_TRUE(card->GetProperty("card_x", x));
  EXPECT_EQ(x.ToInt32(), 40);
  EXPECT_EQ(card->GetPropertyId("z"), CTndPokerTableCardBase::kPropertyZ);
  EXPECT_TRUE(card->SetProperty("camera_rot_y", CTndVariant().SetFloat(3.0f)));
}

TEST_F(CPlayerCardTest, TheDealPlaysTheDealSoundGroupOnce) {
  auto sounds = std::make_shared<tndpokerlib::CTndPokerSoundsManager>();
  tndpokerlib::CTndCommonDBUserLocalSettingsTable settings{tndpokerlib::STndDataStoreContext{}};
  CTndVariant section;
  section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin"));
  section.SetKey("assetPath", AssetFile("media/"));
  CTndVariant configuration;
  configuration.SetKey(tndpokerlib::CTndPokerSoundsManager::kConfigSection, section);
  sounds->SetUserSettings(&settings);
  ASSERT_TRUE(sounds->Init(configuration));
  for (size_t count = m_baseline + 1; m_assets->GetSound("deal") == nullptr || m_assets->IsLoading(); ++count) {
    ASSERT_GE(Window(0).WaitFor(count).size(), count) << "the sound set loads";
  }
  m_baseline = Window(0).WaitFor(0).size();
  ASSERT_TRUE(
      tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTndPokerSoundsManagerGuid, sounds));
  const auto card = Card(true);
  m_table.dealSoundRequest = true;
  card->SetCard("as", m_dealer, false, false, true);
  EXPECT_FALSE(m_table.dealSoundRequest) << "the request is taken";
  EXPECT_TRUE(MixIsSound(Mix(50), "deal"));
  const auto second = Card(true);
  second->SetCard("kd", m_dealer, false, false, true);
  Mix(500);
  EXPECT_TRUE(IsSilent(Mix(50))) << "no second deal sound without a request";
  tndpokerlib::TndReleasePokerServiceContainer();
  sounds->Shutdown();
}

}  // namespace
