#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/gamelab/game_lab_median_graph_ctrl.h"
#include "app/gamelab/register_game_lab_display_objects.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/render_fixture.h"
#include "tests/tndpokerlib/parse_json.h"

namespace {

using tndpokerlib::testing::ParseJson;

constexpr SPixel kGraph{58, 170, 53, 255};
constexpr SPixel kMedian{255, 0, 255, 255};
constexpr int32_t kLeft = 50;
constexpr int32_t kTop = 60;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A 100 x 50 graph made by definition at (50, 60) on a 200 x 160 stage drawn
// by the software renderer, its median line opaque magenta.
class GameLabMedianGraphTest : public CStageRenderTest {
 protected:
  static void SetUpTestSuite() {
    static const bool registered = [] {
      libvint::TndRegisterBuiltInGPUPrograms();
      return true;
    }();
    (void)registered;
  }
  void SetUp() override {
    CStageRenderTest::SetUp();
    MakeWindow(200, 160, 200, 160);
    m_creator.RegisterBuiltInTypes();
    RegisterGameLabDisplayObjects(m_creator);
    m_graph = std::dynamic_pointer_cast<CGameLabMedianGraphCtrl>(m_creator.CreateFromDefinition(
        ParseJson(R"({"type": "mediangraph", "colorMedianLine": 4294902015, "lineThickness": 3.0,
                      "showRealAverageValueLine": true, "colorRealAverageValue": 4278190335})")));
    ASSERT_NE(m_graph, nullptr);
    m_graph->SetPosition(kLeft, kTop);
    m_graph->SetSize(100, 50);
    m_stage->AddChild(m_graph);
  }
  // The graph lets its buffer go to the driver, which goes last.
  void TearDown() override {
    m_graph.reset();
    CStageRenderTest::TearDown();
  }
  // Whether the colour lies within a pixel of (x, y) in graph coordinates.
  static bool Near(const platform::gpu::SRgbaImage& frame, float x, float y, const SPixel& colour) {
    const int32_t column = kLeft + static_cast<int32_t>(std::floor(x));
    const int32_t row = kTop + static_cast<int32_t>(std::floor(y));
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        if (PixelAt(frame, column + dx, row + dy) == colour) return true;
      }
    }
    return false;
  }
  static int32_t CountOf(const platform::gpu::SRgbaImage& frame, const SPixel& colour, int32_t top, int32_t bottom) {
    int32_t count = 0;
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = 0; x < 200; ++x) count += PixelAt(frame, x, y) == colour ? 1 : 0;
    }
    return count;
  }

  libvint::CDisplayObjectsCreator m_creator;
  std::shared_ptr<CGameLabMedianGraphCtrl> m_graph;
};

TEST_F(GameLabMedianGraphTest, DrawsTheScaledSegmentsAndTheMedianLine) {
  m_graph->SetGraphData({1.0f, 2.0f, 3.0f, 4.0f});
  m_graph->SetMedianValue(2.0f);
  const platform::gpu::SRgbaImage frame = Frame();
  const std::string picture =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "gamelab_median_graph.png")
          .string();
  EXPECT_TRUE(platform::gpu::WritePngFile(picture, frame)) << picture;

  const std::vector<platform::gpu::SSpriteVertex>& vertices = m_graph->GetVertices();
  ASSERT_EQ(vertices.size(), 10u);
  const float points[][2] = {{0, 50}, {25, 37.5f}, {50, 25}, {75, 12.5f}, {100, 0}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(vertices[2 * i].position.x, points[i][0]);
    EXPECT_FLOAT_EQ(vertices[2 * i].position.y, points[i][1]);
    EXPECT_FLOAT_EQ(vertices[2 * i + 1].position.x, points[i + 1][0]);
    EXPECT_FLOAT_EQ(vertices[2 * i + 1].position.y, points[i + 1][1]);
    const float midX = (points[i][0] + points[i + 1][0]) / 2.0f;
    const float midY = (points[i][1] + points[i + 1][1]) / 2.0f;
    EXPECT_TRUE(Near(frame, midX, midY, kGraph)) << "the segment's midpoint";
  }
  EXPECT_FLOAT_EQ(vertices[8].position.y, 50.0f);
  EXPECT_FLOAT_EQ(vertices[9].position.x, 100.0f);
  EXPECT_FLOAT_EQ(vertices[9].position.y, 25.0f);
  EXPECT_TRUE(Near(frame, 50.0f, 37.5f, kMedian)) << "the median line's middle";
  EXPECT_TRUE(Near(frame, 98.0f, 26.0f, kMedian)) << "its end at the median's row";
  EXPECT_EQ(CountOf(frame, kGraph, 0, kTop - 1) + CountOf(frame, kMedian, 0, kTop - 1), 0) << "nothing above the top";

  EXPECT_FLOAT_EQ(m_graph->GetLineThickness(), 3.0f) << "kept, unused";
  EXPECT_TRUE(m_graph->IsRealAverageLineShown());
  EXPECT_EQ(m_graph->GetRealAverageColor(), 0xFF0000FFu);
}

