#include "tndpokerlib/controls/spine_animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "libvint/core/device.h"
#include "libvint/render/texture.h"
#include "libvint/render/video_driver_liveness.h"
#include "tests/support/temp_dir.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"

namespace {

using tndpokerlib::CSpineAnimation;

constexpr const char* kBlocksAtlas = R"(blocks.png
size: 96, 32
PMA
red
bounds: 0, 0, 32, 32
green
bounds: 32, 0, 32, 32
half
bounds: 64, 0, 32, 32
)";

struct SSlot {
  const char* region;
  const char* blend;
};

// A 200 x 100 skeleton whose slots hold 32 x 32 regions 40 px apart along
// the root, at half height, and whose one animation "move" takes the root
// 100 px right over 2 s.
std::string SkeletonJson(const std::vector<SSlot>& slots, const std::string& extraAttachments = "",
                         const char* size = R"("width": 200, "height": 100)") {
  std::string slotList, attachments;
  for (size_t i = 0; i < slots.size(); ++i) {
    const std::string name = "s" + std::to_string(i);
    if (i > 0) {
      slotList += ",";
      attachments += ",";
    }
    slotList += R"({"name": ")" + name + R"(", "bone": "root", "attachment": ")" + slots[i].region +
                R"(", "blend": ")" + slots[i].blend + "\"}";
    attachments += "\"" + name + R"(": {")" + slots[i].region + R"(": {"x": )" + std::to_string(16 + 40 * i) +
                   R"(, "y": 50, "width": 32, "height": 32}})";
  }
  return R"({"skeleton": {"spine": "4.1.17", )" + std::string(size) + R"(},
    "bones": [{"name": "root"}],
    "slots": [)" +
         slotList + R"(],
    "skins": [{"name": "default", "attachments": {)" +
         attachments + extraAttachments + R"(}}],
    "animations": {"move": {"bones": {"root": {"translate": [{"time": 0}, {"time": 2, "x": 100}]}}}}})";
}

class CSpineAnimationTest : public controlstest::CControlsTest {
 protected:
  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    if (HasFatalFailure()) return;
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    CTndVariant texture;
    texture.SetKey("id", "blocks");
    texture.SetKey("file", (std::string(TND_TEST_DATA_DIR) + "/spine/blocks.png").c_str());
    ASSERT_TRUE(m_assets->QueueAssetRecord(request, libvint::EAssetKind::kTexture, texture));
    ASSERT_TRUE(m_assets->StartLoading());
    const auto messages = Window(0).WaitFor(m_baseline + 1);
    ASSERT_EQ(messages.size(), m_baseline + 1);
    m_baseline = messages.size();
    ASSERT_NE(Texture("blocks"), nullptr);
  }

  std::string Atlas(bool premultiplied, const std::string& page = "blocks.png") {
    std::string text = kBlocksAtlas;
    text.replace(text.find("PMA"), 3, premultiplied ? "pma: true" : "pma: false");
    text.replace(0, std::string("blocks.png").size(), page);
    return m_files.WriteFile(page + (premultiplied ? ".pma.atlas" : ".atlas"), text);
  }

  // A control on the stage at (x, y), 200 x 100, with the definition's
  // extra keys.
  std::shared_ptr<CSpineAnimation> Make(const std::string& skeleton, const std::string& keys = "",
                                        bool premultiplied = false, int32_t x = 0, int32_t y = 0) {
    const std::string data = m_files.WriteFile("skeleton" + std::to_string(m_made++) + ".json", skeleton);
    return Place<CSpineAnimation>(R"({ type: "spineanimation", atlas: ")" + Atlas(premultiplied) + R"(", dataFile: ")" +
                                      data + R"(", defaultAnimation: "move" )" + keys + "}",
                                  x, y, 200, 100);
  }

  // Advances the control frame by frame until it stops; the frames taken.
  static int32_t StepsUntilStopped(CSpineAnimation& spine, int64_t stepMs, int32_t limit) {
    for (int32_t step = 1; step <= limit; ++step) {
      spine.AdvanceTime(stepMs);
      if (!spine.IsPlaying()) return step;
    }
    return -1;
  }

  CTempDir m_files;
  int32_t m_made = 0;
};

