#include "tndpokerlib/table/poker_table_replay_ui.h"

#include <cinttypes>

#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/core/istage.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

namespace {

// Holds the lock of a stage (the lock every change of its display tree takes).
class CStageLock {
 public:
  explicit CStageLock(libvint::IStage* stage) : m_object(dynamic_cast<libvint::CDisplayObject*>(stage)) {
    if (m_object != nullptr) m_object->Lock();
  }
  ~CStageLock() {
    if (m_object != nullptr) m_object->Unlock();
  }
  CStageLock(const CStageLock&) = delete;
  CStageLock& operator=(const CStageLock&) = delete;

 private:
  libvint::CDisplayObject* m_object;
};

template <class TObject>
std::shared_ptr<TObject> Find(libvint::IStage* stage, const TTndString<char>& name) {
  return std::dynamic_pointer_cast<TObject>(stage->FindObjectByNameShared(name));
}

void SetVisible(const std::shared_ptr<libvint::CDisplayObject>& object, bool visible) {
  if (object) object->SetVisible(visible);
}

void SetEnabled(const std::shared_ptr<libvint::CDisplayObject>& object, bool enabled) {
  if (object) object->SetEnabled(enabled);
}

bool Is(libvint::IDisplayObject* sender, const std::shared_ptr<libvint::CDisplayObject>& object) {
  return object && sender == object.get();
}

}  // namespace

int32_t CTndPokerTableReplayUI::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_shown || m_controls == nullptr) return -1;
  if (sender != nullptr && id == kClickMessage) {
    const SControls& c = *m_controls;
    const struct {
      const std::shared_ptr<libvint::CDisplayObject>& button;
      uint32_t message;
    } buttons[] = {
        {c.previousHand, VRM_TNDPOKERLIB_REPLAY_PREV_HAND},
        {c.nextHand, VRM_TNDPOKERLIB_REPLAY_NEXT_HAND},
        {c.previousStep, VRM_TNDPOKERLIB_REPLAY_PREV_STEP},
        {c.nextStep, VRM_TNDPOKERLIB_REPLAY_NEXT_STEP},
        {c.play, VRM_TNDPOKERLIB_REPLAY_PLAY},
        {c.stop, VRM_TNDPOKERLIB_REPLAY_STOP},
        {c.gotoStart, VRM_TNDPOKERLIB_REPLAY_GOTO_START},
        {c.gotoEnd, VRM_TNDPOKERLIB_REPLAY_GOTO_END},
        {c.gotoFlop, VRM_TNDPOKERLIB_REPLAY_GOTO_FLOP},
        {c.gotoTurn, VRM_TNDPOKERLIB_REPLAY_GOTO_TURN},
        {c.gotoRiver, VRM_TNDPOKERLIB_REPLAY_GOTO_RIVER},
    };
    for (const auto& button : buttons) {
      if (!Is(sender, button.button)) continue;
      if (button.message == VRM_TNDPOKERLIB_REPLAY_PLAY) SetStopped(false);
      if (button.message == VRM_TNDPOKERLIB_REPLAY_STOP) SetStopped(true);
      Post(button.message);
      return 0;
    }
    return -1;
  }
  if (sender == nullptr && id == libvint::VRM_LIBVINT_LANGUAGE_LOADED) RefreshHandIdText();
  return -1;
}

void CTndPokerTableReplayUI::Post(uint32_t id) {
  auto* stage = dynamic_cast<libvint::CDisplayObject*>(m_stage);
  if (stage != nullptr) stage->PostMessage(id, CTndVariant());
}

void CTndPokerTableReplayUI::SetStopped(bool stopped) {
  if (stopped == m_stopped || m_controls == nullptr) return;
  m_stopped = stopped;
  UpdatePlayStop();
}

void CTndPokerTableReplayUI::UpdatePlayStop() {
  if (m_controls == nullptr) return;
  CStageLock lock(m_stage);
  SetVisible(m_controls->play, m_stopped);
  SetVisible(m_controls->stop, !m_stopped);
}

void CTndPokerTableReplayUI::SetHandId(uint64_t handId) {
  if (handId == m_handId) return;
  m_handId = handId;
  RefreshHandIdText();
}

void CTndPokerTableReplayUI::RefreshHandIdText() {
  if (m_controls == nullptr || !m_controls->handIdText) return;
  CStageLock lock(m_stage);
  libvint::CTextField& text = *m_controls->handIdText;
  if (m_handId != 0) {
    libvint::CLangLocalizer* texts = m_localizer;
    if (texts == nullptr) {
      libvint::CBoss* boss = libvint::CBoss::FindInstance();
      texts = boss != nullptr ? boss->GetLocalizer(nullptr) : nullptr;
    }
    const TTndString<char> prefix =
        texts != nullptr ? texts->GetText(kHandIdTextId, true) : TTndString<char>(kHandIdTextId);
    text.SetText(TTndString<char>::Format("%s %" PRIu64, prefix.c_str(), m_handId));
  }
  text.SetVisible(m_handId != 0);
}

