#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "libvint/display/image.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/tndpokerlib/table/variants/table_picture_fixture.h"
#include "tndpokerlib/table/variants/lumora20_cash_game_table_lib_base.h"

namespace {

using tndpokerlib::CLumora20CashGameTableLibBase;

using variantstest::kHeight;
using variantstest::kWidth;
constexpr int32_t kDesignedWidth = 2048;
constexpr int32_t kDesignedHeight = 1152;
// The colours the asset scripts draw with (tools/tableart).
constexpr SPixel kLowStakesGround{30, 10, 36, 255};
constexpr SPixel kLowStakesFelt{120, 40, 140, 255};
constexpr SPixel kPlate{28, 32, 40, 255};
// A game whose minimum buy-in is 15.00.
constexpr int64_t kMinimumBuyIn = 1500;

// The asset set's fast cash definition drawn by the software renderer as the
// big all-in scene shows it: the felt its stakes choose, the game stage,
// and above it the additional stage with the copies of the seats, pots and
// chat button, on one stage without a window; the pictures loaded by the
// engine.
class Lumora20TablePictureTest : public variantstest::CTablePictureTest {
 protected:
  void SetUp() override {
    CTablePictureTest::SetUp();
    LoadDefinition("lumora20CashGameTable-Desktop.rdf.bin");
    if (HasFatalFailure()) return;
    CTndVariant* variables = nullptr;
    CTndVariant* common = nullptr;
    CTndVariant* themes = nullptr;
    ASSERT_TRUE(m_definitions.TryGet("variables", &variables) && variables->TryGet("additionalCommonConfig", &common) &&
                common->TryGet("stakesThemedData", &themes));
    m_background = CLumora20CashGameTableLibBase::ChooseThemedBackground(
        *themes, kMinimumBuyIn, CLumora20CashGameTableLibBase::kDefaultBackgroundId);
    CTndVariant& textures = *m_definitions.GetOrAdd("textures");
    for (int part = 0; part < 3; ++part) {
      const std::string id = std::to_string(m_background) + "-" + std::to_string(part);
      CTndVariant record;
      record.SetKey("id", id);
      record.SetKey("file", (Root() + "assets/media/backgrounds/" + id + ".png").c_str());
      textures.PushBack(record);
    }
    LoadTexturesAndMakeView();
    if (HasFatalFailure()) return;
    // The designed stage, shrunk to the back buffer as the window's viewport does.
    m_table = std::dynamic_pointer_cast<libvint::CDisplayObject>(Creator().CreateFromDefinition(widgettest::Def(
        "{ type: \"framelayout\", layout_width: 2048, layout_height: 1152, layout_gravity: \"left|top\" }")));
    ASSERT_TRUE(m_table);
    m_view->AddChild(m_table);
    m_table->SetScaleX(static_cast<float>(kWidth) / kDesignedWidth);
    m_table->SetScaleY(static_cast<float>(kHeight) / kDesignedHeight);
    CreateStages({"stageGameLandscape", "stageAdditionalLandscape"}, m_table.get());
    if (HasFatalFailure()) return;
    // What a seat view hides of its plate once built (definitions' "visible"
    // is not read): the indicators from the rebuy mark on.
    for (const char* prefix : {"tablePlayerPos", "lumora20TablePlayerCopyPos"}) {
      for (int32_t seat = 0; seat < 9; ++seat) {
        auto* place = dynamic_cast<libvint::CDisplayObject*>(
            m_view->FindObjectByName(TTndString<char>::Format("%s%d", prefix, seat)));
        ASSERT_NE(place, nullptr) << prefix << seat;
        auto* plate = dynamic_cast<libvint::CDisplayObject*>(place->GetChildAt(0).get());
        for (int32_t i = 5; plate != nullptr && i < plate->GetNumChildren(); ++i) {
          if (auto* part = dynamic_cast<libvint::CDisplayObject*>(plate->GetChildAt(i).get())) part->SetVisible(false);
        }
      }
    }
    // The background control's three landscape parts of the chosen felt.
    auto* background = dynamic_cast<libvint::CDisplayObject*>(m_view->FindObjectByName("tableBackground"));
    ASSERT_NE(background, nullptr);
    for (int32_t part = 0; part < 3; ++part) {
      auto* image = dynamic_cast<libvint::CImage*>(background->GetChildAt(part).get());
      ASSERT_NE(image, nullptr);
      image->SetTexture(m_assets->GetTexture(std::to_string(m_background) + "-" + std::to_string(part)));
    }
    // The base table's felt and the empty places stay under the scene.
    Hide({"tableFelt", "tableTotalPotTextLabel", "heroPlayerHandStrengthContainer", "bigAllInPreFlopScene",
          "bigAllInPreFlopSceneDecorations"});
    // The big-pot scene's objects, which its scene hides until it plays.
    Hide({"bigPotPostFlopSceneBurst", "bigPotPostFlopSceneBanner"});
    if (HasFatalFailure()) return;
    m_view->RequestLayout();
    m_view->Unlock();
  }
  void TearDown() override {
    m_table.reset();
    CTablePictureTest::TearDown();
  }

  // A pixel inside the named object, `dx` from its left edge, half way down.
  SPixel Inside(const platform::gpu::SRgbaImage& frame, const char* name, int32_t dx) const {
    auto* object = dynamic_cast<libvint::CDisplayObject*>(m_view->FindObjectByName(name));
    if (object == nullptr) return {};
    libvint::SRect bounds;
    object->GetBounds(nullptr, bounds);
    return PixelAt(frame, bounds.left + dx, (bounds.top + bounds.bottom) / 2);
  }

  int32_t m_background = 0;
  std::shared_ptr<libvint::CDisplayObject> m_table;
};

TEST_F(Lumora20TablePictureTest, TheLowStakesFeltWithTheSceneCopiesOfTheSeats) {
  ASSERT_EQ(m_background, 4002) << "15.00 lies between the 10.00 and 100.00 entries";
  Frame();
  const platform::gpu::SRgbaImage frame = Frame();
  const std::string picture =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "fast_cash_table.png").string();
  ASSERT_TRUE(platform::gpu::WritePngFile(picture, frame));
  std::cout << "fast cash table: " << picture << "\n";

  EXPECT_EQ(PixelAt(frame, 60, 30), kLowStakesGround) << "the low stakes' ground beyond the rail";
  EXPECT_EQ(PixelAt(frame, kWidth / 2, kHeight / 2), kLowStakesFelt) << "the low stakes' felt";
  // The seat copies cover the seat places, plate and all.
  for (const char* seat : {"lumora20TablePlayerCopyPos2", "lumora20TablePlayerCopyPos3"}) {
    EXPECT_EQ(Inside(frame, seat, 40), kPlate) << seat << ": a seat copy's plate";
  }
  EXPECT_NE(Inside(frame, "lumora20TableChatOpenButtonCopy", 10), kLowStakesFelt) << "the chat button's copy";
}

}  // namespace
