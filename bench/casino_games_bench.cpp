#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/casino/poker_cip_service.h"

namespace {

using tndpokerlib::CTndPokerCIPService;

// A list of `count` web games as the operator sends it: every game in
// "home" and in one of eight categories, positions spread with ties.
CTndVariant GameList(int64_t count) {
  TndVariantVector games;
  for (int64_t i = 0; i < count; ++i) {
    CTndVariant game;
    const std::string id = "game" + std::to_string(i);
    game.SetKey("gameid", id.c_str());
    game.SetKey("fullname", ("Game " + std::to_string(i)).c_str());
    game.SetKey("gameplatform", "web");
    game.SetKey("new", i % 5 == 0);
    CTndVariant home;
    home.SetVector({TndMakeVariant(CTndVariant("home")), TndMakeVariant(CTndVariant(static_cast<int32_t>(count - i)))});
    CTndVariant other;
    const std::string category = "category" + std::to_string(i % 8);
    other.SetVector(
        {TndMakeVariant(CTndVariant(category.c_str())), TndMakeVariant(CTndVariant(static_cast<int32_t>(i / 3)))});
    CTndVariant tags;
    tags.SetVector({TndMakeVariant(std::move(home)), TndMakeVariant(std::move(other))});
    game.SetKey("tags", std::move(tags));
    games.push_back(TndMakeVariant(std::move(game)));
  }
  CTndVariant list;
  list.SetVector(std::move(games));
  return list;
}

// A started service without a store or peers: it parses and answers queries.
std::unique_ptr<CTndPokerCIPService> StartedService(int64_t count) {
  auto service = std::make_unique<CTndPokerCIPService>(tndpokerlib::STndTableServicesContext{}, nullptr);
  service->Init(CTndVariant());
  service->Start();
  service->SetRawGameList(GameList(count));
  return service;
}

// Cost per game of turning the reply's array into the map and categories.
void BM_ParseGameList(benchmark::State& state) {
  const auto service = StartedService(state.range(0));
  for (auto _ : state) service->ParseGameList();
  state.counters["per_game"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  service->Stop();
}
BENCHMARK(BM_ParseGameList)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Cost per game of the table widgets' query: the "home" games by position.
void BM_GetGamesInCategoryHome(benchmark::State& state) {
  const auto service = StartedService(state.range(0));
  service->ParseGameList();
  std::vector<tndpokerlib::SCIPGameInfo> games;
  for (auto _ : state) {
    games.clear();
    service->GetGamesInCategory("home", games);
    benchmark::DoNotOptimize(games.data());
  }
  if (games.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("not every game is in home");
  state.counters["per_game"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  service->Stop();
}
BENCHMARK(BM_GetGamesInCategoryHome)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
