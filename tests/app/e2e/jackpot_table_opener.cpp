#include "tests/app/e2e/jackpot_table_opener.h"

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/x11_client_run.h"

namespace e2etest {

int32_t CJackpotTableOpener::Waited() const { return m_run.Client().Frames() - m_since; }

bool CJackpotTableOpener::Next(EStep to) {
  m_step = to;
  m_since = m_run.Client().Frames();
  return to == kOpen;
}

bool CJackpotTableOpener::Step(CTalmirLobby* lobby) {
  libvint::IStage* main = lobby == nullptr ? nullptr : lobby->GetMainStage();
  libvint::IStage* modal = lobby == nullptr ? nullptr : lobby->GetModalStage();
  switch (m_step) {
    case kLogin: {
      if (lobby == nullptr || !lobby->IsLoggedIn() || !m_run.Client().StartupDestroyed()) return false;
      auto* menu =
          dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "lobbyMainSDIContainerMainMenu"));
      // "Tridora" is the main menu's fifth entry.
      if (menu == nullptr || Waited() < 30 ||
          !m_run.ClickShown(main, "lobbyMainSDIContainerMainMenu", 4 - menu->GetFirstShownPosition()))
        return false;
      return Next(kJackpotPage);
    }
    case kJackpotPage:
      if (CX11ClientRun::FindShownObject(modal, "tridoraBuyInPopupButtonPlay") != nullptr) return Next(kBuyInPopup);
      if (Waited() % 30 == 29) m_run.ClickShown(main, "tridoraPlayPageButtonPlay");
      return false;
    case kBuyInPopup:
      if (FirstListedModuleOf<tndpokerlib::CTridoraTableLibBase>()) return Next(kTableOpens);
      if (Waited() % 30 == 29) m_run.ClickShown(modal, "tridoraBuyInPopupButtonPlay");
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
