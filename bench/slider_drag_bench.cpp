#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/stage.h"
#include "libvint/parts/engine_parts.h"
#include "libvint/widgets/thumb_scroll_bar.h"
#include "libvint/widgets/widget_creators.h"
#include "tndpokerlib/controls/slider.h"

namespace {

// One drag move over a 400 px slider of quads: the bet slider maps the
// point to a snapped amount and places its thumb; its peer, the engine's
// thumb scroll bar of the same length, queues the move and applies it at
// the frame's advance.
CTndVariant Definition(const std::string& text) {
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  CTndVariant value;
  parser.ParseVariant(value);
  return value;
}

CTndVariant Point(int32_t x) {
  CTndVariant record;
  record.SetKey("xstage", x);
  record.SetKey("ystage", 10);
  return record;
}

libvint::CDisplayObjectsCreator& Creator() {
  static const bool started = [] {
    libvint::RegisterEngineParts();
    libvint::CDisplayObjectsCreator::AddBuiltInTypesRegistrar(libvint::RegisterWidgetCreators);
    return libvint::CBoss::GetInstance()->Init();
  }();
  (void)started;
  return *libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
}

int32_t Exactly(int32_t size) { return libvint::MeasureSpec::MakeMeasureSpec(size, libvint::MeasureSpec::EXACTLY); }

void BM_BetSliderDragMove(benchmark::State& state) {
  Creator().RegisterCreator("slider", &tndpokerlib::CSlider::Create);
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->SetSize(800, 600);
  auto slider = std::dynamic_pointer_cast<tndpokerlib::CSlider>(Creator().CreateFromDefinition(Definition(R"({
    type: "slider"
    track: { type: "quad", layout_width: "match_parent", layout_height: 20 }
    thumb: { type: "quad", layout_width: 20, layout_height: 20 }
  })")));
  stage->AddChild(slider);
  slider->Measure(Exactly(400), Exactly(40));
  slider->Layout(0, 0, 400, 40);
  slider->SetRange(0, int64_t{1} << 40, 100);
  slider->OnTouchBegin(Point(5));
  int32_t x = 0;
  for (auto _ : state) {
    x = (x + 7) % 400;
    benchmark::DoNotOptimize(slider->OnTouchMove(Point(x)));
  }
  benchmark::DoNotOptimize(slider->GetValue());
  stage->RemoveChildren(0, -1);
}
BENCHMARK(BM_BetSliderDragMove);

void BM_ThumbScrollBarDragMovePeer(benchmark::State& state) {
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->SetSize(800, 600);
  auto bar = std::dynamic_pointer_cast<libvint::CThumbScrollBar>(Creator().CreateFromDefinition(Definition(R"({
    type: "thumbscrollbar", orientation: "horizontal", min: 0, max: 100000, page: 10
    track: { type: "quad", layout_width: "match_parent", layout_height: 20 }
    thumb: { type: "quad", layout_width: 20, layout_height: 20 }
  })")));
  stage->AddChild(bar);
  bar->Measure(Exactly(400), Exactly(40));
  bar->Layout(0, 0, 400, 40);
  bar->OnTouchBegin(Point(bar->GetThumbRect().left + 5));
  int32_t x = 0;
  for (auto _ : state) {
    x = (x + 7) % 400;
    benchmark::DoNotOptimize(bar->OnTouchMove(Point(x)));
    bar->AdvanceTime(1);
  }
  benchmark::DoNotOptimize(bar->GetPosition());
  stage->RemoveChildren(0, -1);
}
BENCHMARK(BM_ThumbScrollBarDragMovePeer);

}  // namespace