TEST_F(CSpineAnimationTest, RepeatThreePlaysThreeTimesThenStopsWithItsMessageAndEvent) {
  auto spine = Make(SkeletonJson({{"red", "normal"}}), R"(, repeat: 3, play: true)");
  ASSERT_TRUE(spine);
  ASSERT_TRUE(spine->IsPlaying());
  int32_t stops = 0;
  auto listener = libvint::CEventListener::Create("animation_stop", [&](libvint::IEvent*) { ++stops; });
  spine->AddEventListener(listener);
  // Each play: a frame taking the start position, then four of 500 ms.
  EXPECT_EQ(StepsUntilStopped(*spine, 500, 100), 15);
  EXPECT_EQ(stops, 1);
  const std::vector<uint32_t> posted = PostedIds();
  EXPECT_EQ(std::count(posted.begin(), posted.end(), libvint::VRM_LIBVINT_ANIMATION_COMPLETE), 1);
  EXPECT_EQ(spine->GetCurrentFrame(), 2000);

  // Repeat 0 plays on.
  spine->SetRepeatCount(0);
  ASSERT_TRUE(spine->SetPlaying(true));
  EXPECT_EQ(StepsUntilStopped(*spine, 500, 60), -1);
}

TEST_F(CSpineAnimationTest, AStopFrameEndsEachPlayThere) {
  auto spine = Make(SkeletonJson({{"red", "normal"}}), R"(, stopFrame: 500, play: true)");
  ASSERT_TRUE(spine);
  EXPECT_EQ(spine->GetStopFrame(), 500);
  EXPECT_EQ(StepsUntilStopped(*spine, 125, 100), 5);
  EXPECT_EQ(spine->GetCurrentFrame(), 500);
  EXPECT_NEAR(spine->GetSkeleton()->locals[0].x, 25.0f, 1e-3);
  EXPECT_EQ(spine->SetStopFrame(2000), -1) << "at the duration";
  EXPECT_EQ(spine->SetStopFrame(1999), 0);
}

TEST_F(CSpineAnimationTest, SetFrameStoppedAndPlaying) {
  auto spine = Make(SkeletonJson({{"red", "normal"}}));
  ASSERT_TRUE(spine);
  EXPECT_EQ(spine->GetFrameCount(), 2000);
  ASSERT_EQ(spine->SetCurrentFrame(1000), 0);
  EXPECT_NEAR(spine->GetSkeleton()->locals[0].x, 50.0f, 1e-3);
  EXPECT_EQ(spine->GetCurrentFrame(), 1000);
  EXPECT_EQ(spine->SetCurrentFrame(-1), -1);
  // Through the animatable property, as a tween scrubs it.
  ASSERT_TRUE(spine->SetProperty("frame", CTndVariant().SetString("500")));
  EXPECT_NEAR(spine->GetSkeleton()->locals[0].x, 25.0f, 1e-3);
  CTndVariant frame;
  ASSERT_TRUE(spine->GetProperty("frame", frame));
  EXPECT_EQ(frame.ToInt32(), 500);

  ASSERT_TRUE(spine->SetPlaying(true));
  spine->AdvanceTime(16);
  ASSERT_EQ(spine->SetCurrentFrame(1500), 0);
  // The jump happens at the next frame, whatever time it took.
  spine->AdvanceTime(16);
  EXPECT_NEAR(spine->GetSkeleton()->locals[0].x, 75.0f, 1e-3);
  EXPECT_EQ(spine->GetCurrentFrame(), 1500);
  spine->AdvanceTime(250);
  EXPECT_EQ(spine->GetCurrentFrame(), 1750);
}

