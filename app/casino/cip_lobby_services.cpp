#include "app/casino/cip_lobby_services.h"

#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/core/iwindows_manager.h"
#include "tndpokerlib/casino/ipoker_cip_service.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/lobby/helpers/lobby_filters.h"
#include "tndpokerlib/media/icached_files_service.h"
#include "tndpokerlib/poker_service_container.h"
#include "tndpokerlib/query_poker_service.h"

SCIPLobbyServices TndMakeCIPLobbyServices() {
  SCIPLobbyServices services;
  services.casino = []() -> tndpokerlib::ITndPokerCIPService* {
    tndpokerlib::ITndPokerCIPService* casino = nullptr;
    return tndpokerlib::TndQueryPokerService(tndpokerlib::kCIPServiceGuid, &casino) ? casino : nullptr;
  };
  services.files = []() -> tndpokerlib::ITndCachedFilesService* {
    tndpokerlib::ITndCachedFilesService* files = nullptr;
    return tndpokerlib::TndQueryPokerService(tndpokerlib::kTndCachedFilesServiceGuid, &files) ? files : nullptr;
  };
  services.juggler = []() -> libvint::IJuggler* {
    libvint::CBoss* boss = libvint::CBoss::FindInstance();
    auto* windows = boss == nullptr ? nullptr : dynamic_cast<libvint::IWindowsManager*>(boss->GetWindowsManager());
    libvint::IWindow* main = windows == nullptr ? nullptr : windows->GetMainWindow();
    return main == nullptr ? nullptr : main->GetJuggler();
  };
  services.linkListener = []() -> std::shared_ptr<libvint::CEventListener> {
    const auto container = tndpokerlib::TndGetPokerServiceContainer();
    return container ? container->GetLinkTouchListener() : nullptr;
  };
  services.openLink = [](const TTndString<char>& linkId) {
    const auto container = tndpokerlib::TndGetPokerServiceContainer();
    return container && container->OpenLink(linkId, false);
  };
  services.text = [](const TTndString<char>& langId) -> TTndString<char> {
    libvint::CBoss* boss = libvint::CBoss::FindInstance();
    libvint::CLangLocalizer* texts = boss == nullptr ? nullptr : boss->GetLocalizer(nullptr);
    return texts == nullptr ? TTndString<char>() : texts->GetText(langId, false);
  };
  services.iconsLocation = []() -> TTndString<char> {
    auto* config = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(tndpokerlib::TndGetPokerDataStore(),
                                                                                   tndpokerlib::kAppConfigTableGuid);
    CTndVariant value;
    if (config == nullptr || !config->GetValue("cipLobbyIconsLocation", value)) return {};
    return value.GetType() == CTndVariant::TYPE_STRING ? TTndString<char>(value.ToString()) : TTndString<char>();
  };
  services.filtersPass = [](const CTndVariant& filters) { return tndpokerlib::TndEvaluateLobbyFilters(filters, true); };
  return services;
}
