#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/object.h"
#include "foundation/variant.h"
#include "libvint/display/3d_scene_display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/perspective_image.h"
#include "libvint/media/assets_manager.h"
#include "platform/folders.h"
#include "tests/libvint/display/render_fixture.h"
#include "tests/libvint/media/media_test_files.h"

namespace libvint {
namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 180;

const SPixel kRed{255, 0, 0, 255};
const SPixel kGreen{0, 255, 0, 255};
const SPixel kBlue{0, 0, 255, 255};
const SPixel kWhite{255, 255, 255, 255};
const SPixel kSceneBackground{16, 64, 32, 255};
const SPixel kStageBackground{32, 32, 48, 255};

std::string AssetPath(const std::string& relative) {
  return platform::folders::ExecutableDirectory() + "/assets/" + relative;
}

// The samples of the asset set as the build compiled them beside the test
// program, their textures loaded through the assets manager.
class CDisplaySamplesTest : public CStageRenderTest {
 protected:
  void SetUp() override {
    CStageRenderTest::SetUp();
    MakeWindow(kWidth, kHeight, kWidth, kHeight);
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetPath("display/samples.rdf.bin"));
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    CTndVariant lists(definition.GetEntries());
    CTndVariant& textures = *lists.GetOrAdd("textures");
    ASSERT_EQ(textures.GetType(), CTndVariant::TYPE_VECTOR);
    for (const TndVariantPtr& record : textures.GetVector()) {
      std::string file = record->GetOrAdd("file")->ToString().c_str();
      ASSERT_EQ(file.rfind("app:/assets/", 0), 0u);
      record->SetKey("file", AssetPath(file.substr(12)).c_str());
    }

    m_assets = std::make_unique<CAssetsManager>();
    ASSERT_TRUE(m_assets->Initialize(m_driver.get()));
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), CAssetsManager::kRequestOpened);
    CTndVariant assetLists;
    assetLists.SetKey("textures", textures);
    ASSERT_TRUE(m_assets->QueueAssetLists(request, assetLists));
    ASSERT_TRUE(m_assets->StartLoading());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (m_assets->IsLoading() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    ASSERT_NE(m_assets->GetTexture("display_samples/stripes"), nullptr);
    CImage::SetAssetsManager(m_assets.get());

    CDisplayObjectsCreator creator;
    creator.RegisterBuiltInTypes();
    m_screen = std::dynamic_pointer_cast<CDisplayObject>(
        creator.CreateFromDefinition(*lists.GetOrAdd("screen")));
    ASSERT_NE(m_screen, nullptr);
    m_stage->AddChild(m_screen);
    m_stage->RequestLayout();
  }

  void TearDown() override {
    m_screen.reset();
    m_stage.reset();
    CImage::SetAssetsManager(nullptr);
    m_assets.reset();
    CStageRenderTest::TearDown();
  }

  std::unique_ptr<CAssetsManager> m_assets;
  std::shared_ptr<CDisplayObject> m_screen;
};

TEST_F(CDisplaySamplesTest, TheSamplesShowTheSceneWithItsPictureAndTheQuad) {
  const platform::gpu::SRgbaImage frame = Frame();
  auto* scene = dynamic_cast<C3DSceneDisplayObject*>(m_stage->FindObjectByName("sampleScene"));
  auto* stripes = dynamic_cast<CPerspectiveImage*>(m_stage->FindObjectByName("sampleStripes"));
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(stripes, nullptr);
  // The scene is 200 x 120 at (60, 10); its picture, at depth 0, 128 x 64
  // in its middle: stripes of 32 from x = 96 and rows 38 to 102.
  EXPECT_EQ(scene->GetX(), 60);
  EXPECT_EQ(scene->GetY(), 10);
  EXPECT_TRUE(AreaIs(frame, 96, 38, 128, 102, kRed));
  EXPECT_TRUE(AreaIs(frame, 128, 38, 160, 102, kGreen));
  EXPECT_TRUE(AreaIs(frame, 160, 38, 192, 102, kBlue));
  EXPECT_TRUE(AreaIs(frame, 192, 38, 224, 102, kWhite));
  EXPECT_TRUE(AreaIs(frame, 60, 10, 260, 38, kSceneBackground));
  EXPECT_TRUE(AreaIs(frame, 0, 0, 60, 150, kStageBackground));
  // The quad along the bottom: 300 x 20, 10 above the edge.
  EXPECT_TRUE(AreaIs(frame, 10, 150, 310, 170, kWhite));

  // Turned about y, the picture's near half grows and its far half shrinks.
  stripes->SetRotationY(40.0f);
  stripes->SetPivot(64, 32);
  stripes->SetX(stripes->GetX() + 64);
  stripes->SetY(stripes->GetY() + 32);
  const platform::gpu::SRgbaImage turned = Frame();
  constexpr int32_t kStripePixels = 32 * 64;
  EXPECT_EQ(CountOf(frame, kRed), kStripePixels);
  EXPECT_LT(CountOf(turned, kRed), kStripePixels * 3 / 4);
  EXPECT_GT(CountOf(turned, kWhite) - 300 * 20, kStripePixels * 5 / 4);
}

}  // namespace
}  // namespace libvint
