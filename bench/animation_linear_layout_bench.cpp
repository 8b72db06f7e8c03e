#include <benchmark/benchmark.h>

#include <memory>

#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/widgets/linear_layout.h"

namespace {

using libvint::CLinearLayout;
using libvint::MeasureSpec;

void ShareTheLength(libvint::CDisplayObject& child, bool alongHeight) {
  libvint::CLayoutParams& lp = *child.GetLayoutParams();
  lp.m_weight = 1.0f;
  lp.m_layoutWidth = alongHeight ? libvint::kLayoutMatchParent : 0;
  lp.m_layoutHeight = alongHeight ? 0 : libvint::kLayoutMatchParent;
}

// A column of 10 rows of 5 columns of 10 leaves (500 leaves), every child
// sharing its parent's length by weight.
std::shared_ptr<CLinearLayout> NestedLayout() {
  auto root = CLinearLayout::Create();
  root->SetOrientation(CLinearLayout::kVertical);
  for (int r = 0; r < 10; ++r) {
    auto row = CLinearLayout::Create();
    ShareTheLength(*row, true);
    for (int c = 0; c < 5; ++c) {
      auto column = CLinearLayout::Create();
      column->SetOrientation(CLinearLayout::kVertical);
      ShareTheLength(*column, false);
      for (int l = 0; l < 10; ++l) {
        auto leaf = std::make_shared<libvint::CDisplayObject>();
        ShareTheLength(*leaf, true);
        leaf->SetMinHeight(4);
        column->AddChild(leaf);
      }
      row->AddChild(column);
    }
    root->AddChild(row);
  }
  return root;
}

// A full measure and layout pass; the size alternates so that every spec
// changes and nothing is answered from the last pass.
void BM_NestedLinearLayoutPass(benchmark::State& state) {
  auto root = NestedLayout();
  int32_t step = 0;
  for (auto _ : state) {
    const int32_t width = 1000 + 5 * (step & 1);
    const int32_t height = 800 + 5 * (step & 1);
    ++step;
    root->Measure(MeasureSpec::MakeMeasureSpec(width, MeasureSpec::EXACTLY),
                  MeasureSpec::MakeMeasureSpec(height, MeasureSpec::EXACTLY));
    root->Layout(0, 0, root->GetMeasuredWidth(), root->GetMeasuredHeight());
    benchmark::DoNotOptimize(root->GetMeasuredHeight());
  }
}
BENCHMARK(BM_NestedLinearLayoutPass)->Unit(benchmark::kMicrosecond);

}  // namespace
