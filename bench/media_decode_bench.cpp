#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "libvint/media/assets_manager.h"
#include "libvint/media/bitmap.h"
#include "libvint/media/bitmap_loaders.h"
#include "libvint/render/video_driver_directx11.h"
#include "tests/libvint/core/test_window.h"

namespace {

constexpr int32_t kAtlasSide = 2048;
constexpr int32_t kPhotoSide = 1024;
constexpr int32_t kIconSide = 16;

// An atlas-like page: opaque shapes, soft edges and transparent gaps, so
// that the PNG compresses as real atlases do; and a photo-like gradient
// with texture for the JPEG.
std::vector<uint8_t> MakePixels(int32_t side, int channels, bool atlas) {
  std::vector<uint8_t> pixels(static_cast<size_t>(side) * static_cast<size_t>(side) * channels);
  uint32_t noise = 12345;
  for (int32_t y = 0; y < side; ++y) {
    for (int32_t x = 0; x < side; ++x) {
      noise = noise * 1103515245u + 12345u;
      uint8_t* p = &pixels[(static_cast<size_t>(y) * side + x) * channels];
      const int cell = (x / 128 + y / 96) % 4;
      p[0] = static_cast<uint8_t>(atlas ? cell * 60 : (x * 255 / side) ^ (noise >> 28));
      p[1] = static_cast<uint8_t>(atlas ? (x % 128) * 2 : (y * 255 / side) + (noise >> 29));
      p[2] = static_cast<uint8_t>(atlas ? (y % 96) * 2 : ((x + y) / 8) & 255);
      if (channels == 4) p[3] = static_cast<uint8_t>(cell == 3 ? 0 : (x % 128 < 4 ? 128 : 255));
    }
  }
  return pixels;
}

std::string WritePng(const std::string& path, int32_t side) {
  const std::vector<uint8_t> pixels = MakePixels(side, 4, true);
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(side);
  image.height = static_cast<png_uint_32>(side);
  image.format = PNG_FORMAT_RGBA;
  png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr);
  return path;
}

std::string WriteJpeg(const std::string& path) {
  const std::vector<uint8_t> pixels = MakePixels(kPhotoSide, 3, false);
  FILE* file = std::fopen(path.c_str(), "wb");
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = kPhotoSide;
  cinfo.image_height = kPhotoSide;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 85, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(&pixels[static_cast<size_t>(cinfo.next_scanline) * kPhotoSide * 3]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(file);
  return path;
}

// The two files, written once into a temporary folder that goes at exit.
struct SFiles {
  SFiles() : folder(std::filesystem::temp_directory_path() / ("media_bench_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder);
    png = WritePng((folder / "atlas.png").string(), kAtlasSide);
    icon = WritePng((folder / "icon.png").string(), kIconSide);
    jpeg = WriteJpeg((folder / "photo.jpg").string());
  }
  ~SFiles() { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
  std::string png;
  std::string icon;
  std::string jpeg;
};

const SFiles& Files() {
  static const SFiles files;
  return files;
}

// An assets manager on an initialised Direct3D 11 driver, as the engine has.
struct SAssets {
  SAssets() {
    driver.Init(&window, nullptr);
    assets.Initialize(&driver);
  }
  libvint_test::CTestWindow window{nullptr};
  libvint::CVideoDriverDirectX11 driver;
  libvint::CAssetsManager assets;
};

// One whole request: queue, start, wait for the loader threads, release.
void LoadThroughAssetsManager(benchmark::State& state, const std::string& path) {
  SAssets loader;
  for (auto _ : state) {
    int64_t request = 0;
    loader.assets.BeginRequest(request);
    loader.assets.QueueTextureFromFile(request, path.c_str(), "picture", "", false, false, false);
    loader.assets.StartLoading();
    // Polled by yielding, as near as a poll gets to the client's wait on the
    // loaded message: a nap of microseconds lasts the kernel's timer slack
    // (about 50 us), more than a small request takes.
    while (loader.assets.IsLoading()) std::this_thread::yield();
    if (loader.assets.GetTexture("picture") == nullptr) state.SkipWithError("not loaded");
    loader.assets.ReleaseTexture("picture", true);
    loader.driver.ReleaseIdleResources();
  }
}

// The engine's decoder alone on the file's bytes, read each time as the
// references do: what of the asset manager's time is decoding.
void DecodeAlone(benchmark::State& state, const std::string& path) {
  libvint::CBitmapLoaders loaders;
  loaders.RegisterBuiltInLoaders();
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    libvint::CBitmap bitmap;
    TTndString<char> error;
    if (!loaders.Load(bytes.data(), bytes.size(), bitmap, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(bitmap.GetPixels());
  }
}

void BM_BitmapLoadersPng2048(benchmark::State& state) { DecodeAlone(state, Files().png); }

void BM_BitmapLoadersJpeg1024(benchmark::State& state) { DecodeAlone(state, Files().jpeg); }

void BM_AssetsManagerPngAtlas2048(benchmark::State& state) { LoadThroughAssetsManager(state, Files().png); }

void LibpngSimplestDecode(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_file(&image, path.c_str());
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
}

void BM_LibpngSimplestDecode2048(benchmark::State& state) { LibpngSimplestDecode(state, Files().png); }

// A request of one small picture, where the hand-off between the loader
// threads is most of the cost, beside libpng's decode of the same file.
void BM_AssetsManagerPngIcon16(benchmark::State& state) { LoadThroughAssetsManager(state, Files().icon); }

void BM_LibpngSimplestDecode16(benchmark::State& state) { LibpngSimplestDecode(state, Files().icon); }

void BM_AssetsManagerJpeg1024(benchmark::State& state) { LoadThroughAssetsManager(state, Files().jpeg); }

void BM_LibjpegSimplestDecode1024(benchmark::State& state) {
  for (auto _ : state) {
    FILE* file = std::fopen(Files().jpeg.c_str(), "rb");
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    const size_t stride = static_cast<size_t>(cinfo.output_width) * cinfo.output_components;
    std::vector<uint8_t> pixels(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = &pixels[cinfo.output_scanline * stride];
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    benchmark::DoNotOptimize(pixels.data());
  }
}

BENCHMARK(BM_BitmapLoadersPng2048)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BitmapLoadersJpeg1024)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AssetsManagerPngAtlas2048)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibpngSimplestDecode2048)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AssetsManagerPngIcon16)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_LibpngSimplestDecode16)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_AssetsManagerJpeg1024)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibjpegSimplestDecode1024)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
