#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/display/3d_scene_display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/asset_set_fixture.h"

namespace tandu_penalty {
namespace {

constexpr int32_t kWidth = 2048;
constexpr int32_t kHeight = 1152;
// The field's goal line, and a column clear of the goal area's lines.
constexpr int32_t kGoalLine = 600;
constexpr int32_t kColumn = 200;
// Its bands as drawn flat: 16 of its 128 rows over its 1200 pixels.
constexpr int32_t kFlatBand = 150;

const CTndVariant* FindRecord(const CTndVariant& record, const std::string& name) {
  if (TndRecord::Text(TndRecord::Member(record, "name")) == name) return &record;
  for (const TndVariantPtr& child : TndRecord::Elements(TndRecord::Member(record, "children"))) {
    if (const CTndVariant* found = child ? FindRecord(*child, name) : nullptr) return found;
  }
  return nullptr;
}

// The penalty's 3D scene from its compiled definition on a stage of the
// designed size, drawn by the software renderer.
class PenaltyFieldDrawTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    CTndVariant definitions;
    ASSERT_NO_FATAL_FAILURE(
        LoadDefinitions("games/penalty/penalty-Desktop.rdf.bin", kWidth, kHeight, {"textures"}, definitions));
    const CTndVariant* record = nullptr;
    for (const TndVariantPtr& entry : TndRecord::Elements(TndRecord::Member(definitions, "stageGameTypeLandscape"))) {
      if (!record && entry) record = FindRecord(*entry, "3dscene");
    }
    ASSERT_NE(record, nullptr);
    libvint::CDisplayObjectsCreator creator;
    creator.RegisterBuiltInTypes();
    m_scene = std::dynamic_pointer_cast<libvint::C3DSceneDisplayObject>(creator.CreateFromDefinition(*record));
    ASSERT_NE(m_scene, nullptr);
    m_stage->AddChild(m_scene);
    m_stage->RequestLayout();
  }
  void TearDown() override {
    m_scene.reset();
    CAssetSetTest::TearDown();
  }
  // Where the field's colour changes down the column below the goal line's
  // white (and the stage's black above it): the heights of its bands as the camera sees them, the last one
  // cut by the stage's edge left out.
  static std::vector<int32_t> BandHeights(const platform::gpu::SRgbaImage& frame) {
    std::vector<int32_t> heights;
    int32_t start = kGoalLine;
    const auto turf = [&](int32_t y) {
      const SPixel pixel = PixelAt(frame, kColumn, y);
      return pixel != kWhite && pixel != kBlack;
    };
    while (start < kHeight && !turf(start)) ++start;
    SPixel colour = PixelAt(frame, kColumn, start);
    for (int32_t y = start; y < kHeight; ++y) {
      const SPixel here = PixelAt(frame, kColumn, y);
      if (here == colour) continue;
      heights.push_back(y - start);
      start = y;
      colour = here;
    }
    return heights;
  }
  void SavePicture(const platform::gpu::SRgbaImage& frame, const char* name) {
    const std::string path =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
    ASSERT_TRUE(platform::gpu::WritePngFile(path, frame));
    std::cout << name << ": " << path << "\n";
  }

  std::shared_ptr<libvint::C3DSceneDisplayObject> m_scene;
};

TEST_F(PenaltyFieldDrawTest, TheFieldRecedesToTheGoalLineAndAWiderViewDeepensIt) {
  struct SCase {
    float fieldOfView;
    // The first band (below the goal line's white) and the next.
    int32_t firstAtMost;
    int32_t secondAtLeast;
  };
  // Camera distance 576 / tan(fov / 2); a row s pixels down the turned
  // field shows at 576 + (24 + s / 2) d / (d - 0.866 s).
  const SCase cases[] = {{35.0f, 90, 90}, {45.0f, 90, 100}};
  std::vector<int32_t> previous;
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.fieldOfView);
    m_scene->SetFieldOfView(test.fieldOfView);
    const platform::gpu::SRgbaImage frame = Frame();
    const std::vector<int32_t> bands = BandHeights(frame);
    ASSERT_GE(bands.size(), 3u);
    EXPECT_LE(bands[0], test.firstAtMost) << "far from the player, shorter than flat";
    EXPECT_GE(bands[1], test.secondAtLeast);
    for (size_t n = 1; n + 1 < bands.size(); ++n) {
      EXPECT_GT(bands[n + 1], bands[n]) << "each nearer band is taller, band " << n;
      EXPECT_LT(bands[n], 2 * kFlatBand);
    }
    if (!previous.empty()) {
      EXPECT_GT(bands[2], previous[2]) << "the closer camera of the wider view";
    }
    previous = bands;
    if (test.fieldOfView == 45.0f) SavePicture(frame, "penalty_field_3d.png");
  }
}

}  // namespace
}  // namespace tandu_penalty
