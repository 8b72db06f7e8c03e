#pragma once

#include "tndpokerlib/poker_service_factories.h"

namespace tndpokerlib {

// Registers the media services to be created with the container's
// initialisation, the cached files first (the others load through them):
// CTndCachedFilesService, CTndPokerTextureServices, CTndPokerSoundsManager.
// False when any GUID was taken already.
bool TndRegisterPokerMediaServices(CTndPokerServiceFactories& factories);

}  // namespace tndpokerlib
