#include "tndpokerlib/shell/loading_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/asset_set_fixture.h"

namespace {

using libvint::SRect;
using tndpokerlib::CTndLoadingScreen;

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 360;
constexpr SPixel kGold{255, 193, 7, 255};
constexpr SPixel kFill{76, 175, 80, 255};
constexpr SPixel kTrack{60, 60, 60, 255};

// The asset set's loading screen, built by CTndLoadingScreen on a stage of
// 640 x 360 with the English texts.
class CLoadingScreenTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(
        LoadDefinitions("shell/loadingScreen.rdf.bin", kWidth, kHeight, {"fonts", "textures"}, m_definitions));
    ASSERT_TRUE(m_texts.LoadFile(AssetPath("startup/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterScrollAndPageCreators(m_creator);
    m_screen = std::make_shared<CTndLoadingScreen>();
    m_screen->SetCreator(&m_creator);
  }
  void TearDown() override {
    m_screen.reset();
    libvint::TndSetLocalizerOverride(nullptr);
    CAssetSetTest::TearDown();
  }

  SRect BoundsOf(const char* name) const {
    SRect bounds;
    Named(name)->GetBounds(nullptr, bounds);
    return bounds;
  }

  CTndVariant m_definitions;
  libvint::CLangLocalizer m_texts;
  libvint::CDisplayObjectsCreator m_creator;
  std::shared_ptr<CTndLoadingScreen> m_screen;
};

TEST_F(CLoadingScreenTest, DrawsTheLogoTheProgressAndTheTextIntoAPicture) {
  ASSERT_TRUE(m_screen->Create(m_stage, m_definitions));
  EXPECT_FALSE(m_screen->IsShown()) << "created hidden";
  EXPECT_TRUE(m_screen->Show(true));
  EXPECT_FALSE(m_screen->Show(true)) << "no change";
  m_screen->SetProgress(0.5f);
  m_stage->RequestLayout();
  const platform::gpu::SRgbaImage frame = Frame();
  const std::string picture =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "loading_screen.png").string();
  ASSERT_TRUE(platform::gpu::WritePngFile(picture, frame));
  std::cout << "loading screen: " << picture << "\n";

  // The logo: a gold chip centred above the middle, and gold nowhere else.
  const SRect logo = BoundsOf("logo");
  EXPECT_EQ(logo.right - logo.left, 144) << "40vh";
  EXPECT_EQ((logo.left + logo.right) / 2, kWidth / 2);
  EXPECT_LT(logo.bottom, kHeight / 2 + 20);
  EXPECT_GT(CountIn(frame, logo, kGold), 144 * 144 / 4);
  EXPECT_EQ(CountIn(frame, {0, logo.bottom + 1, kWidth, kHeight}, kGold), 0);

  // Half the bar is filled, from the left; the track shows on the right.
  const SRect bar = BoundsOf("progressTrack");
  const int32_t barWidth = bar.right - bar.left;
  const int32_t middle = (bar.top + bar.bottom) / 2;
  EXPECT_GT(bar.top, logo.bottom);
  EXPECT_EQ(PixelAt(frame, bar.left + barWidth / 4, middle), kFill);
  EXPECT_EQ(PixelAt(frame, bar.right - barWidth / 4, middle), kTrack);
  EXPECT_EQ(CountIn(frame, {bar.left + barWidth / 2 + 2, bar.top, bar.right, bar.bottom}, kFill), 0);

  // The English text, in white, below the bar.
  auto* text = dynamic_cast<libvint::CTextField*>(Named("loadingText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), "Loading\u2026");
  const SRect textBounds = BoundsOf("loadingText");
  EXPECT_GT(textBounds.top, bar.bottom);
  EXPECT_GT(CountIn(frame, textBounds, {255, 255, 255, 255}), 20);

  // The background: the dark gradient at the corners.
  const SPixel corner = PixelAt(frame, 2, 2);
  EXPECT_GT(corner.b, corner.r);
  EXPECT_LT(corner.r, 40);

  // Hidden, nothing of it is drawn.
  EXPECT_TRUE(m_screen->Show(false));
  const platform::gpu::SRgbaImage hidden = Frame();
  EXPECT_EQ(CountIn(hidden, {0, 0, kWidth, kHeight}, kGold), 0);
  EXPECT_EQ(CountIn(hidden, {0, 0, kWidth, kHeight}, kFill), 0);
}

TEST_F(CLoadingScreenTest, TakesTheObjectOnTheStageAndRefusesWhatCannotBeBuilt) {
  EXPECT_FALSE(m_screen->Create(nullptr, m_definitions));
  EXPECT_FALSE(m_screen->Create(m_stage, CTndVariant())) << "no definition";
  ASSERT_TRUE(m_screen->Create(m_stage, *m_definitions.GetOrAdd("appLoadingScreen"))) << "the record itself";
  auto again = std::make_shared<CTndLoadingScreen>();
  ASSERT_TRUE(again->Create(m_stage, CTndVariant()));
  EXPECT_EQ(again->GetRootObject(), m_screen->GetRootObject()) << "the stage's object, not a second one";
  again->SetProgress(7.0f);
  EXPECT_FLOAT_EQ(again->GetProgress(), 1.0f);
  again->Resize(2, m_stage.get());
  EXPECT_EQ(again->GetRootObject(), m_screen->GetRootObject());
}

}  // namespace
