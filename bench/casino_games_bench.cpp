#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/variant.h"
#include "libvint/media/assets_manager.h"
#include "libvint/render/video_driver_directx11.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/core/test_window.h"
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

// A 64 x 64 icon as the operator serves it, different per game.
std::vector<uint8_t> IconPng(int64_t game) {
  platform::gpu::SRgbaImage image;
  image.width = 64;
  image.height = 64;
  image.pixels.resize(64 * 64 * 4);
  for (size_t at = 0; at < image.pixels.size(); at += 4) {
    image.pixels[at] = static_cast<uint8_t>(game * 37);
    image.pixels[at + 1] = static_cast<uint8_t>(at / 256);
    image.pixels[at + 2] = 0x40;
    image.pixels[at + 3] = 0xFF;
  }
  return platform::gpu::EncodePng(image).value_or(std::vector<uint8_t>());
}

// Cost per icon of the casino lobby's batch: every downloaded icon queued
// from memory into one assets-manager request of the "casinolobby" group,
// loaded, then the group freed as a hide does.
void BM_IconsToTextures(benchmark::State& state) {
  libvint_test::CTestWindow window{nullptr};
  libvint::CVideoDriverDirectX11 driver;
  driver.Init(&window, nullptr);
  libvint::CAssetsManager assets;
  assets.Initialize(&driver);
  std::vector<std::vector<uint8_t>> icons;
  for (int64_t i = 0; i < state.range(0); ++i) icons.push_back(IconPng(i));
  for (auto _ : state) {
    int64_t request = 0;
    if (assets.BeginRequest(request) != libvint::CAssetsManager::kRequestOpened) state.SkipWithError("busy");
    for (size_t i = 0; i < icons.size(); ++i) {
      assets.QueueTextureFromMemory(request, icons[i].data(), icons[i].size(),
                                    "iconCipLobbyCategory-game" + std::to_string(i), "casinolobby", true, true, true);
    }
    assets.StartLoading();
    while (assets.IsLoading()) std::this_thread::yield();
    if (assets.GetTexture("iconCipLobbyCategory-game0") == nullptr) state.SkipWithError("not loaded");
    assets.RemoveGroupResourcesByName("casinolobby", true);
    driver.ReleaseIdleResources();
  }
  state.counters["per_icon"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IconsToTextures)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
