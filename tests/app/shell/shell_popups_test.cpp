#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/common/talmir_app_about_popup.h"
#include "app/common/talmir_login_in_progress_popup.h"
#include "app/shell/talmir_app.h"
#include "app/shell/talmir_registrations.h"
#include "browser/web_view_services.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/asset_set_fixture.h"

namespace {

using libvint::SRect;

constexpr int32_t kWidth = 480;
constexpr int32_t kHeight = 320;
constexpr SPixel kPanel{28, 40, 64, 255};
constexpr SPixel kGold{255, 193, 7, 255};
constexpr SPixel kButton{46, 125, 50, 255};

// Light pixels (text drawn in white or grey on the dark panel).
int32_t CountLight(const platform::gpu::SRgbaImage& image, const SRect& area) {
  int32_t count = 0;
  for (int32_t y = std::max(0, area.top); y < std::min(image.height, area.bottom); ++y) {
    for (int32_t x = std::max(0, area.left); x < std::min(image.width, area.right); ++x) {
      const SPixel pixel = PixelAt(image, x, y);
      count += pixel.r > 150 && pixel.g > 150 && pixel.b > 150 ? 1 : 0;
    }
  }
  return count;
}

// The asset set's shell views file on a stage of 480 x 320 with the
// English texts, the client's display-object types and its application
// object (the about popup reads the name, version and build there).
class ShellPopupsTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(
        LoadDefinitions("shell/shellViews.rdf.bin", kWidth, kHeight, {"fonts", "textures"}, m_definitions));
    ASSERT_TRUE(m_texts.LoadFile(AssetPath("startup/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_creator.RegisterBuiltInTypes();
    TalmirRegisterDisplayObjectTypes(m_creator);
  }
  void TearDown() override {
    libvint::TndSetLocalizerOverride(nullptr);
    tndpokerlib::TndSetWebViewServiceContainer(nullptr);
    CAssetSetTest::TearDown();
  }

  SRect BoundsOf(const char* name) const {
    SRect bounds;
    Named(name)->GetBounds(nullptr, bounds);
    return bounds;
  }
  platform::gpu::SRgbaImage Picture(const char* file) {
    m_stage->RequestLayout();
    const platform::gpu::SRgbaImage frame = Frame();
    const std::string picture =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / file).string();
    EXPECT_TRUE(platform::gpu::WritePngFile(picture, frame));
    std::cout << file << ": " << picture << "\n";
    return frame;
  }

  CTalmirApp m_app{0};
  CTndVariant m_definitions;
  libvint::CLangLocalizer m_texts;
  libvint::CDisplayObjectsCreator m_creator;
};

TEST_F(ShellPopupsTest, TheAboutPopupShowsTheApplicationsNameVersionAndBuild) {
  auto popup = std::make_shared<CTalmirAppAboutPopup>();
  popup->SetCreator(&m_creator);
  ASSERT_TRUE(popup->Create(m_stage, m_definitions));
  EXPECT_FALSE(popup->IsShown()) << "created hidden";
  EXPECT_EQ(CountIn(Frame(), {0, 0, kWidth, kHeight}, kPanel), 0);
  EXPECT_TRUE(popup->Show(true));
  EXPECT_FALSE(popup->Show(true));
  const platform::gpu::SRgbaImage frame = Picture("about_popup.png");

  const SRect panel = BoundsOf("appAboutPopup");
  EXPECT_EQ(panel.right - panel.left, 320);
  EXPECT_EQ((panel.left + panel.right) / 2, kWidth / 2);
  EXPECT_GT(CountIn(frame, panel, kPanel), 320 * 200 / 2);
  EXPECT_EQ(PixelAt(frame, panel.left, panel.top + 100), kGold) << "the panel's edge";

  const struct {
    const char* field;
    const char* text;
  } texts[] = {{"appName", "Morvik Poker"},
               {"appVersion", "3.59.2"},
               {"appBuild", "11042"},
               {"appVersionLabel", "Version"},
               {"appBuildLabel", "Build"}};
  for (const auto& t : texts) {
    auto* field = dynamic_cast<libvint::CTextField*>(Named(t.field));
    ASSERT_NE(field, nullptr) << t.field;
    EXPECT_EQ(field->GetText(), t.text) << t.field;
    const SRect bounds = BoundsOf(t.field);
    EXPECT_TRUE(bounds.left >= panel.left && bounds.right <= panel.right && bounds.bottom <= panel.bottom) << t.field;
    if (std::string(t.field) != "appName") {
      EXPECT_GT(CountLight(frame, bounds), 10) << t.field << " is drawn";
    }
  }
  EXPECT_GT(CountIn(frame, BoundsOf("appName"), kGold), 20) << "the name in gold";
  EXPECT_LT(BoundsOf("appVersion").bottom, BoundsOf("appBuild").top);

  const SRect close = BoundsOf("aboutCloseButton");
  EXPECT_GT(CountIn(frame, close, kButton), 96 * 32 / 3);
  EXPECT_GT(CountLight(frame, close), 10) << "the close text";
  EXPECT_TRUE(popup->ContainsObject(Named("aboutCloseButton")));
  EXPECT_FALSE(popup->ContainsObject(m_stage.get()));
  popup->CloseByOutsideTouch();
  EXPECT_FALSE(popup->IsShown());
  EXPECT_EQ(CountIn(Frame(), {0, 0, kWidth, kHeight}, kPanel), 0);
}

TEST_F(ShellPopupsTest, TheCloseButtonHidesTheAboutPopup) {
  auto popup = std::make_shared<CTalmirAppAboutPopup>();
  popup->SetCreator(&m_creator);
  ASSERT_TRUE(popup->Create(m_stage, *m_definitions.GetOrAdd("appAboutPopup"))) << "the record itself";
  popup->Show(true);
  m_stage->SetViewportRect({0, 0, kWidth, kHeight});
  Frame();
  const SRect close = BoundsOf("aboutCloseButton");
  CTndVariant touch;
  touch.SetKey("x", (close.left + close.right) / 2);
  touch.SetKey("y", (close.top + close.bottom) / 2);
  auto* button = Named("aboutCloseButton");
  m_stage->Lock();
  button->OnTouchBegin(touch);
  button->OnTouchEnd(touch);
  m_stage->Unlock();
  EXPECT_FALSE(popup->IsShown());
}

TEST_F(ShellPopupsTest, TheLoginPopupLoopsItsSpinnerWhileShown) {
  auto popup = std::make_shared<CTalmirLoginInProgressPopup>();
  popup->SetCreator(&m_creator);
  EXPECT_FALSE(popup->Create(nullptr, m_definitions));
  EXPECT_FALSE(popup->Create(m_stage, CTndVariant())) << "nothing on the stage and no record";
  ASSERT_TRUE(popup->Create(m_stage, m_definitions));
  auto* spinner = Named("loginSpinner");
  ASSERT_NE(spinner, nullptr);
  auto* animation = static_cast<libvint::IAnimation*>(spinner->QueryKind(libvint::kQueryKindAnimation));
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->GetFrameCount(), 8);
  EXPECT_FALSE(animation->IsPlaying());

