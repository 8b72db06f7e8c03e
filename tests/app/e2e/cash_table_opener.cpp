#include "tests/app/e2e/cash_table_opener.h"

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "libvint/display/display_object.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/x11_client_run.h"

namespace e2etest {

bool CCashTableOpener::Next(EStep to) {
  m_step = to;
  m_clicked = false;
  m_deadline.Restart();
  return to == kOpen;
}

bool CCashTableOpener::Step(CTalmirLobby* lobby) {
  switch (m_step) {
    case kLogin: {
      if (lobby == nullptr || !lobby->IsLoggedIn() || !m_run.Client().StartupDestroyed()) return false;
      libvint::IStage* main = lobby->GetMainStage();
      auto* menu =
          dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "lobbyMainSDIContainerMainMenu"));
      // "Cash games" is the main menu's first entry.
      if (menu == nullptr || !CObjectRest::AtRest(main, menu) ||
          !m_run.ClickShown(main, "lobbyMainSDIContainerMainMenu", -menu->GetFirstShownPosition()))
        return false;
      m_before = ListedModulesOf<tndpokerlib::CCashGameTableLibBase>().size();
      return Next(kCashRow);
    }
    case kCashRow: {
      libvint::IStage* main = lobby == nullptr ? nullptr : lobby->GetMainStage();
      const CX11ClientRun::SListLook look = CX11ClientRun::LookAtList(main, "cashPlayPageGamesListView");
      if (look.rows <= m_row) return false;
      if (look.selected == m_row) return Next(kCashPlay);
      auto* list = CX11ClientRun::FindShownObject(main, "cashPlayPageGamesListView");
      if (!m_clicked && list != nullptr && CObjectRest::AtRest(main, list))
        m_clicked = m_run.ClickShown(main, "cashPlayPageGamesListView", m_row - look.firstShown);
      return false;
    }
    case kCashPlay: {
      // The play button takes the selection's state: enabled once the game may be played.
      if (ListedModulesOf<tndpokerlib::CCashGameTableLibBase>().size() > m_before) return Next(kTableOpens);
      libvint::IStage* main = lobby == nullptr ? nullptr : lobby->GetMainStage();
      auto* play =
          dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(main, "cashPlayPageButtonPlay"));
      if (!m_clicked && play != nullptr && play->IsEnabled() && CObjectRest::AtRest(main, play))
        m_clicked = m_run.ClickShown(main, "cashPlayPageButtonPlay");
      return false;
    }
    case kTableOpens: {
      const auto tables = ListedModulesOf<tndpokerlib::CCashGameTableLibBase>();
      // Listed in the order they opened: the new one is last.
      if (tables.size() <= m_before || tables.back()->IsLoading()) return false;
      m_table = tables.back();
      return Next(kOpen);
    }
    case kOpen:
      return true;
  }
  return false;
}

}  // namespace e2etest
