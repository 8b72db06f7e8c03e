#include "tests/app/e2e/jackpot_table_opener.h"

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/widgets/list_view.h"
#include "libvint/display/display_object.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/x11_client_run.h"

namespace e2etest {

bool CJackpotTableOpener::Next(EStep to) {
  m_step = to;
  m_clicked = false;
  m_deadline.Restart();
  return to == kOpen;
}

bool CJackpotTableOpener::Step(CTalmirLobby* lobby) {
  libvint::IStage* main = lobby == nullptr ? nullptr : lobby->GetMainStage();
  libvint::IStage* modal = lobby == nullptr ? nullptr : lobby->GetModalStage();
  // One click on the shown button once it is enabled and at rest.
  const auto clickOnce = [&](libvint::IStage* stage, const char* name) {
    auto* button = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, name));
    if (!m_clicked && button != nullptr && button->IsEnabled() && CObjectRest::AtRest(stage, button))
      m_clicked = m_run.ClickShown(stage, name);
  };
  switch (m_step) {
    case kLogin: {
      if (lobby == nullptr || !lobby->IsLoggedIn() || !m_run.Client().StartupDestroyed()) return false;
      auto* menu =
          dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "lobbyMainSDIContainerMainMenu"));
      // "Tridora" is the main menu's fifth entry.
      if (menu == nullptr || !CObjectRest::AtRest(main, menu) ||
          !m_run.ClickShown(main, "lobbyMainSDIContainerMainMenu", 4 - menu->GetFirstShownPosition()))
        return false;
      return Next(kJackpotPage);
    }
    case kJackpotPage:
      if (CX11ClientRun::FindShownObject(modal, "tridoraBuyInPopupButtonPlay") != nullptr) return Next(kBuyInPopup);
      clickOnce(main, "tridoraPlayPageButtonPlay");
      return false;
    case kBuyInPopup:
      if (FirstListedModuleOf<tndpokerlib::CTridoraTableLibBase>()) return Next(kTableOpens);
      clickOnce(modal, "tridoraBuyInPopupButtonPlay");
      return false;
    case kTableOpens: {
      const auto opened = FirstListedModuleOf<tndpokerlib::CTridoraTableLibBase>();
      if (!opened || opened->IsLoading()) return false;
      m_table = opened;
      return Next(kOpen);
    }
    case kOpen:
      return true;
  }
  return false;
}

}  // namespace e2etest