TEST_F(CSpineAnimationTest, SpeedAtOrBelowZeroIsAHundredth) {
  auto spine = Make(SkeletonJson({{"red", "normal"}}));
  ASSERT_TRUE(spine);
  struct SCase {
    float speed, stored;
    int64_t durationMs;
  } cases[] = {{2.0f, 2.0f, 1000}, {0.0f, 0.01f, 200000}, {-3.0f, 0.01f, 200000}, {0.5f, 0.5f, 4000}};
  for (const SCase& c : cases) {
    spine->SetSpeed(c.speed);
    EXPECT_FLOAT_EQ(spine->GetSpeed(), c.stored) << c.speed;
    EXPECT_EQ(spine->GetDuration(), c.durationMs) << c.speed;
  }
  ASSERT_TRUE(spine->SetPlaying(true));
  spine->SetSpeed(3.0f);
  EXPECT_FLOAT_EQ(spine->GetSpeed(), 0.5f) << "refused while playing";
}

TEST_F(CSpineAnimationTest, TexturesMapNamesThePageTextureOfEveryLaterAtlas) {
  Place<CSpineAnimation>(R"({ type: "spineanimation", texturesMap: [["mapped", "blocks"], ["dotted.png", "blocks"],
                            ["odd"]] })",
                         0, 0, 10, 10);
  const std::string mapped = Atlas(false, "mapped.png");
  const std::string dotted = Atlas(false, "dotted.png");
  auto spine = Place<CSpineAnimation>(R"({ type: "spineanimation", atlas: ")" + mapped + "\" }", 0, 0, 10, 10);
  ASSERT_TRUE(spine && spine->GetAtlas());
  const platform::spine::SAtlasPage& page = spine->GetAtlas()->GetPages().front();
  EXPECT_EQ(page.texture, reinterpret_cast<uintptr_t>(Texture("blocks").get()));
  EXPECT_EQ(page.width, 96);
  auto other = Place<CSpineAnimation>(R"({ type: "spineanimation", atlas: ")" + dotted + "\" }", 0, 0, 10, 10);
  ASSERT_TRUE(other && other->GetAtlas());
  EXPECT_EQ(other->GetAtlas()->GetPages().front().texture, 0u) << "a page name with its extension never matches";
}

TEST_F(CSpineAnimationTest, MeasureScalesFromTheDataSizeOrTheReferenceSize) {
  auto spine = Make(SkeletonJson({{"red", "normal"}}));
  ASSERT_TRUE(spine);
  spine->Measure(widgettest::Exactly(400), widgettest::Exactly(300));
  const platform::spine::SSkeletonPlacement& placement = spine->GetSkeleton()->placement;
  EXPECT_FLOAT_EQ(placement.scaleX, 2.0f);
  EXPECT_FLOAT_EQ(placement.scaleY, -3.0f);
  // The data box's top-left lands on the object's.
  EXPECT_FLOAT_EQ(placement.x, 0.0f);
  EXPECT_FLOAT_EQ(placement.y, 300.0f);

  auto unsized = Make(SkeletonJson({{"red", "normal"}}, "", R"("x": 0)"));
  ASSERT_TRUE(unsized);
  unsized->Measure(widgettest::Exactly(1024), widgettest::Exactly(576));
  const libvint::SSize reference = m_stage->GetReferenceSize();
  const bool landscape = libvint::CDevice::GetInstance()->GetOrientation() == libvint::kOrientationLandscape;
  int32_t w = landscape ? reference.width : reference.height;
  int32_t h = landscape ? reference.height : reference.width;
  if (w == 0) w = 2048;
  if (h == 0) h = 1152;
  EXPECT_FLOAT_EQ(unsized->GetSkeleton()->placement.scaleX, 1024.0f / static_cast<float>(w));
  EXPECT_FLOAT_EQ(unsized->GetSkeleton()->placement.scaleY, -576.0f / static_cast<float>(h));
}

TEST_F(CSpineAnimationTest, BoundsOfTheSetupPoseAndOfNothing) {
  auto spine = Make(SkeletonJson({{"red", "normal"}, {"green", "normal"}}));
  ASSERT_TRUE(spine);
  tndpokerlib::SSpineBounds bounds;
  ASSERT_TRUE(spine->GetSkeletonBounds(bounds));
  EXPECT_NEAR(bounds.minX, 0.0f, 1e-4);
  EXPECT_NEAR(bounds.maxX, 72.0f, 1e-4);
  EXPECT_NEAR(bounds.minY, 34.0f, 1e-4);
  EXPECT_NEAR(bounds.maxY, 66.0f, 1e-4);
  auto empty = Make(SkeletonJson({}));
  ASSERT_TRUE(empty);
  ASSERT_TRUE(empty->GetSkeletonBounds(bounds));
  EXPECT_EQ(bounds.minX, std::numeric_limits<float>::max());
  EXPECT_EQ(bounds.maxY, std::numeric_limits<float>::lowest());
}

