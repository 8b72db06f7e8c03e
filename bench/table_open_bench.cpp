// What a table's opening reads before its stages exist: the preloader and
// the table definition of the asset set. The first table of a kind parses
// both files; every later one copies them out of the process caches. Both
// runs side by side; the ratio is cached / first.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/object.h"
#include "platform/folders.h"
#include "tndpokerlib/table/table_definition_cache.h"

namespace {

std::string AssetFile(const char* name) { return platform::folders::ExecutableDirectory() + "/assets/table/" + name; }

bool OpenDefinitions(tndpokerlib::CTndTableDefinitionCache& preloaders, tndpokerlib::CTndTableDefinitionCache& tables) {
  CTndObject preloader;
  CTndObject table;
  return preloaders.Load(AssetFile("tablePreloader-Desktop.rdf.bin"), preloader) &&
         tables.Load(AssetFile("tableBase-Desktop.rdf.bin"), table);
}

void BM_FirstTableOfAKind(benchmark::State& state) {
  for (auto _ : state) {
    tndpokerlib::CTndTableDefinitionCache preloaders;
    tndpokerlib::CTndTableDefinitionCache tables;
    if (!OpenDefinitions(preloaders, tables)) state.SkipWithError("build the assets target first");
  }
}
BENCHMARK(BM_FirstTableOfAKind);

void BM_LaterTableOfTheKind(benchmark::State& state) {
  tndpokerlib::CTndTableDefinitionCache preloaders;
  tndpokerlib::CTndTableDefinitionCache tables;
  if (!OpenDefinitions(preloaders, tables)) state.SkipWithError("build the assets target first");
  for (auto _ : state) benchmark::DoNotOptimize(OpenDefinitions(preloaders, tables));
}
BENCHMARK(BM_LaterTableOfTheKind);

}  // namespace
