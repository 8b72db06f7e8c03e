#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "minigames/penalty/penalty_game_info_popup.h"
#include "minigames/penalty/penalty_prize_ladder_ctrl.h"
#include "minigames/penalty/penalty_promo_game_data_storage.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/asset_set_fixture.h"

namespace tandu_penalty {
namespace {

using libvint::SRect;

constexpr int32_t kPopupStageWidth = 1024;
constexpr int32_t kPopupStageHeight = 576;

// Five prizes on tier 0, two on tier 1.
const char* const kLadderLogin =
    R"({"tags":["login","ok"],"payLoad":{"gameId":"penalty","tokensAvailable":[2,1],"prizeTable":[)"
    R"({"prizes":[[1,"5 EUR"],[2,"10 EUR"],[3,"20 EUR"],[4,"50 EUR"],[5,"100 EUR"]]},)"
    R"({"prizes":[[1,"A"],[2,"B"]]}]}})";

// The colours of the definition's ladder record, as drawn over the stage's
// black ground: the normal plate, the won one, the one below it at 0.6.
constexpr SPixel kNormal{233, 232, 230, 255};
constexpr SPixel kWon{58, 170, 53, 255};
constexpr SPixel kDimmed{140, 139, 138, 255};

bool Near(const SPixel& a, const SPixel& b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

// The penalty's layout stage from its compiled definition, drawn by the
// software renderer, with the game's storage after a login.
class PenaltyLadderPopupDrawTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    ASSERT_TRUE(m_texts.LoadFile(AssetPath("games/penalty/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    ASSERT_NO_FATAL_FAILURE(LoadDefinitions("games/penalty/penalty-Desktop.rdf.bin", kPopupStageWidth,
                                            kPopupStageHeight, {"fonts", "textures"}, m_definitions));
    libvint::CDisplayObjectsCreator creator;
    creator.RegisterBuiltInTypes();
    for (const TndVariantPtr& entry :
         TndRecord::Elements(TndRecord::Member(m_definitions, "stageTypeLayoutLandscape"))) {
      auto object = creator.CreateFromDefinition(*entry);
      ASSERT_NE(object, nullptr);
      m_stage->AddChild(object);
    }
    m_stage->RequestLayout();
    CTndObject login(kLadderLogin);
    ASSERT_EQ(m_storage.Parse(CTndVariant(login.GetEntries())), 0);
    m_storage.SetSelectedTier(0);
    m_ladder->SetDataStorage(&m_storage);
  }
  void TearDown() override {
    m_ladder.reset();
    m_popup.reset();
    libvint::TndSetLocalizerOverride(nullptr);
    CAssetSetTest::TearDown();
  }
  std::shared_ptr<libvint::IDisplayObject> Shared(const char* name) const {
    return m_stage->FindObjectByNameShared(name);
  }
  SRect BoundsOf(const std::string& name) const {
    SRect bounds;
    Named(name.c_str())->GetBounds(nullptr, bounds);
    return bounds;
  }
  // The plate of item n, left of its label.
  SPixel PlateOf(const platform::gpu::SRgbaImage& frame, int32_t n) const {
    const SRect item = BoundsOf("penaltyPrizeLadderViewItem" + std::to_string(n));
    return PixelAt(frame, item.left + 6, (item.top + item.bottom) / 2);
  }
  void SavePicture(const platform::gpu::SRgbaImage& frame, const char* name) {
    const std::string path =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
    ASSERT_TRUE(platform::gpu::WritePngFile(path, frame));
    std::cout << name << ": " << path << "\n";
  }

  libvint::CLangLocalizer m_texts;
  CTndVariant m_definitions;
  CTndPenaltyPromoGameDataStorage m_storage;
  std::shared_ptr<CTndPenaltyPrizeLadderCtrl> m_ladder = std::make_shared<CTndPenaltyPrizeLadderCtrl>();
  std::shared_ptr<CTndPenaltyGameInfoPopup> m_popup = std::make_shared<CTndPenaltyGameInfoPopup>();
};

TEST_F(PenaltyLadderPopupDrawTest, TheLadderMarksTheLevelWonAndDimsTheOneBelow) {
  ASSERT_TRUE(m_ladder->Create(Shared("penaltyPrizeLadderView"), m_definitions));
  EXPECT_EQ(m_ladder->GetItemCount(), 5);
  EXPECT_TRUE(m_ladder->IsShown());
  m_ladder->UpdatePrizeTexts();
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Named("penaltyPrizeLadderViewItem2Value"))->GetText(), "20 EUR");
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Named("penaltyPrizeLadderViewItem2Label"))->GetText(), "Level 3");
  m_ladder->ClearMarks();

  struct SCase {
    const char* name;
    std::function<void()> act;
    // Won, dimmed or normal plate per item 0-4.
    const char* plates;
  };
  const SCase cases[] = {
      {"cleared", [&] { m_ladder->ClearMarks(); }, "NNNNN"},
      {"level 3 won", [&] { m_ladder->MarkLevel(3, true); }, "NDWNN"},
      {"level 0 changes nothing", [&] { m_ladder->MarkLevel(0, false); }, "NDWNN"},
      {"past the items changes nothing", [&] { m_ladder->MarkLevel(6, false); }, "NDWNN"},
      {"up to 0 changes nothing", [&] { m_ladder->MarkLevelsUpTo(0); }, "NDWNN"},
      {"up to level 3 from clear",
       [&] {
         m_ladder->ClearMarks();
         m_ladder->MarkLevelsUpTo(3);
       },
       "DDWNN"},
      {"the top level", [&] { m_ladder->MarkLevel(5, false); }, "DDWDW"},
      {"past a shorter tier's prizes changes nothing",
       [&] {
         m_ladder->ClearMarks();
         m_storage.SetSelectedTier(1);
         m_ladder->MarkLevel(3, false);
       },
       "NNNNN"},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.name);
    test.act();
    const platform::gpu::SRgbaImage frame = Frame();
    for (int32_t n = 0; n < 5; ++n) {
      const char kind = test.plates[n];
      const SPixel expected = kind == 'W' ? kWon : kind == 'D' ? kDimmed : kNormal;
      EXPECT_TRUE(Near(PlateOf(frame, n), expected))
          << "item " << n << " " << kind << " " << ::testing::PrintToString(PlateOf(frame, n));
    }
    if (std::string(test.name) == "level 3 won") SavePicture(frame, "penalty_ladder.png");
  }

  // A shorter tier leaves the items past its ladder without a prize.
  m_ladder->UpdatePrizeTexts();
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Named("penaltyPrizeLadderViewItem1Value"))->GetText(), "B");
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Named("penaltyPrizeLadderViewItem2Value"))->GetText(), "");
}