TEST_F(CSpineAnimationTest, BlendModesWithAndWithoutPremultipliedPages) {
  const std::vector<SSlot> slots{{"red", "normal"}, {"green", "additive"}, {"red", "multiply"}, {"green", "screen"}};
  struct SCase {
    bool premultiplied;
    const char* keys;
    std::vector<int32_t> sources;
    std::vector<int32_t> destinations;
  } cases[] = {
      {false, "", {770, 770, 774, 1}, {771, 1, 771, 769}},
      {true, "", {1, 1, 774, 1}, {771, 1, 771, 769}},
      // The object's own factors (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) for every slot: one draw.
      {false, ", useAnimationBlending: false", {770}, {771}},
  };
  for (const SCase& c : cases) {
    m_stage->RemoveChildren(0, -1);
    auto spine = Make(SkeletonJson(slots), c.keys, c.premultiplied);
    ASSERT_TRUE(spine);
    EXPECT_EQ(spine->IsPremultipliedAlpha(), c.premultiplied);
    Frame();
    const auto& batches = spine->GetDrawnBatches();
    ASSERT_EQ(batches.size(), c.sources.size()) << c.premultiplied << c.keys;
    for (size_t i = 0; i < batches.size(); ++i) {
      EXPECT_EQ(batches[i].blend.srcColour, c.sources[i]) << i;
      EXPECT_EQ(batches[i].blend.destColour, c.destinations[i]) << i;
      EXPECT_EQ(batches[i].blend.srcAlpha, c.sources[i]) << i;
    }
  }
}

TEST_F(CSpineAnimationTest, BatchesSplitOnlyWhereTheBlendChanges) {
  struct SCase {
    std::vector<SSlot> slots;
    std::vector<size_t> vertexCounts;
  } cases[] = {
      {{{"red", "normal"}, {"green", "normal"}}, {12}},
      {{{"red", "normal"}, {"green", "additive"}, {"red", "normal"}}, {6, 6, 6}},
  };
  for (const SCase& c : cases) {
    m_stage->RemoveChildren(0, -1);
    auto spine = Make(SkeletonJson(c.slots));
    ASSERT_TRUE(spine);
    Frame();
    std::vector<size_t> counts;
    for (const auto& batch : spine->GetDrawnBatches()) counts.push_back(batch.vertexCount);
    EXPECT_EQ(counts, c.vertexCounts);
  }
}

TEST_F(CSpineAnimationTest, DrawsItsRegionsAndCutsThemWithAClippingAttachment) {
  const std::string clip =
      R"(, "c": {"clip": {"type": "clipping", "end": "s1", "vertexCount": 4,
                           "vertices": [0, 0, 16, 0, 16, 100, 0, 100]}})";
  std::string json = SkeletonJson({{"red", "normal"}, {"green", "normal"}}, clip);
  // The clipping slot first in the draw order, ending after the green block.
  json.replace(json.find(R"("slots": [)"), 10, R"("slots": [{"name": "c", "bone": "root", "attachment": "clip"},)");
  auto plain = Make(SkeletonJson({{"red", "normal"}, {"green", "normal"}}), "", false, 0, 0);
  auto clipped = Make(json, "", false, 0, 200);
  ASSERT_TRUE(plain && clipped);
  Frame();
  const auto frame = Frame();
  Keep(frame, "spine_animation.png");
  const auto pixel = [&](int32_t x, int32_t y) { return PixelAt(frame, x, y); };
  const SPixel red = pixel(8, 50);
  EXPECT_TRUE(red.r > 240 && red.g < 20) << "the red block";
  const SPixel green = pixel(56, 50);
  EXPECT_TRUE(green.g > 240 && green.r < 20) << "the green block";
  EXPECT_TRUE(IsBlack(pixel(36, 50))) << "the gap between them";
  const SPixel kept = pixel(8, 250);
  EXPECT_TRUE(kept.r > 240 && kept.g < 20) << "the red block's part inside the clip";
  EXPECT_TRUE(IsBlack(pixel(24, 250))) << "the red block's part outside the clip";
  EXPECT_TRUE(IsBlack(pixel(56, 250))) << "the green block, outside the clip";
}

