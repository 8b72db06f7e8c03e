#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/juggler.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "minigames/pokerflips/lumora_flips_player_aie_indicator_ctrl.h"
#include "minigames/pokerflips/poker_flips_player_container.h"
#include "minigames/pokerflips/poker_flips_player_equity_box_ctrl.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tandu_pokerflips {
namespace {

constexpr int32_t kStageWidth = 2048;
constexpr int32_t kStageHeight = 1152;
constexpr uint32_t kWinColor = 0xFF7E9F10u;
constexpr uint32_t kLoseColor = 0xFFF14B2Fu;

SPixel Rgb(uint32_t argb) {
  return {static_cast<uint8_t>((argb >> 16) & 0xFF), static_cast<uint8_t>((argb >> 8) & 0xFF),
          static_cast<uint8_t>(argb & 0xFF), 255};
}

bool NearPixel(const SPixel& a, const SPixel& b) {
  return std::abs(a.r - b.r) <= 4 && std::abs(a.g - b.g) <= 4 && std::abs(a.b - b.b) <= 4;
}

float ClipOf(const CTndLumoraFlipsPlayerAIEIndicatorCtrl& bar) {
  CTndVariant value;
  if (!bar.GetClipGroup() || !bar.GetClipGroup()->GetProperty("clipAreaRight", value)) return -1.0f;
  return value.ToFloat();
}

// A flips game stage from its compiled definition, drawn by the software
// renderer: the table, the two seats and their equity controls.
class PokerFlipsSeatsDrawTest : public CAssetSetTest {
 protected:
  void Load(const char* file) {
    ASSERT_NO_FATAL_FAILURE(LoadDefinitions(file, kStageWidth, kStageHeight, {"fonts", "textures"}, m_definitions));
    libvint::CDisplayObjectsCreator creator;
    creator.RegisterBuiltInTypes();
    libvint::RegisterKeyFrameAnimationCreators(creator);
    tndpokerlib::TndRegisterPokerControlTypes(creator);
    for (const TndVariantPtr& entry : TndRecord::Elements(TndRecord::Member(m_definitions, "stageGameTypeLandscape"))) {
      auto object = creator.CreateFromDefinition(*entry);
      ASSERT_NE(object, nullptr);
      object->SetVisible(true);
      m_stage->AddChild(object);
    }
    m_stage->RequestLayout();
  }
  std::shared_ptr<CTndPokerFlipsPlayerContainer> Seat(const char* name, bool lumora) {
    auto seat = std::make_shared<CTndPokerFlipsPlayerContainer>(lumora);
    if (!seat->Create(m_stage->FindObjectByNameShared(name), m_definitions)) return nullptr;
    return seat;
  }
  libvint::SRect BoundsOf(const libvint::IDisplayObject* object) const {
    libvint::SRect bounds;
    object->GetBounds(nullptr, bounds);
    return bounds;
  }
  void SavePicture(const platform::gpu::SRgbaImage& frame, const char* name) {
    const std::string path =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
    ASSERT_TRUE(platform::gpu::WritePngFile(path, frame));
    std::cout << name << ": " << path << "\n";
  }
  static TTndString<char> TextOf(libvint::IDisplayObject* object) {
    auto* field = dynamic_cast<libvint::CTextField*>(object);
    return field ? field->GetText() : TTndString<char>("<no text field>");
  }

