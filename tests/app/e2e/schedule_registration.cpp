#include "tests/app/e2e/schedule_registration.h"

#include "app/lobby/talmir_lobby.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/object_rest.h"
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
  m_clicked = false;
  m_deadline.Restart();
  return to == kDone;
}

std::string CScheduleRegistration::Phase() const {
  static const char* const kNames[] = {"login", "schedule", "row", "register", "buy-in", "done"};
  return kNames[m_phase];
}

bool CScheduleRegistration::Step(CTalmirLobby* lobby) {
  libvint::IStage* main = lobby == nullptr ? nullptr : lobby->GetMainStage();
  auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "mttScheduleListView"));
  // The phase's one click, on the shown object once it is at rest.
  const auto clickOnce = [&](libvint::IStage* stage, const char* name, int32_t child = -1) {
    libvint::IDisplayObject* shown = CX11ClientRun::FindShownObject(stage, name);
    if (!m_clicked && shown != nullptr && e2etest::CObjectRest::AtRest(stage, shown))
      m_clicked = m_run.ClickShown(stage, name, child);
  };
  switch (m_phase) {
    case kLogin:
      if (lobby == nullptr || !lobby->IsLoggedIn() || !m_run.Client().StartupDestroyed()) return false;
      return Next(kSchedule);
    case kSchedule: {
      // "Tournaments" is the main menu's third entry; the schedule lists the row.
      if (RowOf(list, m_trid) >= 0) return Next(kRow);
      auto* menu =
          dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "lobbyMainSDIContainerMainMenu"));
      if (menu != nullptr) clickOnce(main, "lobbyMainSDIContainerMainMenu", 2 - menu->GetFirstShownPosition());
      return false;
    }
    case kRow:
      if (CX11ClientRun::FindShownObject(main, "mttScheduleExpandedRowButtonRegister") != nullptr)
        return Next(kRegister);
      if (list != nullptr && CX11ClientRun::LayoutSettled(main, "mttScheduleListView"))
        clickOnce(main, "mttScheduleListView", RowOf(list, m_trid) - list->GetFirstShownPosition());
      return false;
    case kRegister:
      // The row expands to its buttons.
      clickOnce(main, "mttScheduleExpandedRowButtonRegister");
      return m_clicked ? Next(kBuyIn) : false;
    case kBuyIn:
      if (jsontest::ParseJson(m_run.Client().Double().Received("kind=xmpp&action=addPlayer", 0, 10)).Count() > 0)
        return Next(kDone);
      // The buy-in shows on the modal stage, or on the main one where the lobby has no modal.
      clickOnce(lobby->GetModalStage(), "mttBuyInPopupButtonBuyIn");
      clickOnce(main, "mttBuyInPopupButtonBuyIn");
      return false;
    case kDone:
      return true;
  }
  return true;
}
