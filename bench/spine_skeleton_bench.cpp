#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "bench/display_bench_stage.h"
#include "libvint/display/image.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/controls/spine_animation.h"

namespace {

constexpr double kFrameBudgetMs = 33.3;
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 576;

constexpr const char* kAtlas = R"(blocks.png
size: 96, 32
red
bounds: 0, 0, 32, 32
green
bounds: 32, 0, 32, 32
half
bounds: 64, 0, 32, 32
)";

// A chain of `bones` bones, each with a 4 x 4 vertex mesh weighted between
// it and its parent (18 triangles), all cut by one clipping polygon over
// the left two thirds, and an animation turning every bone. With `path`, a
// path constraint lays every bone after the first along an arc, spaced by
// their lengths and stretched to reach each other.
std::string ChainSkeleton(int32_t bones, bool path) {
  std::string boneList = R"({"name": "b0", "x": 40, "y": 288})";
  std::string slots = R"({"name": "clip", "bone": "b0", "attachment": "clip"})";
  std::string attachments = R"("clip": {"clip": {"type": "clipping", "vertexCount": 4,
      "vertices": [-40, -300, 640, -300, 640, 300, -40, 300]}})";
  std::string timelines;
  for (int32_t i = 0; i < bones; ++i) {
    const std::string name = "b" + std::to_string(i);
    if (i > 0) {
      boneList +=
          R"(, {"name": ")" + name + R"(", "parent": "b)" + std::to_string(i - 1) + R"(", "x": 18, "length": 18})";
      timelines += ",";
    }
    slots += R"(, {"name": "s)" + std::to_string(i) + R"(", "bone": ")" + name + R"(", "attachment": "m"})";
    const int32_t parent = i > 0 ? i - 1 : 0;
    std::string uvs, vertices, triangles;
    for (int32_t row = 0; row < 4; ++row) {
      for (int32_t column = 0; column < 4; ++column) {
        if (!uvs.empty()) {
          uvs += ",";
          vertices += ",";
        }
        uvs += std::to_string(column / 3.0) + "," + std::to_string(row / 3.0);
        const std::string x = std::to_string(column * 6), y = std::to_string(row * 6 - 9);
        vertices += "2," + std::to_string(i) + "," + x + "," + y + ",0.75," + std::to_string(parent) + "," + x + "," +
                    y + ",0.25";
      }
    }
    for (int32_t row = 0; row < 3; ++row) {
      for (int32_t column = 0; column < 3; ++column) {
        const int32_t a = row * 4 + column;
        if (!triangles.empty()) triangles += ",";
        triangles += std::to_string(a) + "," + std::to_string(a + 1) + "," + std::to_string(a + 5) + "," +
                     std::to_string(a) + "," + std::to_string(a + 5) + "," + std::to_string(a + 4);
      }
    }
    attachments += R"(, "s)" + std::to_string(i) + R"(": {"m": {"type": "mesh", "path": ")" +
                   (i % 2 ? "red" : "green") + R"(", "uvs": [)" + uvs + R"(], "triangles": [)" + triangles +
                   R"(], "vertices": [)" + vertices + R"(], "hull": 4}})";
    timelines += "\"" + name + R"(": {"rotate": [{"time": 0}, {"time": 1, "value": 6, "curve": [1.25, 6, 1.75, -6]},
        {"time": 2, "value": -6}]})";
  }
  std::string constraints;
  if (path && bones > 1) {
    boneList += R"(, {"name": "track", "parent": "b0"})";
    slots += R"(, {"name": "track", "bone": "track", "attachment": "track"})";
    attachments += R"(, "track": {"track": {"type": "path", "vertexCount": 6,
        "vertices": [-10, 0, 0, 0, 300, 200, 600, 200, 900, 0, 910, 0]}})";
    std::string constrained;
    for (int32_t i = 1; i < bones; ++i) constrained += (i > 1 ? ", \"b" : "\"b") + std::to_string(i) + "\"";
    constraints = R"("path": [{"name": "along", "bones": [)" + constrained +
                  R"(], "target": "track", "spacingMode": "proportional", "spacing": 1,
        "rotateMode": "chainScale"}], )";
  }
  return R"({"skeleton": {"spine": "4.1.17", "width": 1024, "height": 576}, "bones": [)" + boneList +
         R"(], "slots": [)" + slots + R"(], )" + constraints + R"("skins": [{"name": "default", "attachments": {)" +
         attachments + R"(}}], "animations": {"wave": {"bones": {)" + timelines + "}}}}";
}

