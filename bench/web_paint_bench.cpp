#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/browser/browser.h"
#include "platform/browser/browser_host.h"
#include "platform/browser/browser_process.h"
#include "platform/browser/client.h"
#include "platform/browser/render_handler.h"
#include "platform/browser/engine/wpe_view.h"

// The web engine's frames at 1280x720: what copying an exported frame into
// the layer's frame costs beside a plain memcpy of it, and how far behind
// the page's own frame count the painted frames of a 60 fps animation are.
namespace {

using namespace platform::browser;

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;
constexpr size_t kFrameBytes = static_cast<size_t>(kWidth) * kHeight * 4;

std::vector<uint8_t> Pattern(uint8_t seed) {
  std::vector<uint8_t> pixels(kFrameBytes);
  for (size_t offset = 0; offset < pixels.size(); ++offset) {
    pixels[offset] = static_cast<uint8_t>(offset * 7 + seed);
  }
  return pixels;
}

void BM_PlainMemcpy(benchmark::State& state) {
  const std::vector<uint8_t> frames[2] = {Pattern(1), Pattern(2)};
  std::vector<uint8_t> target(kFrameBytes);
  size_t index = 0;
  for (auto _ : state) {
    std::memcpy(target.data(), frames[index].data(), kFrameBytes);
    benchmark::DoNotOptimize(target.data());
    index ^= 1;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFrameBytes));
}
BENCHMARK(BM_PlainMemcpy);

// Every row changed (an animation over the whole page): compare, then copy.
void BM_CopyChangedRowsAllChanged(benchmark::State& state) {
  const std::vector<uint8_t> frames[2] = {Pattern(1), Pattern(2)};
  std::vector<uint8_t> target(kFrameBytes);
  size_t index = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        CWpeView::CopyChangedRows(frames[index].data(), kWidth, kHeight, kWidth * 4, target, false));
    index ^= 1;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFrameBytes));
}
BENCHMARK(BM_CopyChangedRowsAllChanged);

// A frame whose rows change only in their last pixel: the worst case, the
// whole row compared before it is copied.
void BM_CopyChangedRowsChangedAtRowEnds(benchmark::State& state) {
  std::vector<uint8_t> frames[2] = {Pattern(1), Pattern(1)};
  for (int32_t y = 0; y < kHeight; ++y) {
    frames[1][static_cast<size_t>(y) * kWidth * 4 + kWidth * 4 - 1] ^= 0xFF;
  }
  std::vector<uint8_t> target(kFrameBytes);
  size_t index = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        CWpeView::CopyChangedRows(frames[index].data(), kWidth, kHeight, kWidth * 4, target, false));
    index ^= 1;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFrameBytes));
}
BENCHMARK(BM_CopyChangedRowsChangedAtRowEnds);

// Paints a 1280x720 page whose requestAnimationFrame writes its frame count
// into the colour of the top-left pixel.
class CCountingClient : public CClient, public CRenderHandler, public std::enable_shared_from_this<CCountingClient> {
 public:
  std::shared_ptr<CRenderHandler> GetRenderHandler() override { return shared_from_this(); }
  void GetViewRect(const std::shared_ptr<CBrowser>&, SRect& rect) override { rect = SRect{0, 0, kWidth, kHeight}; }
  void OnPaint(const std::shared_ptr<CBrowser>&, EPaintElementType, const std::vector<SRect>&, const void* buffer,
               int width, int height) override {
    if (width != kWidth || height != kHeight) {
      return;
    }
    std::memcpy(texture.data(), buffer, kFrameBytes);
    const uint8_t* pixel = texture.data();
    lastCount = static_cast<int64_t>(pixel[2]) << 16 | static_cast<int64_t>(pixel[1]) << 8 | pixel[0];
    ++paints;
  }
  std::vector<uint8_t> texture = std::vector<uint8_t>(kFrameBytes);
  int64_t lastCount = -1;
  int64_t paints = 0;
};

constexpr const char* kAnimatedPage = R"HTML(<!DOCTYPE html>
<html><body style="margin:0;overflow:hidden">
<canvas id="c" width="1280" height="720"></canvas>
<script>
var context = document.getElementById('c').getContext('2d');
var count = 0;
function frame() {
  count += 1;
  context.fillStyle = 'hsl(' + (count * 3 % 360) + ',80%,50%)';
  context.fillRect(0, 0, 1280, 720);
  context.fillStyle = 'rgb(' + ((count >> 16) & 255) + ',' + ((count >> 8) & 255) + ',' + (count & 255) + ')';
  context.fillRect(0, 0, 4, 4);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script></body></html>)HTML";

// Each iteration waits for the next painted frame; "behind" is how many of
// the page's frames the painted one is behind the newest the page drew by
// the next paint, at most, and "fps" the paints a second.
void BM_AnimatedPageFramesReachTheTexture(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tnd-web-bench-XXXXXX").string();
  char* folder = ::mkdtemp(pattern.data());
  if (folder == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string page = std::string(folder) + "/animated.html";
  std::ofstream(page) << kAnimatedPage;
  SSettings settings;
  settings.fileRoots = {folder};
  CBrowserProcess::Initialize(SMainArgs{}, settings, nullptr, nullptr);
  const auto client = std::make_shared<CCountingClient>();
  SBrowserSettings browserSettings;
  browserSettings.windowlessFrameRate = 60;
  browserSettings.backgroundColor = 0xFFFFFFFF;
  SWindowInfo window;
  window.windowless = true;
  CBrowserProcess::CreateBrowser(window, client, "file://" + page, browserSettings);
  const auto pumpUntil = [&](int64_t paints) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (client->paints < paints && std::chrono::steady_clock::now() < deadline) {
      CBrowserProcess::WaitForWork(2);
      CBrowserProcess::DoMessageLoopWork();
    }
    return client->paints >= paints;
  };
  if (!pumpUntil(10)) {
    state.SkipWithError("the page did not paint");
  }
  int64_t maxSkip = 0;
  int64_t previous = client->lastCount;
  const auto start = std::chrono::steady_clock::now();
  int64_t frames = 0;
  for (auto _ : state) {
    if (!pumpUntil(client->paints + 1)) {
      state.SkipWithError("the page stopped painting");
      break;
    }
    maxSkip = std::max(maxSkip, client->lastCount - previous - 1);
    previous = client->lastCount;
    ++frames;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["fps"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0;
  state.counters["behind"] = static_cast<double>(maxSkip);
  for (const auto& browser : CBrowserProcess::GetBrowsers()) {
    browser->GetHost()->CloseBrowser(true);
  }
  CBrowserProcess::Shutdown();
  std::remove(page.c_str());
  ::rmdir(folder);
}
BENCHMARK(BM_AnimatedPageFramesReachTheTexture)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