TEST_F(GameLabMedianGraphTest, ScalesByTheLargestValueSoNothingLiesAboveTheTop) {
  struct SCase {
    const char* what;
    std::vector<float> values;
    float median;
    std::vector<float> rows;
    float medianRow;
  };
  const SCase cases[] = {
      {"a value above the last", {1.0f, 8.0f, 2.0f}, 2.0f, {43.75f, 0.0f, 37.5f}, 37.5f},
      {"the median above every value", {1.0f, 2.0f}, 4.0f, {37.5f, 25.0f}, 0.0f},
      {"a negative value lies on the bottom", {-3.0f, 2.0f}, 1.0f, {50.0f, 0.0f}, 25.0f},
      {"NaN values are skipped", {1.0f, kNaN, 4.0f}, 0.0f, {37.5f, 0.0f}, 50.0f},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    m_graph->SetGraphData(c.values);
    m_graph->SetMedianValue(c.median);
    const platform::gpu::SRgbaImage frame = Frame();
    const std::vector<platform::gpu::SSpriteVertex>& vertices = m_graph->GetVertices();
    ASSERT_EQ(vertices.size(), 2 * c.rows.size() + 2);
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_FLOAT_EQ(vertices[2 * i + 1].position.y, c.rows[i]) << i;
    EXPECT_FLOAT_EQ(vertices.back().position.y, c.medianRow);
    EXPECT_EQ(CountOf(frame, kGraph, 0, kTop - 1), 0) << "nothing above the top";
    EXPECT_EQ(CountOf(frame, kGraph, kTop + 51, 160), 0) << "nor below the bottom";
  }
}

TEST_F(GameLabMedianGraphTest, DrawsNothingWithoutAUsableScale) {
  struct SCase {
    const char* what;
    std::vector<float> values;
    float median;
  };
  const SCase cases[] = {
      {"no values, not even the median", {}, 2.0f},
      {"a zero scale", {0.0f, 0.0f}, 0.0f},
      {"a negative scale", {-1.0f, -2.0f}, -1.0f},
      {"an infinite value", {1.0f, std::numeric_limits<float>::infinity()}, 1.0f},
      {"only NaN", {kNaN, kNaN}, 0.0f},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    m_graph->SetGraphData(c.values);
    m_graph->SetMedianValue(c.median);
    const platform::gpu::SRgbaImage frame = Frame();
    EXPECT_TRUE(m_graph->GetVertices().empty());
    EXPECT_EQ(CountOf(frame, kGraph, 0, 160) + CountOf(frame, kMedian, 0, 160), 0);
  }
}

TEST_F(GameLabMedianGraphTest, FadeRecoloursWithoutANewBufferAndChangesRebuild) {
  m_graph->SetGraphData({1.0f, 2.0f, 3.0f, 4.0f});
  m_graph->SetMedianValue(2.0f);
  Frame();
  const libvint::IGPUBufferObject* first = m_graph->GetVertexBuffer();
  ASSERT_NE(first, nullptr);
  Frame();
  EXPECT_EQ(m_graph->GetVertexBuffer(), first) << "nothing changed: the same buffer";

  m_graph->SetAlpha(0.5f);
  const platform::gpu::SRgbaImage faded = Frame();
  const libvint::IGPUBufferObject* recoloured = m_graph->GetVertexBuffer();
  EXPECT_EQ(recoloured, first) << "a fade rewrites the colours into the same buffer";
  EXPECT_FLOAT_EQ(m_graph->GetVertices()[0].colour.w, 0.5f);
  EXPECT_FLOAT_EQ(m_graph->GetVertices()[9].colour.w, 0.5f);
  EXPECT_FLOAT_EQ(m_graph->GetVertices()[3].position.y, 25.0f) << "the geometry kept";
  bool halfGreen = false;
  for (int32_t dy = -1; dy <= 1; ++dy) {
    const SPixel pixel = PixelAt(faded, kLeft + 37, kTop + 31 + dy);
    halfGreen = halfGreen || (pixel.g >= 83 && pixel.g <= 87 && pixel.r >= 27 && pixel.r <= 31);
  }
  EXPECT_TRUE(halfGreen) << "half the graph colour over black";

  const platform::gpu::SSpriteVertex before = m_graph->GetVertices()[3];
  m_graph->SetMedianValue(2.0f);
  m_graph->SetAlpha(0.5f);
  Frame();
  EXPECT_EQ(m_graph->GetVertexBuffer(), recoloured) << "the same median again is no change";

  m_graph->SetSize(200, 50);
  Frame();
  EXPECT_FLOAT_EQ(m_graph->GetVertices()[3].position.x, 2 * before.position.x) << "a new size rebuilds";
}

TEST_F(GameLabMedianGraphTest, ThinsLongSeriesToTheCapKeepingTheLast) {
  struct SCase {
    size_t values;
    size_t points;
  };
  const SCase cases[] = {{4096, 4096}, {4097, 4096}, {100000, 4096}, {10, 10}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.values);
    std::vector<float> values(c.values);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i % 50);
    const std::vector<size_t> kept = CGameLabMedianGraphCtrl::KeptPoints(values);
    ASSERT_EQ(kept.size(), c.points);
    EXPECT_EQ(kept.front(), 0u);
    EXPECT_EQ(kept.back(), c.values - 1) << "the last value always drawn";
    for (size_t i = 1; i < kept.size(); ++i) ASSERT_LT(kept[i - 1], kept[i]);
    m_graph->SetGraphData(values);
    Frame();
    EXPECT_EQ(m_graph->GetVertices().size(), 2 * c.points + 2);
  }
}

}  // namespace