void CTndPokerTableReplayUI::SetButtonsState(bool atStart, bool atEnd, bool hasPreviousHand, bool hasNextHand,
                                             bool hasFlop, bool hasTurn, bool hasRiver) {
  if (m_controls == nullptr) return;
  m_hasPreviousHand = hasPreviousHand;
  m_hasNextHand = hasNextHand;
  m_stepBackAllowed = !atStart;
  m_startAllowed = !atStart;
  m_stepForwardAllowed = !atEnd;
  m_endAllowed = !atEnd;
  m_flopAllowed = hasFlop;
  m_turnAllowed = hasTurn;
  m_riverAllowed = hasRiver;
  ApplyButtonsState();
}

void CTndPokerTableReplayUI::ApplyButtonsState() {
  CStageLock lock(m_stage);
  SetVisible(m_controls->previousHand, m_hasPreviousHand);
  SetVisible(m_controls->nextHand, m_hasNextHand);
  SetEnabled(m_controls->previousStep, m_stepBackAllowed);
  SetEnabled(m_controls->gotoStart, m_startAllowed);
  SetEnabled(m_controls->nextStep, m_stepForwardAllowed);
  SetEnabled(m_controls->gotoEnd, m_endAllowed);
  SetEnabled(m_controls->gotoFlop, m_flopAllowed);
  SetEnabled(m_controls->gotoTurn, m_turnAllowed);
  SetEnabled(m_controls->gotoRiver, m_riverAllowed);
}

void CTndPokerTableReplayUI::BindButtons(libvint::IStage* stage) {
  if (stage == nullptr) return;
  SControls& c = m_boundControls[stage];
  if (!c.root) {
    const TTndString<char>& n = m_rootName;
    c.root = Find<libvint::CDisplayObject>(stage, n);
    c.previousHand = Find<libvint::CDisplayObject>(stage, n + "ButtonPrevHand");
    c.nextHand = Find<libvint::CDisplayObject>(stage, n + "ButtonNextHand");
    c.handIdText = Find<libvint::CTextField>(stage, n + "HandIdText");
    c.play = Find<libvint::CDisplayObject>(stage, n + "ButtonPlay");
    c.stop = Find<libvint::CDisplayObject>(stage, n + "ButtonStop");
    c.previousStep = Find<libvint::CDisplayObject>(stage, n + "ButtonPrevStep");
    c.nextStep = Find<libvint::CDisplayObject>(stage, n + "ButtonNextStep");
    c.gotoStart = Find<libvint::CDisplayObject>(stage, n + "ButtonGotoStart");
    c.gotoEnd = Find<libvint::CDisplayObject>(stage, n + "ButtonGotoEnd");
    c.gotoFlop = Find<libvint::CDisplayObject>(stage, n + "ButtonGotoFlop");
    c.gotoTurn = Find<libvint::CDisplayObject>(stage, n + "ButtonGotoTurn");
    c.gotoRiver = Find<libvint::CDisplayObject>(stage, n + "ButtonGotoRiver");
  }
  m_controls = &c;
}

bool CTndPokerTableReplayUI::Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) {
  if (!parent || parent->GetStage() == nullptr) return false;
  if (parent->GetName().empty()) return false;
  m_rootName = parent->GetName();
  m_stage = parent->GetStage();
  m_shown = parent->IsVisible();
  BindButtons(m_stage);
  // A definition shows play and stop alike: a shown bar starts stopped.
  if (m_shown) UpdatePlayStop();
  return true;
}

bool CTndPokerTableReplayUI::Show(bool show) {
  if (show == m_shown || m_stage == nullptr || m_controls == nullptr) return false;
  CStageLock lock(m_stage);
  if (show) {
    BindButtons(m_stage);
    RefreshHandIdText();
    UpdatePlayStop();
  }
  SetVisible(m_controls->root, show);
  m_shown = show;
  return true;
}

void CTndPokerTableReplayUI::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_controls == nullptr) return;
  CStageLock lock(m_stage);
  SetVisible(m_controls->root, false);
}

void CTndPokerTableReplayUI::Resize(int32_t, libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_stage = stage;
  if (!m_shown) return;
  CStageLock lock(m_stage);
  BindButtons(m_stage);
  RefreshHandIdText();
  UpdatePlayStop();
  ApplyButtonsState();
  SetVisible(m_controls->root, true);
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTableReplayUI::GetRootObject() {
  return m_controls != nullptr ? m_controls->root : nullptr;
}

}  // namespace tndpokerlib
