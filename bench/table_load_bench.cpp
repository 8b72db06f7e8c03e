// A table opened through the game-modules manager until it reports itself
// loaded (preloader shown, stages built from the table definition, seats and
// pots made, the background signalled), then destroyed. The first table of a
// kind reads and parses its definition file; later ones take it from the
// process cache. Both side by side on the headless window; the ratio is
// later / first. The first open reads a fresh copy of the definition each
// time, so that only the cache's part differs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "libvint/core/game_modules_manager.h"
#include "libvint/parts/engine_parts.h"
#include "tests/support/fake_home.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"

namespace {

class CLoadBench : public tabletest::CTableHandTest {
 public:
  void TestBody() override {}
  bool Start() {
    SetUp();
    if (::testing::Test::HasFailure()) return false;
    std::ifstream file(std::filesystem::path(m_app.Path()) / "assets" / "table" / "tableBase-Desktop.rdf.bin",
                       std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    m_definitionBytes = bytes.str();
    return !m_definitionBytes.empty() && OpenAndClose();
  }
  // The next open reads a definition no table has read yet.
  void UseFreshDefinition() {
    const std::string name = "assets/table/fresh" + std::to_string(++m_fresh) + ".rdf.bin";
    m_app.WriteFile(name, m_definitionBytes);
    m_definitionPath = "app:/" + name;
  }
  void UseCachedDefinition() { m_definitionPath = kCachedPath; }
  bool OpenAndClose() {
    std::shared_ptr<tabletest::CHandTable> table = OpenHandTable(ScriptTable());
    const bool loaded = table != nullptr;
    table.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
    return loaded;
  }

 private:
  static constexpr const char* kCachedPath = "app:/assets/table/tableBase-Desktop.rdf.bin";
  std::string m_definitionBytes;
  int m_fresh = 0;
};

CLoadBench* Bench() {
  static CLoadBench* bench = [] {
    libvint::RegisterEngineParts();
    static const CFakeHome home;
    auto* made = new CLoadBench();
    if (!made->Start()) return static_cast<CLoadBench*>(nullptr);
    return made;
  }();
  return bench;
}

void BM_FirstOpenToLoaded(benchmark::State& state) {
  CLoadBench* bench = Bench();
  if (bench == nullptr) {
    state.SkipWithError("the table did not open");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    bench->UseFreshDefinition();
    state.ResumeTiming();
    if (!bench->OpenAndClose()) state.SkipWithError("the table did not load");
  }
}
BENCHMARK(BM_FirstOpenToLoaded)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CachedOpenToLoaded(benchmark::State& state) {
  CLoadBench* bench = Bench();
  if (bench == nullptr) {
    state.SkipWithError("the table did not open");
    return;
  }
  bench->UseCachedDefinition();
  for (auto _ : state) {
    if (!bench->OpenAndClose()) state.SkipWithError("the table did not load");
  }
}
BENCHMARK(BM_CachedOpenToLoaded)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
