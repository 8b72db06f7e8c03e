#include <benchmark/benchmark.h>
#include <lz4.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/bench_video_driver.h"
#include "libvint/animation/packed_frame_animation.h"
#include "libvint/animation/packed_frames.h"
#include "libvint/render/texture.h"
#include "tools/kpafpack/packed_frames_writer.h"

namespace {

constexpr int32_t kSide = 512;
constexpr int32_t kFrames = 60;

// Sprite-animation-like frames: a soft gradient with a grain of noise in its
// lower half, a moving disc with a half-transparent rim and flat squares, over
// transparent margins.
std::vector<uint8_t> MakeFrame(int32_t side, int32_t frame) {
  std::vector<uint8_t> pixels(static_cast<size_t>(side) * static_cast<size_t>(side) * 4);
  uint32_t noise = 977u * static_cast<uint32_t>(frame + 1);
  const int32_t discX = side / 4 + frame * side / 128;
  const int32_t discY = side / 2;
  const int32_t radius = side / 6;
  for (int32_t y = 0; y < side; ++y) {
    for (int32_t x = 0; x < side; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * side + x) * 4];
      const bool margin = x < side / 16 || x >= side - side / 16;
      noise = noise * 1103515245u + 12345u;
      const auto grain = static_cast<uint8_t>(y >= side / 2 ? (noise >> 29) : 0);
      p[0] = static_cast<uint8_t>(40 + x * 120 / side + grain);
      p[1] = static_cast<uint8_t>(60 + y * 80 / side);
      p[2] = static_cast<uint8_t>(140 - y * 60 / side);
      p[3] = margin ? 0 : 255;
      const int32_t dx = x - discX;
      const int32_t dy = y - discY;
      const int32_t distance = dx * dx + dy * dy - radius * radius;
      if (distance < 0) {
        p[0] = 250;
        p[1] = static_cast<uint8_t>(200 - (dy + radius) / 2);
        p[2] = 30;
        p[3] = distance > -2 * radius ? 128 : 255;
      }
      if ((x / 64 + y / 64 + frame / 10) % 7 == 0) {
        p[0] = p[1] = p[2] = 20;
      }
    }
  }
  return pixels;
}

// One packed file of frames of the side, made once per process.
struct SPackedFile {
  SPackedFile(int32_t side, int32_t count) {
    std::vector<std::vector<uint8_t>> pictures;
    for (int32_t k = 0; k < count; ++k) pictures.push_back(MakeFrame(side, k % kFrames));
    bytes = kpafpack::WritePackedFrames(side, side, 30, pictures, false);
    frames.Parse(bytes.data(), bytes.size());
  }
  std::vector<uint8_t> bytes;
  libvint::CPackedFrames frames;
};

const SPackedFile& Animation() {
  static const SPackedFile file(kSide, kFrames);
  return file;
}

void BM_BareLz4DecompressSafe(benchmark::State& state) {
  const libvint::CPackedFrames& frames = Animation().frames;
  std::vector<uint8_t> pixels(static_cast<size_t>(frames.GetFrameByteSize()));
  for (auto _ : state) {
    for (int32_t k = 0; k < frames.GetFrameCount(); ++k) {
      const int decoded =
          LZ4_decompress_safe(reinterpret_cast<const char*>(frames.GetBlock(k)), reinterpret_cast<char*>(pixels.data()),
                              frames.GetBlockSize(k), frames.GetFrameByteSize());
      benchmark::DoNotOptimize(decoded);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.SetBytesProcessed(state.iterations() * kFrames * frames.GetFrameByteSize());
}
BENCHMARK(BM_BareLz4DecompressSafe)->Unit(benchmark::kMillisecond);

void BM_DecodeFrame(benchmark::State& state) {
  const libvint::CPackedFrames& frames = Animation().frames;
  std::vector<uint8_t> pixels;
  for (auto _ : state) {
    for (int32_t k = 0; k < frames.GetFrameCount(); ++k) {
      benchmark::DoNotOptimize(frames.DecodeFrame(k, pixels));
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.SetBytesProcessed(state.iterations() * kFrames * frames.GetFrameByteSize());
}
BENCHMARK(BM_DecodeFrame)->Unit(benchmark::kMillisecond);

// The display object's path: SetCurrentFrame decodes into its own buffer.
void BM_AnimationShowFrame(benchmark::State& state) {
  const SPackedFile& file = Animation();
  std::shared_ptr<libvint::CPackedFrameAnimation> animation = libvint::CPackedFrameAnimation::Create();
  animation->LoadFromMemory(file.bytes.data(), file.bytes.size(), false);
  for (auto _ : state) {
    for (int32_t k = 0; k < kFrames; ++k) benchmark::DoNotOptimize(animation->SetCurrentFrame(k));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_AnimationShowFrame)->Unit(benchmark::kMillisecond);

// One frame change as the render thread sees it: decode, then refill the
// texture. At 30 fps a change comes every other frame of a 16.7 ms budget.
void BM_DecodeAndUpload(benchmark::State& state) {
  SBenchWindow window{kSide, kSide};
  std::unique_ptr<libvint::CVideoDriverDirectX11> driver = MakeBenchDriver(window);
  const libvint::CPackedFrames& frames = Animation().frames;
  std::vector<uint8_t> pixels;
  frames.DecodeFrame(0, pixels);
  std::shared_ptr<libvint::ITexture> texture = driver->CreateTexture(pixels.data(), kSide, kSide, 5);
  int32_t frame = 0;
  for (auto _ : state) {
    frame = (frame + 1) % kFrames;
    frames.DecodeFrame(frame, pixels);
    benchmark::DoNotOptimize(texture->UpdatePixels(pixels.data()));
  }
  state.SetItemsProcessed(state.iterations());
  driver->ReleaseTexture(std::move(texture));
}
BENCHMARK(BM_DecodeAndUpload)->Unit(benchmark::kMicrosecond);

// Frames picked far apart in a long file cost what nearby ones do: offsets
// are found without summing the size table.
void BM_RandomAccess(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  const SPackedFile file(16, count);
  std::vector<uint8_t> pixels;
  uint32_t seed = 7;
  for (auto _ : state) {
    seed = seed * 1103515245u + 12345u;
    const auto frame = static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(count));
    benchmark::DoNotOptimize(file.frames.DecodeFrame(frame, pixels));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomAccess)->Arg(100)->Arg(10000);

}  // namespace
