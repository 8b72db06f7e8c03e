#include "app/settings/register_settings_views.h"

#include <memory>

#include "app/lobby/lobby_sdi_container_child_views.h"
#include "app/settings/talmir_lobby_settings_tabbed_view.h"

void RegisterSettingsViews(CLobbySDIContainerChildViews& views) {
  views.Set(CTalmirLobbySettingsTabbedView::kViewType,
            [] { return std::make_shared<CTalmirLobbySettingsTabbedView>(); });
}
