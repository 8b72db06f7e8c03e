#include <benchmark/benchmark.h>

#include <vector>

#include "platform/gpu/builtin_programs.h"

namespace {

using platform::gpu::SFloat2;
using platform::gpu::SFloat4;

// A square alpha texture, transparent but for one opaque texel in a corner,
// so that most pixels scan their whole row and column.
class CCornerTexture : public platform::gpu::ITextureSlot {
 public:
  explicit CCornerTexture(int32_t side) : m_side(side) {}

  SFloat4 Sample(const SFloat2& uv) const override {
    return uv.x <= 0.0f && uv.y <= 0.0f ? SFloat4{1, 1, 1, 1} : SFloat4{};
  }
  SFloat4 Load(int32_t x, int32_t y) const override { return x == 0 && y == 0 ? SFloat4{1, 1, 1, 1} : SFloat4{}; }
  int32_t GetWidth() const override { return m_side; }
  int32_t GetHeight() const override { return m_side; }

 private:
  int32_t m_side;
};

// One full pass of the quad-glow pixel program over a side x side target.
void QuadGlowFilterPass(benchmark::State& state) {
  const int32_t side = static_cast<int32_t>(state.range(0));
  const CCornerTexture texture(side);
  const platform::gpu::SQuadGlowBuffer glow{{1, 1, 1, 1}, 8.0f, 2.0f, 0.5f, 0.0f};
  for (auto _ : state) {
    float alphaSum = 0.0f;
    for (int32_t y = 0; y < side; ++y) {
      for (int32_t x = 0; x < side; ++x) {
        const SFloat2 uv{(x + 0.5f) / side, (y + 0.5f) / side};
        alphaSum += platform::gpu::QuadGlowFilterPixel({{}, uv}, glow, &texture).w;
      }
    }
    benchmark::DoNotOptimize(alphaSum);
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(QuadGlowFilterPass)->Arg(64)->Arg(256);

}  // namespace
