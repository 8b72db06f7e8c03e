#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "foundation/object.h"
#include "foundation/variant.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_manager.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/render_fixture.h"
#include "tests/libvint/media/media_test_files.h"

namespace libvint {
namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 360;

// The asset set as the build copied it beside the test program.
std::string AssetPath(const std::string& relative) {
  return platform::folders::ExecutableDirectory() + "/assets/" + relative;
}

// Points the records' "app:/" files at the folder that holds the asset set.
void PlaceFiles(CTndVariant& list) {
  if (list.GetType() != CTndVariant::TYPE_VECTOR) return;
  const std::string root = platform::folders::ExecutableDirectory() + "/";
  for (const TndVariantPtr& record : list.GetVector()) {
    CTndVariant* file = nullptr;
    if (!record || !record->TryGet("file", &file)) continue;
    std::string path = file->ToString().c_str();
    if (path.rfind("app:/", 0) == 0) path = root + path.substr(5);
    record->SetKey("file", path.c_str());
  }
}

// The first screen of the asset set, loaded through the assets manager and
// the creator, on a stage of its design size drawn by the software renderer.
class CFirstScreenTest : public CStageRenderTest {
 protected:
  void SetUp() override {
    CStageRenderTest::SetUp();
    MakeWindow(kWidth, kHeight, kWidth, kHeight);
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetPath("screens/first_screen.rdf.bin"));
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    CTndVariant lists(definition.GetEntries());
    PlaceFiles(*lists.GetOrAdd("fonts"));
    PlaceFiles(*lists.GetOrAdd("textures"));

    m_assets = std::make_unique<CAssetsManager>();
    ASSERT_TRUE(m_assets->Initialize(m_driver.get()));
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), CAssetsManager::kRequestOpened);
    CTndVariant assetLists;
    assetLists.SetKey("fonts", *lists.GetOrAdd("fonts"));
    assetLists.SetKey("textures", *lists.GetOrAdd("textures"));
    ASSERT_TRUE(m_assets->QueueAssetLists(request, assetLists));
    ASSERT_TRUE(m_assets->StartLoading());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (m_assets->IsLoading() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    ASSERT_NE(m_assets->GetFont("DejaVuSans"), nullptr);
    ASSERT_NE(m_assets->GetTexture("first_screen/felt"), nullptr);
    CImage::SetAssetsManager(m_assets.get());
    CTextField::SetAssetsManager(m_assets.get());

    CDisplayObjectsCreator creator;
    creator.RegisterBuiltInTypes();
    m_screen = creator.CreateFromDefinition(*lists.GetOrAdd("screen"));
    ASSERT_NE(m_screen, nullptr);
    m_stage->AddChild(m_screen);
    m_stage->RequestLayout();
  }

  void TearDown() override {
    m_screen.reset();
    m_stage.reset();
    CImage::SetAssetsManager(nullptr);
    CTextField::SetAssetsManager(nullptr);
    m_assets.reset();
    CStageRenderTest::TearDown();
  }

  CDisplayObject* Named(const char* name) const {
    return dynamic_cast<CDisplayObject*>(m_stage->FindObjectByName(name));
  }

  SRect BoundsOf(const char* name) const {
    SRect bounds;
    Named(name)->GetBounds(nullptr, bounds);
    return bounds;
  }

  std::unique_ptr<CAssetsManager> m_assets;
  std::shared_ptr<CDisplayObject> m_screen;
};

// How many pixels of the rectangle (right and bottom exclusive) are `colour`.
int32_t CountIn(const platform::gpu::SRgbaImage& image, const SRect& area, const SPixel& colour) {
  int32_t count = 0;
  for (int32_t y = std::max(0, area.top); y < std::min(image.height, area.bottom); ++y) {
    for (int32_t x = std::max(0, area.left); x < std::min(image.width, area.right); ++x) {
      count += PixelAt(image, x, y) == colour ? 1 : 0;
    }
  }
  return count;
}

TEST_F(CFirstScreenTest, RendersItsImagesAndTextsAndWritesThemToAPicture) {
  const platform::gpu::SRgbaImage frame = Frame();
  // The build folder, beside bin/, so that anyone can look at it.
  const std::string picture =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() /
       "first_screen.png")
          .string();
  ASSERT_TRUE(platform::gpu::WritePngFile(picture, frame));
  std::cout << "first screen: " << picture << "\n";

  // The title is centred at the top of the panel, in its colour where its
  // glyphs cover whole pixels and nowhere else.
  const SRect title = BoundsOf("title");
  auto* const titleField = dynamic_cast<CTextField*>(Named("title"));
  ASSERT_NE(titleField, nullptr);
  const SRect text = titleField->GetTextBounds();
  EXPECT_GT(text.right - text.left, 200);
  EXPECT_EQ(title.left, (kWidth - (title.right - title.left)) / 2);
  EXPECT_EQ(title.top, 90);
  const SPixel gold{255, 214, 110, 255};
  EXPECT_GT(CountIn(frame, title, gold), 100);
  EXPECT_EQ(CountIn(frame, {0, 0, kWidth, title.top - 1}, gold), 0);

  // Each colour code of the games line shows in its own colour.
  const SRect games = BoundsOf("games");
  EXPECT_EQ(games.bottom - games.top, dynamic_cast<CTextField*>(Named("games"))->GetLineHeight());
  for (const SPixel& colour :
       {SPixel{110, 200, 255, 255}, SPixel{255, 140, 90, 255}, SPixel{240, 90, 90, 255}}) {
    EXPECT_GT(CountIn(frame, games, colour), 10)
        << int{colour.r} << ", " << int{colour.g} << ", " << int{colour.b};
  }
  EXPECT_GT(CountIn(frame, games, {255, 255, 255, 255}), 0) << "the dots in the text colour";

  // The chips are drawn unscaled: their centre texel is the file's fill.
  for (const char* chip : {"chipLeft", "chipRight"}) {
    const SRect bounds = BoundsOf(chip);
    EXPECT_EQ(bounds.right - bounds.left, 32) << chip;
    EXPECT_EQ(PixelAt(frame, bounds.left + 16, bounds.top + 16), (SPixel{192, 57, 43, 255}))
        << chip;
  }

  // The panel darkens the felt by its fill's alpha (160 of 255).
  const SRect panel = BoundsOf("panel");
  const SPoint inside{panel.left + 40, panel.top + 12};
  const SPixel dark = PixelAt(frame, inside.x, inside.y);
  Named("panel")->SetVisible(false);
  const SPixel felt = PixelAt(Frame(), inside.x, inside.y);
  EXPECT_GT(felt.g, felt.r) << "green felt";
  const int expected[3] = {felt.r * 95 / 255, felt.g * 95 / 255, felt.b * 95 / 255};
  const int actual[3] = {dark.r, dark.g, dark.b};
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 2) << "channel " << c;
}

}  // namespace
}  // namespace libvint
