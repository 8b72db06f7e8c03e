#include "app/shell/talmir_registrations.h"

#include "browser/web_view_creators.h"
#include "libvint/animation/animation_creators.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "tndpokerlib/media/poker_media_services.h"
#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/poker_service_factories.h"
#include "tndpokerlib/services/register_client_services.h"
#include "tndpokerlib/shell/poker_manager_accessors.h"

void TalmirRegisterApplicationParts(libvint::CGameModulesManager& modules, libvint::CDisplayObjectsCreator& creator,
                                    tndpokerlib::CTndPokerServiceFactories& services) {
  TalmirRegisterGameModules(modules);
  TalmirRegisterDisplayObjectTypes(creator);
  TalmirRegisterServices(services);
}

// "talmirStartup", "talmirLobby", the tables and "tndCIPWebGame" join here
// as their modules are built.
void TalmirRegisterGameModules(libvint::CGameModulesManager&) {}

void TalmirRegisterDisplayObjectTypes(libvint::CDisplayObjectsCreator& creator) {
  libvint::RegisterAnimationCreators(creator);
  libvint::RegisterWidgetCreators(creator);
  libvint::RegisterListViewCreators(creator);
  libvint::RegisterKeyFrameAnimationCreators(creator);
  libvint::RegisterScrollAndPageCreators(creator);
  tndpokerlib::RegisterWebViewCreators(creator);
}

void TalmirRegisterServices(tndpokerlib::CTndPokerServiceFactories& services) {
  tndpokerlib::TndRegisterHttpListenerPoolService(services);
  tndpokerlib::TndRegisterPokerMediaServices(services);
  tndpokerlib::RegisterClientServices(
      tndpokerlib::TndDefaultClientServicesContext([] { return tndpokerlib::TndGetPokerDataStore(); }), services);
}

void TalmirRegisterGpuPrograms() {}