  ASSERT_TRUE(popup->Show(true));
  EXPECT_TRUE(animation->IsPlaying());
  EXPECT_EQ(animation->GetRepeatCount(), 0) << "loops until hidden";
  EXPECT_EQ(animation->GetCurrentFrame(), 0);
  const platform::gpu::SRgbaImage frame = Picture("login_in_progress_popup.png");

  const SRect panel = BoundsOf("loginInProgressPopup");
  EXPECT_EQ(panel.right - panel.left, 240);
  EXPECT_GT(CountIn(frame, panel, kPanel), 240 * 160 / 3);
  // The first frame's head dot (gold) sits at the top of the ring.
  const SRect ring = BoundsOf("loginSpinner");
  const int32_t middle = (ring.left + ring.right) / 2;
  EXPECT_GT(CountIn(frame, {middle - 6, ring.top, middle + 6, ring.top + 16}, kGold), 20);
  EXPECT_EQ(CountIn(frame, {ring.left, (ring.top + ring.bottom) / 2, ring.right, ring.bottom}, kGold), 0);
  // The next frame moves the head one place round.
  m_stage->Lock();
  animation->SetCurrentFrame(2);
  m_stage->Unlock();
  const platform::gpu::SRgbaImage turned = Frame();
  EXPECT_EQ(CountIn(turned, {middle - 6, ring.top, middle + 6, ring.top + 16}, kGold), 0);
  EXPECT_GT(
      CountIn(turned, {ring.right - 18, (ring.top + ring.bottom) / 2 - 6, ring.right, (ring.top + ring.bottom) / 2 + 6},
              kGold),
      20)
      << "a quarter turn: the head on the right";

  auto* text = dynamic_cast<libvint::CTextField*>(Named("loginInProgressText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), "Logging in\u2026");
  EXPECT_GT(CountLight(frame, BoundsOf("loginInProgressText")), 20);

  EXPECT_TRUE(popup->Show(false));
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_EQ(CountIn(Frame(), {0, 0, kWidth, kHeight}, kPanel), 0);

  // A second popup takes the stage's object.
  auto again = std::make_shared<CTalmirLoginInProgressPopup>();
  ASSERT_TRUE(again->Create(m_stage, CTndVariant()));
  EXPECT_EQ(again->GetRootObject(), popup->GetRootObject());
}

}  // namespace
