#include "tndpokerlib/media/poker_media_services.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/tndpokerlib/media/media_engine_fixture.h"
#include "tndpokerlib/basic_poker_service_container.h"
#include "tndpokerlib/media/cached_files_service.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/media/poker_texture_services.h"

namespace tndpokerlib {
namespace {

class CPokerMediaServicesTest : public mediatest::CMediaEngineTest {};

TEST_F(CPokerMediaServicesTest, TheContainerCreatesTheThreeAtItsInitialisation) {
  CTndPokerServiceFactories factories;
  ASSERT_TRUE(TndRegisterPokerMediaServices(factories));
  EXPECT_FALSE(TndRegisterPokerMediaServices(factories)) << "one GUID names one service";
  EXPECT_TRUE(factories.ForTrigger(ETndServiceTrigger::LobbyStarted).empty());
  const auto created = factories.ForTrigger(ETndServiceTrigger::ContainerInit);
  ASSERT_EQ(created.size(), 3u);
  EXPECT_EQ(created[0].guid, kTndCachedFilesServiceGuid) << "the others load through the cached files";

  CTempDir folder;
  CTndVariant media;
  media.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin"));
  media.SetKey("assetPath", AssetFile("media/"));
  CTndVariant cache;
  cache.SetKey("folder", folder.Path());
  CTndVariant configuration;
  configuration.SetKey(CTndCachedFilesService::kConfigSection, cache);
  configuration.SetKey(CTndPokerTextureServices::kConfigSection, media);
  configuration.SetKey(CTndPokerSoundsManager::kConfigSection, media);
  CTndBasicPokerServiceContainer container(factories);
  container.CreateServices(ETndServiceTrigger::ContainerInit, configuration);

  ITndPokerLibService* service = nullptr;
  ASSERT_TRUE(container.QueryService(kTndCachedFilesServiceGuid, &service));
  EXPECT_NE(dynamic_cast<ITndCachedFilesService*>(service), nullptr);
  ASSERT_TRUE(container.QueryService(kTndPokerTextureServicesGuid, &service));
  auto* textures = dynamic_cast<ITndPokerTextureServices*>(service);
  ASSERT_NE(textures, nullptr);
  ASSERT_TRUE(container.QueryService(kTndPokerSoundsManagerGuid, &service));
  EXPECT_NE(dynamic_cast<CTndPokerSoundsManager*>(service), nullptr);
  EXPECT_TRUE(PassUntil([&] { return textures->GetCardDeckId() == "normal" && !Assets()->IsLoading(); }));
  container.Shutdown();
}

}  // namespace
}  // namespace tndpokerlib
