#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench/bench_video_driver.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/stage.h"
#include "libvint/display/text_field.h"
#include "libvint/media/asset_kind.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/widgets/edit_box.h"
#include "libvint/widgets/edit_box_input_mask.h"

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;

CTndVariant Key(int32_t key, int32_t unit) {
  CTndVariant record;
  record.SetKey("key", key);
  record.SetKey("char", unit);
  return record;
}

// A multi-line, auto-scrolling edit box on a stage, in the tests' font
// loaded as an asset, laid out by hand as a frame's layout pass would.
class CEditBoxStage {
 public:
  CEditBoxStage() : m_driver(MakeBenchDriver(m_window)) {
    m_assets.Initialize(m_driver.get());
    int64_t request = 0;
    m_assets.BeginRequest(request);
    CTndVariant record;
    record.SetKey("id", "mono");
    record.SetKey("file", (std::filesystem::path(TND_TEST_DATA_DIR) / "media" / "DejaVuSansMono.ttf").c_str());
    m_assets.QueueAssetRecord(request, libvint::EAssetKind::kFont, record);
    m_assets.StartLoading();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (m_assets.IsLoading() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    libvint::TndSetAssetsManagerOverride(&m_assets);
    m_stage->SetSize(kWidth, kHeight);
    m_stage->Lock();
    m_box = libvint::CEditBox::Create();
    CTndVariant definition;
    definition.SetKey("font", "mono");
    definition.SetKey("font_size", 16);
    definition.SetKey("max_chars", 0);
    definition.SetKey("multiline", true);
    definition.SetKey("autoScroll", true);
    m_box->LoadDefinition(definition);
    m_stage->AddChild(m_box);
  }
  ~CEditBoxStage() {
    m_stage->RemoveChildren(0, -1);
    m_stage->Unlock();
    m_box.reset();
    m_stage.reset();
    libvint::TndSetAssetsManagerOverride(nullptr);
  }

  bool Ready() { return m_assets.GetFont("mono") != nullptr; }
  libvint::CEditBox& Box() { return *m_box; }

  void Layout() {
    using libvint::MeasureSpec;
    m_box->ForceLayout();
    m_box->GetTextField()->ForceLayout();
    m_box->Measure(MeasureSpec::MakeMeasureSpec(kWidth, MeasureSpec::EXACTLY),
                   MeasureSpec::MakeMeasureSpec(kHeight, MeasureSpec::EXACTLY));
    m_box->Layout(0, 0, kWidth, kHeight);
  }

 private:
  SBenchWindow m_window{kWidth, kHeight};
  std::unique_ptr<libvint::CVideoDriverDirectX11> m_driver;
  libvint::CAssetsManager m_assets;
  std::shared_ptr<libvint::CStage> m_stage = std::make_shared<libvint::CStage>(nullptr);
  std::shared_ptr<libvint::CEditBox> m_box;
};

// One typed character and one backspace, each followed by the frame's
// layout pass, at the end of a 10,000-character box of 80-character lines:
// the cost of a key as the user feels it.
void BM_EditBoxKeyIn10000Characters(benchmark::State& state) {
  CEditBoxStage stage;
  if (!stage.Ready()) {
    state.SkipWithError("the test font cannot be loaded");
    return;
  }
  std::string text;
  while (text.size() < 10000) text += std::string(79, 'x') + "\n";
  text.resize(10000);
  libvint::CEditBox& box = stage.Box();
  box.SetText(text);
  box.SetFocused(true);
  stage.Layout();
  for (auto _ : state) {
    box.OnKeyDown(Key('Y', 'y'));
    stage.Layout();
    box.OnKeyDown(Key(8, 8));
    stage.Layout();
  }
  state.counters["keys"] = benchmark::Counter(static_cast<double>(state.iterations() * 2),
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EditBoxKeyIn10000Characters)->Unit(benchmark::kMillisecond);

// A bet-amount mask against an 80-character text, as each typed character
// of a long entry is checked.
void BM_EditBoxMaskMatch80Characters(benchmark::State& state) {
  libvint::CEditBoxInputMask mask;
  mask.Set("[0-9]{1,3}(,[0-9]{3})*(\\.[0-9]{0,2})?|[0-9a-z ]*");
  const std::string text(80, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(mask.Matches(text));
}
BENCHMARK(BM_EditBoxMaskMatch80Characters)->Unit(benchmark::kMicrosecond);

}  // namespace