TEST_F(PenaltyLadderPopupDrawTest, TheLadderNeedsItsConfigurationAndStopsAtAMissingItem) {
  CTndVariant withoutPatterns;
  withoutPatterns.DeepCopyFrom(m_definitions);
  withoutPatterns.GetMapPtr()->erase("penaltyPrizeLadderViewConfiguration");
  EXPECT_FALSE(m_ladder->Create(Shared("penaltyPrizeLadderView"), withoutPatterns));
  auto noStorage = std::make_shared<CTndPenaltyPrizeLadderCtrl>();
  EXPECT_FALSE(noStorage->Create(Shared("penaltyPrizeLadderView"), m_definitions));

  Named("penaltyPrizeLadderView")->RemoveChild(Named("penaltyPrizeLadderViewItem2"));
  ASSERT_TRUE(m_ladder->Create(Shared("penaltyPrizeLadderView"), m_definitions));
  EXPECT_EQ(m_ladder->GetItemCount(), 2);
  m_ladder->MarkLevel(3, false);
  EXPECT_EQ(m_ladder->GetCurrentPosition(), -1) << "a level past the items is not marked";
}

TEST_F(PenaltyLadderPopupDrawTest, ThePopupOffersItsCheckBoxOnlyWhenAsked) {
  ASSERT_TRUE(m_popup->Create(Shared("penaltyGameInfoPopup"), m_definitions));

  // The first-time showing: the check box, white and unticked.
  m_popup->SetCheckBoxOffered(true);
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_FALSE(m_popup->Show(true)) << "already shown";
  EXPECT_FALSE(m_popup->IsCheckBoxChecked());
  Frame();
  const SRect box = BoundsOf("penaltyGameInfoPopupCheckBox");
  const int32_t x = (box.left + box.right) / 2;
  const int32_t y = (box.top + box.bottom) / 2;
  ASSERT_GT(box.right, box.left) << "laid out";
  platform::gpu::SRgbaImage frame = Frame();
  SavePicture(frame, "penalty_info_popup.png");
  EXPECT_EQ(PixelAt(frame, x, y), (SPixel{255, 255, 255, 255}));
  Named("penaltyGameInfoPopupCheckBox")->SetSelected(true);
  EXPECT_TRUE(m_popup->IsCheckBoxChecked());
  ASSERT_TRUE(m_popup->Show(false));
  EXPECT_FALSE(Named("penaltyGameInfoPopup")->IsVisible());

  // From the info button: no check box, the panel's green where it was.
  m_popup->SetCheckBoxOffered(false);
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_FALSE(m_popup->IsCheckBoxChecked()) << "a showing starts unticked";
  frame = Frame();
  EXPECT_EQ(PixelAt(frame, x, y), (SPixel{18, 92, 52, 255}));
}

}  // namespace
}  // namespace tandu_penalty
