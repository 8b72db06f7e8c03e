#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/display_bench_stage.h"
#include "libvint/display/3d_scene_display_object.h"
#include "libvint/display/image.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/controls/poker_control_programs.h"
#include "tndpokerlib/controls/poker_playing_card_3d.h"
#include "tndpokerlib/controls/poker_table_chip_stack_renderer.h"

namespace {

constexpr double kFrameBudgetMs = 33.3;
constexpr int32_t kWidth = 2048;
constexpr int32_t kHeight = 1152;
constexpr int32_t kSeats = 9;
const char* const kFaces[] = {"as", "kh", "qd", "jc", "ts", "9h", "8d", "7c", "6s", "5h"};

// A table-sized stage (2048 x 1152, one core: the software renderer draws on
// the calling thread) with the asset set's deck, chips and default avatar:
// `cards` 3D cards in a scene over the whole stage, 9 chip towers of 12 chips
// and 9 faded avatars. The peer draws the same pictures at the same places as
// plain images through the engine's 2D batch.
class CTableStage {
 public:
  CTableStage(int32_t cards, bool controls) : m_driver(MakeDriver(m_window)), m_support(m_driver.get()) {
    LoadAssets();
    libvint::TndSetAssetsManagerOverride(&m_assets);
    m_stage->SetSize(kWidth, kHeight);
    m_stage->SetLocked(true);
    auto scene = std::make_shared<libvint::C3DSceneDisplayObject>();
    scene->SetSize(kWidth, kHeight);
    m_stage->AddChild(scene);
    for (int32_t i = 0; i < cards; ++i) {
      const int32_t x = 200 + (i % 10) * 160;
      const int32_t y = 300 + (i / 10) * 220;
      const char* face = kFaces[i % 10];
      if (controls) {
        auto card = std::make_shared<CTndPokerPlayingCard3D>();
        card->SetDeckId("normal");
        card->SetFaceId(face, false);
        card->SetPosition3D(x, y, 0);
        card->SetRotationX(180.0f);
        scene->AddChild(card);
      } else {
        scene->AddChild(Flat(std::string("normal/card-") + face, x - 32, y - 45, 65, 90));
      }
    }
    for (int32_t seat = 0; seat < kSeats; ++seat) {
      const int32_t x = 100 + seat * 210;
      if (controls) {
        auto tower = std::make_shared<tndpokerlib::CTndPokerTableChipStackRenderer>();
        tower->LoadDefinition(MapRecord());
        tower->SetPosition(x, 1000);
        tower->SetValue(137562637, true);
        m_stage->AddChild(tower);
        auto avatar = std::make_shared<tndpokerlib::CTndPokerAvatar>();
        avatar->SetTexture(m_assets.GetTexture("avatar_default"));
        avatar->SetFadedBottom(0.6f);
        avatar->SetScaleType(libvint::kScaleFitXY);
        avatar->SetPosition(x, 820);
        avatar->SetSize(128, 128);
        m_stage->AddChild(avatar);
      } else {
        for (int32_t chip = 0; chip < 12; ++chip) m_stage->AddChild(Flat("chip/chip_2500", x, 1000 - 7 * chip, 30, 14));
        m_stage->AddChild(Flat("avatar_default", x, 820, 128, 128));
      }
    }
  }
  ~CTableStage() {
    m_stage.reset();
    libvint::TndSetAssetsManagerOverride(nullptr);
  }

  bool Ready() const { return m_assets.GetTexture("normal/card-as") && m_assets.GetTexture("chip/chip_1"); }
  void Frame() { displaybench::DrawFrame(*m_driver, m_support, *m_stage); }

 private:
  static std::unique_ptr<libvint::CVideoDriverDirectX11> MakeDriver(SBenchWindow& window) {
    static const bool registered = [] {
      tndpokerlib::TndRegisterPokerControlPrograms();
      return true;
    }();
    (void)registered;
    return MakeBenchDriver(window);
  }
  static CTndVariant MapRecord() {
    CTndVariant record;
    record.SetKey("chipsTowerHeightLimit", 12u);
    return record;
  }
  void LoadAssets() {
    m_assets.Initialize(m_driver.get());
    int64_t request = 0;
    m_assets.BeginRequest(request);
    const auto queue = [&](libvint::EAssetKind kind, const char* id, const char* file) {
      CTndVariant record;
      record.SetKey("id", id);
      record.SetKey("file", (std::string(TND_ASSETS_DIR) + "/media/" + file).c_str());
      m_assets.QueueAssetRecord(request, kind, record);
    };
    queue(libvint::EAssetKind::kAtlas, "normal", "decks/normal.xml");
    queue(libvint::EAssetKind::kAtlas, "chips", "chips.xml");
    queue(libvint::EAssetKind::kTexture, "avatar_default", "avatars/default.png");
    m_assets.StartLoading();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (m_assets.IsLoading() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  }
  std::shared_ptr<libvint::CImage> Flat(const std::string& picture, int32_t x, int32_t y, int32_t w, int32_t h) {
    auto image = std::make_shared<libvint::CImage>();
    image->SetTexture(m_assets.GetTexture(picture.c_str()));
    image->SetScaleType(libvint::kScaleFitXY);
    image->SetPosition(x, y);
    image->SetSize(w, h);
    return image;
  }

  SBenchWindow m_window{kWidth, kHeight};
  std::unique_ptr<libvint::CVideoDriverDirectX11> m_driver;
  libvint::CRenderSupport m_support;
  libvint::CAssetsManager m_assets;
  std::shared_ptr<libvint::CStage> m_stage = std::make_shared<libvint::CStage>(nullptr);
};

void Run(benchmark::State& state, bool controls) {
  CTableStage table(static_cast<int32_t>(state.range(0)), controls);
  if (!table.Ready()) {
    state.SkipWithError("the asset set's pictures did not load");
    return;
  }
  table.Frame();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) table.Frame();
  const double frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["frame_ms"] = frameMs;
  state.counters["budget_share"] = frameMs / kFrameBudgetMs;
}

// One frame of the controls: 3D cards, chip towers and avatars with their programs.
void BM_PokerControlsFrame(benchmark::State& state) { Run(state, true); }
// The peer: the same pictures as flat images in the engine's 2D batch.
void BM_FlatImagesPeerFrame(benchmark::State& state) { Run(state, false); }

// 0, 20 and 40 cards: the difference per card is what each added card costs.
BENCHMARK(BM_PokerControlsFrame)->Arg(0)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatImagesPeerFrame)->Arg(0)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