// A stage with one skeleton of `bones` bones, or, as its peer, the same
// count of 18 x 18 images through the engine's 2D batch: what drawing the
// pictures costs without posing, weighting and clipping them.
class CSkeletonStage {
 public:
  CSkeletonStage(int32_t bones, bool skeleton, bool path)
      : m_driver(MakeBenchDriver(m_window)), m_support(m_driver.get()) {
    LoadAssets();
    libvint::TndSetAssetsManagerOverride(&m_assets);
    m_stage->SetSize(kWidth, kHeight);
    m_stage->SetLocked(true);
    if (!skeleton) {
      for (int32_t i = 0; i < bones; ++i) {
        auto image = std::make_shared<libvint::CImage>();
        image->SetTexture(m_assets.GetTexture("blocks"));
        image->SetScaleType(libvint::kScaleFitXY);
        image->SetPosition(40 + 18 * i, 279);
        image->SetSize(18, 18);
        m_stage->AddChild(image);
      }
      return;
    }
    const std::string folder = m_folder.string() + "/";
    std::ofstream(folder + "chain.atlas") << kAtlas;
    std::ofstream(folder + "chain.json") << ChainSkeleton(bones, path);
    m_spine = std::make_shared<tndpokerlib::CSpineAnimation>();
    m_spine->SetRepeatCount(0);
    m_stage->AddChild(m_spine);
    m_spine->SetAtlas((folder + "chain.atlas").c_str());
    m_spine->SetDataFile((folder + "chain.json").c_str());
    m_spine->SetSize(kWidth, kHeight);
    m_spine->Measure(libvint::MeasureSpec::MakeMeasureSpec(kWidth, libvint::MeasureSpec::EXACTLY),
                     libvint::MeasureSpec::MakeMeasureSpec(kHeight, libvint::MeasureSpec::EXACTLY));
    m_spine->PlayAnimation("wave", true);
  }
  ~CSkeletonStage() {
    m_spine.reset();
    m_stage.reset();
    libvint::TndSetAssetsManagerOverride(nullptr);
    std::filesystem::remove_all(m_folder);
  }

  bool Ready() const { return m_assets.GetTexture("blocks") && (!m_spine || m_spine->IsPlaying()); }
  void Advance() {
    if (m_spine) m_spine->AdvanceTime(33);
  }
  void Frame() {
    Advance();
    displaybench::DrawFrame(*m_driver, m_support, *m_stage);
  }

 private:
  void LoadAssets() {
    m_assets.Initialize(m_driver.get());
    int64_t request = 0;
    m_assets.BeginRequest(request);
    CTndVariant record;
    record.SetKey("id", "blocks");
    record.SetKey("file", (std::string(TND_TEST_DATA_DIR) + "/spine/blocks.png").c_str());
    m_assets.QueueAssetRecord(request, libvint::EAssetKind::kTexture, record);
    m_assets.StartLoading();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (m_assets.IsLoading() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  }
  static std::filesystem::path MakeFolder() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("spine_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder;
  }

  SBenchWindow m_window{kWidth, kHeight};
  std::unique_ptr<libvint::CVideoDriverDirectX11> m_driver;
  libvint::CRenderSupport m_support;
  libvint::CAssetsManager m_assets;
  std::shared_ptr<libvint::CStage> m_stage = std::make_shared<libvint::CStage>(nullptr);
  std::filesystem::path m_folder = MakeFolder();
  std::shared_ptr<tndpokerlib::CSpineAnimation> m_spine;
};

// Per bone only for the advance: a frame also clears the stage, which the
// difference between the bone counts leaves out.
void Report(benchmark::State& state, std::chrono::steady_clock::time_point start, bool perBone) {
  const double frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["frame_ms"] = frameMs;
  state.counters["budget_share"] = frameMs / kFrameBudgetMs;
  if (perBone)
    state.counters["us_per_bone"] = frameMs * 1000.0 / static_cast<double>(std::max<int64_t>(state.range(0), 1));
}

template <bool kSkeleton, bool kDraw, bool kPath = false>
void Run(benchmark::State& state) {
  CSkeletonStage stage(static_cast<int32_t>(state.range(0)), kSkeleton, kPath);
  if (!stage.Ready()) {
    state.SkipWithError("the skeleton or its page did not load");
    return;
  }
  stage.Frame();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (kDraw) {
      stage.Frame();
    } else {
      stage.Advance();
    }
  }
  Report(state, start, !kDraw);
}

// The skeleton's advance alone: the state, the timelines, the world
// transforms of every bone.
void BM_SpineUpdate(benchmark::State& state) { Run<true, false>(state); }
// The same advance with the path constraint over the chain; BM_SpineUpdate
// is its peer.
void BM_SpinePathUpdate(benchmark::State& state) { Run<true, false, true>(state); }
// A whole frame: the advance, then weighting, clipping and drawing the meshes.
void BM_SpineFrame(benchmark::State& state) { Run<true, true>(state); }
// The peer: as many plain images drawn by the engine's 2D batch.
void BM_FlatImagesPeerFrame(benchmark::State& state) { Run<false, true>(state); }

BENCHMARK(BM_SpineUpdate)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpinePathUpdate)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpineFrame)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatImagesPeerFrame)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
