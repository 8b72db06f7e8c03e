#include "tests/app/e2e/client_closer.h"

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "platform/window_messages.h"
#include "platform/window_system.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"

namespace e2etest {

void CClientCloser::Next(EStep to) {
  m_step = to;
  m_clicked = false;
  m_deadline.Restart();
}

bool CClientCloser::ClickOnce(libvint::IGameModule& module, const char* name) {
  const CX11ClientRun::SShown shown = CX11ClientRun::FindShownOn(module, name);
  if (!m_clicked && shown.object != nullptr && CObjectRest::AtRest(shown.stage, shown.object))
    m_clicked = m_run.ClickShownOn(module, name);
  return m_clicked;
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
      if (table != nullptr && !table->IsClosing()) ClickOnce(*table, "tableMsgBoxButton0");
      return;
    case kTablesGone:
      if (!ListedModulesOf<tndpokerlib::CTndPokerTableBase>().empty()) return;
      platform::Windows().Post(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::kMsgClose, 0, 0);
      Next(kQuitting);
      return;
    case kQuitting:
      if (lobby != nullptr) ClickOnce(*lobby, "appFullScreenMsgBoxAccept");
      return;
  }
}

}  // namespace e2etest
