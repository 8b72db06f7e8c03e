#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "libvint/display/display_helpers.h"
#include "libvint/display/text_layout.h"
#include "libvint/media/font_face.h"

namespace {

constexpr double kFrameBudgetMs = 16.7;
constexpr size_t kGlyphs = 2000;

// The tests' font, so that the figures are those of a real face.
std::shared_ptr<libvint::CFontFace> LoadFont() {
  const auto path = std::filesystem::path(TND_TEST_DATA_DIR) / "media" / "DejaVuSansMono.ttf";
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  TTndString<char> error;
  return libvint::CFontFace::Create(std::move(bytes), error);
}

// Words of mixed length with colour codes and a paragraph break now and then.
TTndString<char> MakeText() {
  static const char* const kWords[] = {"raise", "{c1}all-in{d}", "fold", "check",
                                       "pot",   "blinds",        "river"};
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
  const double frameMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["glyphs"] = static_cast<double>(result.glyphs.size());
  state.counters["frame_ms"] = frameMs;
  state.counters["budget_share"] = frameMs / kFrameBudgetMs;
}
BENCHMARK(BM_TextLayout2000Glyphs)->Unit(benchmark::kMillisecond);

}  // namespace