TEST_F(CSpineAnimationTest, APathConstraintDrawsItsBoneWhereThePathPutsIt) {
  // The rider's red block stands at x = 40 by its own pose; the path runs
  // along the middle of the skeleton and puts it three quarters along, at
  // x = 150.
  const std::string json = R"({"skeleton": {"spine": "4.1.17", "width": 200, "height": 100},
    "bones": [{"name": "root"}, {"name": "rider", "parent": "root", "x": 40, "y": 50, "rotation": 90}],
    "slots": [{"name": "rider", "bone": "rider", "attachment": "red"},
              {"name": "path", "bone": "root", "attachment": "path"}],
    "path": [{"name": "along", "bones": ["rider"], "target": "path", "position": 0.75}],
    "skins": [{"name": "default", "attachments": {
      "rider": {"red": {"width": 32, "height": 32}},
      "path": {"path": {"type": "path", "vertexCount": 6, "lengths": [200, 200],
                        "vertices": [-10, 50, 0, 50, 66.666667, 50, 133.333333, 50, 200, 50, 210, 50]}}}}],
    "animations": {"move": {}}})";
  auto spine = Make(json);
  ASSERT_TRUE(spine);
  Frame();
  const auto frame = Frame();
  Keep(frame, "spine_path_constraint.png");
  const SPixel placed = PixelAt(frame, 150, 50);
  EXPECT_TRUE(placed.r > 240 && placed.g < 20) << "the block on the path";
  EXPECT_TRUE(IsBlack(PixelAt(frame, 40, 50))) << "nothing at the bone's own place";
}

// A skeleton its stage releases after the window that drew it has gone
// keeps its vertex buffer from the destroyed driver (the sanitizer sees any
// call).
TEST_F(CSpineAnimationTest, AControlOutlivingTheDriverThatDrewItLetsItsBufferGoWithIt) {
  std::unique_ptr<libvint::CVideoDriverDirectX11> driver = MakeWindowDriver();
  std::shared_ptr<CSpineAnimation> spine = Make(SkeletonJson({{"red", "normal"}}));
  ASSERT_TRUE(spine);
  FrameOn(*driver);
  const SPixel red = PixelAt(FrameOn(*driver), 8, 50);
  EXPECT_TRUE(red.r > 240 && red.g < 20) << "drawn by the window's driver";
  const libvint::IVideoDriver* drew = driver.get();
  EXPECT_TRUE(libvint::TndIsVideoDriverAlive(drew));
  driver.reset();
  EXPECT_FALSE(libvint::TndIsVideoDriverAlive(drew));
  spine->RemoveFromParent();
  spine.reset();
  EXPECT_TRUE(libvint::TndIsVideoDriverAlive(&m_driver)) << "the other window's driver lives on";
}

TEST_F(CSpineAnimationTest, APageWhoseTextureLoadsLaterDrawsOnceItIsThere) {
  const std::string data = m_files.WriteFile("late.json", SkeletonJson({{"red", "normal"}}));
  auto spine = Place<CSpineAnimation>(
      R"({ type: "spineanimation", atlas: ")" + Atlas(false, "late.png") + R"(", dataFile: ")" + data + "\" }", 0, 0,
      200, 100);
  ASSERT_TRUE(spine && spine->GetSkeleton());
  EXPECT_TRUE(IsBlack(PixelAt(Frame(), 16, 50))) << "no texture yet";
  int64_t request = 0;
  ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
  CTndVariant texture;
  texture.SetKey("id", "late");
  texture.SetKey("file", (std::string(TND_TEST_DATA_DIR) + "/spine/blocks.png").c_str());
  ASSERT_TRUE(m_assets->QueueAssetRecord(request, libvint::EAssetKind::kTexture, texture));
  ASSERT_TRUE(m_assets->StartLoading());
  ASSERT_EQ(Window(0).WaitFor(m_baseline + 1).size(), m_baseline + 1);
  m_baseline += 1;
  const SPixel red = PixelAt(Frame(), 16, 50);
  EXPECT_TRUE(red.r > 240 && red.g < 20) << "the page found its texture at draw time";
}

