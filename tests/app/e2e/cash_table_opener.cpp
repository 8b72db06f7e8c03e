#include "tests/app/e2e/cash_table_opener.h"

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/x11_client_run.h"

namespace e2etest {

int32_t CCashTableOpener::Waited() const { return m_run.Client().Frames() - m_since; }

bool CCashTableOpener::Next(EStep to) {
  m_step = to;
  m_since = m_run.Client().Frames();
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
      if (menu == nullptr || !m_run.ClickShown(main, "lobbyMainSDIContainerMainMenu", -menu->GetFirstShownPosition()))
        return false;
      m_before = ListedModulesOf<tndpokerlib::CCashGameTableLibBase>().size();
      return Next(kCashRow);
    }
    case kCashRow: {
      libvint::IStage* main = lobby == nullptr ? nullptr : lobby->GetMainStage();
      auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "cashPlayPageGamesListView"));
      if (list == nullptr || !list->GetDataProvider() || list->GetDataProvider()->GetCount() <= m_row) return false;
      if (list->GetSelectedPosition() == m_row) return Next(kCashPlay);
      if (Waited() % 30 == 29)
        m_run.ClickShown(main, "cashPlayPageGamesListView", m_row - list->GetFirstShownPosition());
      return false;
    }
    case kCashPlay:
      // The play button takes the selection's state: pressed until a cash table opens.
      if (ListedModulesOf<tndpokerlib::CCashGameTableLibBase>().size() > m_before) return Next(kTableOpens);
      if (lobby != nullptr && Waited() % 30 == 29) m_run.ClickShown(lobby->GetMainStage(), "cashPlayPageButtonPlay");
      return false;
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