  CTndVariant m_definitions;
};

TEST_F(PokerFlipsSeatsDrawTest, TheEquityBoxShowsTheRoundedShareInTheLeadersColour) {
  ASSERT_NO_FATAL_FAILURE(Load("games/pokerflips/pokerflips-Desktop.rdf.bin"));
  auto player = Seat("pokerflipsPlayerSeat", false);
  ASSERT_NE(player, nullptr);
  CTndPokerFlipsPlayerEquityBoxCtrl* box = player->GetEquityControl();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(dynamic_cast<CTndLumoraFlipsPlayerAIEIndicatorCtrl*>(box), nullptr) << "poker flips has the box";
  EXPECT_FALSE(box->Show(true)) << "only a value shows it";
  EXPECT_FALSE(box->IsShown());
  libvint::IDisplayObject* root = m_stage->FindObjectByName("pokerflipsPlayerSeatAIEIndicator");
  libvint::IDisplayObject* value = Named("pokerflipsPlayerSeatAIEIndicator")->GetChildAt(1).get();
  const struct {
    float percent;
    const char* text;
  } cases[] = {{99.5f, ">99%"}, {99.9995f, "100%"}, {99.0f, "99%"}, {0.5f, "<1%"}, {0.0005f, "0%"},
               {1.0f, "1%"},    {42.5f, "43%"},     {2.5f, "3%"},   {0.0f, "0%"},  {100.0f, "100%"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    ASSERT_TRUE(box->SetEquity(c.percent, true));
    EXPECT_EQ(TextOf(value), c.text);
  }
  EXPECT_TRUE(root->IsVisible());

  player->Show(true);
  player->SetAlias("Ann");
  player->SetHandStrength("Ace high");
  player->SetEquity(35.0f, false);
  EXPECT_EQ(TextOf(value), "35%");
  m_stage->RequestLayout();
  platform::gpu::SRgbaImage frame = Frame();
  ASSERT_NO_FATAL_FAILURE(SavePicture(frame, "pokerflips_equity_box.png"));
  libvint::SRect label = BoundsOf(Named("pokerflipsPlayerSeatAIEIndicator")->GetChildAt(0).get());
  EXPECT_TRUE(NearPixel(PixelAt(frame, label.left + 10, (label.top + label.bottom) / 2), Rgb(kLoseColor)))
      << "behind: the trailing colour";
  player->SetEquity(65.0f, true);
  frame = Frame();
  EXPECT_TRUE(NearPixel(PixelAt(frame, label.left + 10, (label.top + label.bottom) / 2), Rgb(kWinColor)))
      << "ahead or level: the leading colour";

  player->SetEquity(-1.0f, false);
  EXPECT_FALSE(box->IsShown());
  EXPECT_FALSE(root->IsVisible());
  EXPECT_EQ(TextOf(value), "");
  EXPECT_EQ(box->GetLastEquity(), -1.0f);
}

TEST_F(PokerFlipsSeatsDrawTest, TheLumoraBarIsSetAtOnceFirstThenMovesToEachNewShare) {
  ASSERT_NO_FATAL_FAILURE(Load("games/pokerflips/lumoraflips-Desktop.rdf.bin"));
  auto house = Seat("pokerflipsDealerSeat", true);
  ASSERT_NE(house, nullptr);
  auto* bar = dynamic_cast<CTndLumoraFlipsPlayerAIEIndicatorCtrl*>(house->GetEquityControl());
  ASSERT_NE(bar, nullptr) << "lumora flips has the bar";
  EXPECT_EQ(bar->GetChangeTime(), 300);
  libvint::CJuggler juggler;
  bar->SetJuggler(&juggler);

  house->SetEquity(45.0f, false);
  ASSERT_NE(bar->GetClipGroup(), nullptr);
  ASSERT_NE(bar->GetFill(), nullptr);
  EXPECT_FLOAT_EQ(ClipOf(*bar), 0.55f) << "the first value at once";
  EXPECT_EQ(bar->GetFill()->GetColor(), kLoseColor);
  house->SetEquity(80.0f, true);
  EXPECT_FLOAT_EQ(ClipOf(*bar), 0.55f) << "a new value moves there";
  juggler.AdvanceTime(150);
  EXPECT_NEAR(ClipOf(*bar), 0.375f, 0.01f);
  EXPECT_EQ(bar->GetFill()->GetColor(), kLoseColor) << "the colour waits for the bar";
  juggler.AdvanceTime(150);
  EXPECT_FLOAT_EQ(ClipOf(*bar), 0.2f);
  EXPECT_EQ(bar->GetFill()->GetColor(), kWinColor);

  house->SetEquity(80.0f, false);
  EXPECT_FLOAT_EQ(ClipOf(*bar), 0.2f);
  EXPECT_EQ(bar->GetFill()->GetColor(), kLoseColor) << "the same value again: at once";
  house->SetEquity(30.0f, false);
  house->SetEquity(100.0f, true);
  EXPECT_FLOAT_EQ(ClipOf(*bar), 0.7f) << "a new value finishes the running move first, then moves on";
  juggler.AdvanceTime(300);
  EXPECT_FLOAT_EQ(ClipOf(*bar), 0.0f);

  house->HideEquity();
  EXPECT_FALSE(bar->IsShown());
  house->SetEquity(60.0f, true);
  EXPECT_FLOAT_EQ(ClipOf(*bar), 0.4f) << "the first value after hiding is set at once";

  m_stage->RequestLayout();
  const platform::gpu::SRgbaImage frame = Frame();
  ASSERT_NO_FATAL_FAILURE(SavePicture(frame, "lumoraflips_equity_bar.png"));
  const libvint::SRect clip = BoundsOf(bar->GetClipGroup().get());
  const int32_t width = clip.right - clip.left;
  const int32_t y = (clip.top + clip.bottom) / 2;
  EXPECT_TRUE(NearPixel(PixelAt(frame, clip.left + width * 3 / 10, y), Rgb(kWinColor))) << "inside the 60%: the fill";
  EXPECT_FALSE(NearPixel(PixelAt(frame, clip.left + width * 8 / 10, y), Rgb(kWinColor))) << "past it: the track";
}

TEST_F(PokerFlipsSeatsDrawTest, AnEquityChangeTimeBelowOneFrameTakesOneFrame) {
  ASSERT_NO_FATAL_FAILURE(Load("games/pokerflips/lumoraflips-Desktop.rdf.bin"));
  CTndVariant* configuration = nullptr;
  ASSERT_TRUE(m_definitions.TryGet("lumoraflipsEquityBarConfiguration", &configuration));
  configuration->SetKey("timeTweenEquityChange", CTndVariant(10));
  auto bar = std::make_shared<CTndLumoraFlipsPlayerAIEIndicatorCtrl>();
  ASSERT_TRUE(bar->Create(m_stage->FindObjectByNameShared("pokerflipsPlayerSeatAIEIndicator"), m_definitions));
  // No application runs here: the client's rate of 30 frames per second.
  EXPECT_EQ(bar->GetChangeTime(), 1000 / 30);
}

TEST_F(PokerFlipsSeatsDrawTest, ASeatShowsItsPlayerAndTurnsAwayToChangeIt) {
  ASSERT_NO_FATAL_FAILURE(Load("games/pokerflips/pokerflips-Desktop.rdf.bin"));
  auto house = Seat("pokerflipsDealerSeat", false);
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(house->GetSeatIndex(), 1);
  libvint::CDisplayObject* root = Named("pokerflipsDealerSeat");
  auto* animation = static_cast<libvint::IAnimation*>(root->QueryKind(libvint::kQueryKindAnimation));
  ASSERT_NE(animation, nullptr);
  libvint::IDisplayObject* alias = root->GetChildAt(2).get();
  libvint::IDisplayObject* strengthBox = root->GetChildAt(3).get();
  libvint::IDisplayObject* strength = strengthBox->GetChildAt(1).get();

  EXPECT_TRUE(house->Show(true));
  EXPECT_FALSE(house->Show(true));
  EXPECT_TRUE(root->IsVisible());
  house->SetAvatarId(21);
  house->SetAlias("House");
  EXPECT_EQ(TextOf(alias), "House");
  house->SetHandStrength("Pair of sevens");
  EXPECT_EQ(TextOf(strength), "Pair of sevens");
  EXPECT_TRUE(strengthBox->IsVisible());
  house->ClearHandStrength();
  EXPECT_FALSE(strengthBox->IsVisible());
  EXPECT_EQ(house->GetHandStrength(), "");

  house->ChangePlayer(21, "House");
  EXPECT_FALSE(house->IsChangePending()) << "the shown player again changes nothing";
  EXPECT_FALSE(animation->IsPlaying());
  house->ChangePlayer(40, "Shark");
  EXPECT_TRUE(house->IsChangePending());
  EXPECT_TRUE(animation->IsPlaying()) << "turning away";
  EXPECT_EQ(TextOf(alias), "House") << "the old player until the seat has turned";
  // The pass ends: the animation stops and posts its end.
  animation->SetPlaying(false);
  EXPECT_EQ(house->OnMessage(root, libvint::VRM_LIBVINT_ANIMATION_COMPLETE, {}), 0);
  EXPECT_EQ(TextOf(alias), "Shark");
  EXPECT_EQ(house->GetAvatarId(), 40);
  EXPECT_TRUE(animation->IsReverse()) << "and turning back";
  EXPECT_TRUE(animation->IsPlaying());
  EXPECT_FALSE(house->IsChangePending());
  animation->SetPlaying(false);
  EXPECT_EQ(house->OnMessage(root, libvint::VRM_LIBVINT_ANIMATION_COMPLETE, {}), 0) << "the end of turning back";
  EXPECT_EQ(TextOf(alias), "Shark");

  house->ChangePlayer(21, "House");
  EXPECT_TRUE(house->Show(false));
  EXPECT_FALSE(house->IsChangePending()) << "hidden, the change is forgotten";
  EXPECT_FALSE(root->IsVisible());
}

TEST_F(PokerFlipsSeatsDrawTest, HoleCardsForTheSeatAreItsOwnAndASeatWithoutAnimationChangesAtOnce) {
  ASSERT_NO_FATAL_FAILURE(Load("games/pokerflips/pokerflips-Desktop.rdf.bin"));
  auto player = Seat("pokerflipsPlayerSeat", false);
  ASSERT_NE(player, nullptr);
  CTndVariant ownCard;
  ownCard.SetKey("idxPlayer", CTndVariant(0));
  CTndVariant houseCard;
  houseCard.SetKey("idxPlayer", CTndVariant(1));
  EXPECT_EQ(player->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_HOLE_CARD_DEALT, ownCard), 0);
  EXPECT_EQ(player->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_HOLE_CARD_DEALT, houseCard), -1);
  EXPECT_EQ(player->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_HOLE_CARD_DEALT, {}), -1);

  // The table's plain image stands in for a seat object without animation.
  auto still = Seat("pokerflipsTable", false);
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->GetEquityControl(), nullptr) << "no equity object beside it";
  still->ChangePlayer(7, "Bob");
  EXPECT_FALSE(still->IsChangePending());
  EXPECT_EQ(still->GetAvatarId(), 7);
  EXPECT_EQ(still->GetAlias(), "Bob");
  EXPECT_EQ(Seat("", false), nullptr) << "a seat needs its object";
}

}  // namespace
}  // namespace tandu_pokerflips