TEST_F(CSpineAnimationTest, FrontFaceAndCullingFlags) {
  struct SCase {
    const char* keys;
    bool drawn;
  } cases[] = {
      {"", true},
      {", triangleFaceCW: true", false},
      {", triangleFaceCW: true, disableCulling: true", true},
  };
  for (const SCase& c : cases) {
    m_stage->RemoveChildren(0, -1);
    auto spine = Make(SkeletonJson({{"red", "normal"}}), c.keys);
    ASSERT_TRUE(spine);
    // Back faces culled, as a 3D scene leaves the driver.
    m_driver.SetRasterizerState(libvint::kCullBack, true);
    const SPixel pixel = PixelAt(Frame(), 16, 50);
    EXPECT_EQ(!IsBlack(pixel), c.drawn) << c.keys;
    EXPECT_EQ(m_driver.GetCullMode(), libvint::kCullBack) << "restored after the draw";
  }
  m_driver.SetRasterizerState(libvint::kCullNone, true);
}

TEST_F(CSpineAnimationTest, MeshesTakeTheirRegionAndInvisibleSlotsOrObjectsDrawNothing) {
  auto spine = Make(R"({"skeleton": {"spine": "4.1.17", "width": 200, "height": 100}, "bones": [{"name": "root"}],
    "slots": [{"name": "m", "bone": "root", "attachment": "quad"},
              {"name": "hidden", "bone": "root", "attachment": "red", "color": "ffffff00"}],
    "skins": [{"name": "default", "attachments": {
      "m": {"quad": {"type": "mesh", "path": "green", "uvs": [0, 1, 1, 1, 1, 0, 0, 0], "triangles": [0, 1, 2, 2, 3, 0],
                     "vertices": [100, 10, 140, 10, 140, 50, 100, 50], "hull": 4}},
      "hidden": {"red": {"x": 16, "y": 50, "width": 32, "height": 32}}}}]})");
  ASSERT_TRUE(spine);
  const auto frame = Frame();
  const SPixel green = PixelAt(frame, 120, 70);
  EXPECT_TRUE(green.g > 240 && green.r < 20) << "the mesh over the green region";
  EXPECT_TRUE(IsBlack(PixelAt(frame, 100 - 4, 70))) << "beside the mesh";
  EXPECT_TRUE(IsBlack(PixelAt(frame, 16, 50))) << "the slot of alpha 0";
  spine->SetAlpha(0.0f);
  EXPECT_TRUE(IsBlack(PixelAt(Frame(), 120, 70))) << "the object of alpha 0";
}

TEST_F(CSpineAnimationTest, ClippingEndsAtItsEndSlotEvenWhenThatSlotDrawsNothing) {
  const std::string extra =
      R"(, "c": {"clip": {"type": "clipping", "end": "box", "vertexCount": 4,
                           "vertices": [0, 0, 16, 0, 16, 100, 0, 100]}},
         "box": {"box": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 1, 0, 0, 1]}})";
  std::string json = SkeletonJson({{"red", "normal"}}, extra);
  json.replace(json.find(R"("slots": [)"), 10,
               R"("slots": [{"name": "c", "bone": "root", "attachment": "clip"},
                            {"name": "box", "bone": "root", "attachment": "box"},)");
  auto spine = Make(json);
  ASSERT_TRUE(spine);
  const SPixel right = PixelAt(Frame(), 24, 50);
  EXPECT_TRUE(right.r > 240 && right.g < 20) << "the block after the clip's end, whole";
}

}  // namespace
