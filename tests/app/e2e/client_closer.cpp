#include "tests/app/e2e/client_closer.h"

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "platform/window_messages.h"
#include "platform/window_system.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"

namespace e2etest {

int32_t CClientCloser::Waited() const { return m_run.Client().Frames() - m_since; }

void CClientCloser::Next(EStep to) {
  m_step = to;
  m_since = m_run.Client().Frames();
}

bool CClientCloser::Start(tndpokerlib::CTndPokerTableBase& table) {
  const CX11ClientRun::SShown board = CX11ClientRun::FindShownOn(table, "tableCardsScene");
  if (board.stage == nullptr) return false;
  platform::Windows().Post(board.stage->GetWindow()->GetNativeHandle(), platform::kMsgClose, 0, 0);
  Next(kLeaving);
  return true;
}

void CClientCloser::Step(CTalmirLobby* lobby, tndpokerlib::CTndPokerTableBase* table) {
  switch (m_step) {
    case kNotStarted:
      return;
    case kLeaving:
      if (jsontest::ParseJson(m_run.Client().Double().Received("kind=xmpp&action=leave")).Count() > 0) {
        Next(kTablesGone);
        return;
      }
      // A closing table's window frees its stages on its own thread: looking
      // for the question's button there could read a freed stage.
      if (table != nullptr && !table->IsClosing() && Waited() % 30 == 29)
        m_run.ClickShownOn(*table, "tableMsgBoxButton0");
      return;
    case kTablesGone:
      if (!ListedModulesOf<tndpokerlib::CTndPokerTableBase>().empty()) return;
      platform::Windows().Post(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::kMsgClose, 0, 0);
      Next(kQuitting);
      return;
    case kQuitting:
      if (lobby != nullptr && Waited() % 30 == 29) m_run.ClickShownOn(*lobby, "appFullScreenMsgBoxAccept");
      return;
  }
}

}  // namespace e2etest
