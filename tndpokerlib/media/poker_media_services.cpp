#include "tndpokerlib/media/poker_media_services.h"

#include <memory>

#include "tndpokerlib/media/cached_files_service.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/media/poker_texture_services.h"

namespace tndpokerlib {

bool TndRegisterPokerMediaServices(CTndPokerServiceFactories& factories) {
  const auto trigger = ETndServiceTrigger::ContainerInit;
  bool registered = factories.Register(trigger, kTndCachedFilesServiceGuid,
                                       [] { return std::make_shared<CTndCachedFilesService>(); });
  registered = factories.Register(trigger, kTndPokerTextureServicesGuid, [] {
    return std::make_shared<CTndPokerTextureServices>();
  }) && registered;
  return factories.Register(trigger, kTndPokerSoundsManagerGuid, [] {
    return std::make_shared<CTndPokerSoundsManager>();
  }) && registered;
}

}  // namespace tndpokerlib
