#include "tests/app/e2e/schedule_registration.h"

#include "app/lobby/talmir_lobby.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tests/support/operator_double.h"

namespace {

// The position of the tournament's row in the schedule's list; -1 while it is not listed.
int32_t RowOf(libvint::CListView* list, uint64_t trid) {
  if (list == nullptr || !list->GetDataProvider()) return -1;
  for (int32_t p = 0; p < list->GetDataProvider()->GetCount(); ++p) {
    if (jsontest::Member(list->GetDataProvider()->GetItem(p), "trid").ToUInt64() == trid) return p;
  }
  return -1;
}

}  // namespace

bool CScheduleRegistration::Next(EPhase to) {
  m_phase = to;
  m_since = m_run.Client().Frames();
  return to == kDone;
}

int32_t CScheduleRegistration::Waited() const { return m_run.Client().Frames() - m_since; }

std::string CScheduleRegistration::Phase() const {
  static const char* const kNames[] = {"login", "schedule", "row", "register", "buy-in", "done"};
  return kNames[m_phase];
}

bool CScheduleRegistration::Step(CTalmirLobby* lobby) {
  const int32_t waited = Waited();
  libvint::IStage* main = lobby == nullptr ? nullptr : lobby->GetMainStage();
  auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "mttScheduleListView"));
  switch (m_phase) {
    case kLogin:
      if (lobby == nullptr || !lobby->IsLoggedIn() || !m_run.Client().StartupDestroyed()) return false;
      return Next(kSchedule);
    case kSchedule: {
      // "Tournaments" is the main menu's third entry, clicked a second apart until the row is listed.
      if (RowOf(list, m_trid) >= 0) return Next(kRow);
      auto* menu =
          dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "lobbyMainSDIContainerMainMenu"));
      if (menu != nullptr && waited % 30 == 29)
        m_run.ClickShown(main, "lobbyMainSDIContainerMainMenu", 2 - menu->GetFirstShownPosition());
      return false;
    }
    case kRow:
      if (CX11ClientRun::FindShownObject(main, "mttScheduleExpandedRowButtonRegister") != nullptr)
        return Next(kRegister);
      if (list != nullptr && waited % 30 == 29)
        m_run.ClickShown(main, "mttScheduleListView", RowOf(list, m_trid) - list->GetFirstShownPosition());
      return false;
    case kRegister:
      if (waited < 30) return false;
      return m_run.ClickShown(main, "mttScheduleExpandedRowButtonRegister") ? Next(kBuyIn) : false;
    case kBuyIn:
      if (jsontest::ParseJson(m_run.Client().Double().Received("kind=xmpp&action=addPlayer", 0, 10)).Count() > 0)
        return Next(kDone);
      if (waited % 30 == 29 && !m_run.ClickShown(lobby->GetModalStage(), "mttBuyInPopupButtonBuyIn"))
        m_run.ClickShown(main, "mttBuyInPopupButtonBuyIn");
      return false;
    case kDone:
      return true;
  }
  return true;
}
