#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_video_driver.h"
#include "bench/display_bench_stage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/glyph_cache.h"
#include "libvint/display/stage.h"
#include "libvint/display/text_field.h"
#include "libvint/display/text_layout.h"
#include "libvint/media/asset_kind.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/media/font_face.h"
#include "libvint/render/render_support.h"

namespace {

using displaybench::ReportFrameBudget;

constexpr size_t kGlyphs = 2000;

std::string FontPath() { return (std::filesystem::path(TND_TEST_DATA_DIR) / "media" / "DejaVuSansMono.ttf").string(); }

// The tests' font, so that the figures are those of a real face.
std::shared_ptr<libvint::CFontFace> LoadFont() {
  std::ifstream in(FontPath(), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TTndString<char> error;
  return libvint::CFontFace::Create(std::move(bytes), error);
}

// Words of mixed length with colour codes and a paragraph break now and then.
TTndString<char> MakeText() {
  static const char* const kWords[] = {"raise", "{c1}all-in{d}", "fold", "check", "pot", "blinds", "river"};
  TTndString<char> text;
  size_t glyphs = 0;
  for (size_t i = 0; glyphs < kGlyphs; ++i) {
    const TTndString<char> word = kWords[i % std::size(kWords)];
    text += word;
    text += (i % 23 == 22) ? "\n" : " ";
    glyphs += word.find('{') == TTndString<char>::npos ? word.size() + 1 : 7;
  }
  return text;
}

// Layout of a 2,000-glyph wrapped, justified text in a 600 x 800 box.
void BM_TextLayout2000Glyphs(benchmark::State& state) {
  const auto font = LoadFont();
  if (font == nullptr) {
    state.SkipWithError("the test font cannot be opened");
    return;
  }
  const TTndString<char> text = MakeText();
  libvint::STextLayoutRequest request;
  request.width = 600;
  request.height = 800;
  request.wordWrap = true;
  request.align = libvint::kTextAlignHJustify;
  libvint::STextLayoutResult result;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    libvint::CTextLayout::Layout(*font, 16, text, request, result);
    benchmark::DoNotOptimize(result.glyphs.data());
  }
  ReportFrameBudget(state, start);
  state.counters["glyphs"] = static_cast<double>(result.glyphs.size());
}
BENCHMARK(BM_TextLayout2000Glyphs)->Unit(benchmark::kMillisecond);

// A 1280 x 720 stage with one text field of the 2,000-glyph text in a
// 1200 x 700 box, its font loaded as an asset; over the 500 mixed objects
// when asked.
class CTextStage {
 public:
  explicit CTextStage(bool overMixedObjects = false) : m_driver(MakeBenchDriver(m_window)), m_support(m_driver.get()) {
    if (overMixedObjects) {
      m_mixed = std::make_unique<displaybench::CMixedStage>(*m_driver);
      m_stage = m_mixed->Stage();
    }
    m_assets.Initialize(m_driver.get());
    int64_t request = 0;
    m_assets.BeginRequest(request);
    CTndVariant record;
    record.SetKey("id", "mono");
    record.SetKey("file", FontPath().c_str());
    m_assets.QueueAssetRecord(request, libvint::EAssetKind::kFont, record);
    m_assets.StartLoading();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (m_assets.IsLoading() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    libvint::TndSetAssetsManagerOverride(&m_assets);
    m_stage->SetSize(1280, 720);
    m_field->SetFont("mono");
    m_field->SetFontSize(16);
    m_field->SetWordWrap(true);
    m_field->SetAlign(libvint::kTextAlignHJustify);
    m_field->SetTextColors({0xFFFFD24A});
    m_field->SetPosition(40, 10);
    m_field->SetSize(1200, 700);
    m_stage->AddChild(m_field);
  }
  ~CTextStage() {
    m_stage.reset();
    m_field.reset();
    libvint::TndSetAssetsManagerOverride(nullptr);
  }

  bool Ready() { return m_assets.GetFont("mono") != nullptr; }
  // What the glyph cache of the field's face and size keeps for its pages.
  size_t GlyphCacheBytes() {
    const auto cache = libvint::CGlyphCache::Get(m_assets.GetFont("mono"), 16, m_driver.get());
    return cache ? cache->GetPageBytes() : 0;
  }
  libvint::CTextField& Field() { return *m_field; }

  void Frame() { displaybench::DrawFrame(*m_driver, m_support, *m_stage); }

 private:
  SBenchWindow m_window{1280, 720};
  std::unique_ptr<libvint::CVideoDriverDirectX11> m_driver;
  libvint::CRenderSupport m_support;
  libvint::CAssetsManager m_assets;
  std::unique_ptr<displaybench::CMixedStage> m_mixed;
  std::shared_ptr<libvint::CStage> m_stage = std::make_shared<libvint::CStage>(nullptr);
  std::shared_ptr<libvint::CTextField> m_field = libvint::CTextField::Create();
};

void ReportFrames(benchmark::State& state, std::chrono::steady_clock::time_point start, size_t glyphs) {
  ReportFrameBudget(state, start);
  state.counters["glyphs"] = static_cast<double>(glyphs);
}

// Drawing the laid-out text each frame, the glyphs already in the cache.
void BM_TextFieldDraw2000Glyphs(benchmark::State& state) {
  CTextStage scene;
  if (!scene.Ready()) {
    state.SkipWithError("the test font cannot be loaded");
    return;
  }
  scene.Field().SetText(MakeText());
  scene.Frame();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) scene.Frame();
  ReportFrames(state, start, scene.Field().GetGlyphRects().size());
  state.counters["glyphCacheBytes"] = static_cast<double>(scene.GlyphCacheBytes());
}
BENCHMARK(BM_TextFieldDraw2000Glyphs)->Unit(benchmark::kMillisecond);

// A new text each frame: the field lays it out again and draws it (over
// the 500 mixed objects for the whole frame's figure).
void BM_TextFieldLayoutAndDraw2000Glyphs(benchmark::State& state, bool overMixedObjects) {
  CTextStage scene(overMixedObjects);
  if (!scene.Ready()) {
    state.SkipWithError("the test font cannot be loaded");
    return;
  }
  const TTndString<char> texts[2] = {MakeText(), MakeText() + " "};
  scene.Field().SetText(texts[0]);
  scene.Frame();
  size_t frame = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    scene.Field().SetText(texts[++frame % 2]);
    scene.Frame();
  }
  ReportFrames(state, start, scene.Field().GetGlyphRects().size());
}
BENCHMARK_CAPTURE(BM_TextFieldLayoutAndDraw2000Glyphs, alone, false)->Unit(benchmark::kMillisecond);

// The stage alone, so that one run gives every share of the frame budget.
BENCHMARK(displaybench::BM_StageOf500MixedObjects)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_TextFieldLayoutAndDraw2000Glyphs, over500MixedObjects, true)->Unit(benchmark::kMillisecond);

}  // namespace
