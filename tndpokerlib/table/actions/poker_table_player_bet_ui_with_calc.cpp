#include "tndpokerlib/table/actions/poker_table_player_bet_ui_with_calc.h"

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/actions/poker_table_player_enter_bet_calculator_view.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/tablecore/table_values.h"

namespace tndpokerlib {

namespace {

constexpr const char* kDefaultKeypadContainer = "tabelBetUICalculatorView";

void SetPartVisible(const std::weak_ptr<libvint::CDisplayObject>& part, bool visible) {
  if (const auto locked = part.lock()) locked->SetVisible(visible);
}

}  // namespace

CTndPokerTablePlayerBetUIWithCalc::CTndPokerTablePlayerBetUIWithCalc(ITndPokerTable* table,
                                                                     CTndPokerTablePlayerActionUI* panel)
    : CTndPokerTablePlayerBetUI(table, panel) {}

CTndPokerTablePlayerBetUIWithCalc::~CTndPokerTablePlayerBetUIWithCalc() = default;

std::unique_ptr<CTndPokerTablePlayerBetUI::SBetControls> CTndPokerTablePlayerBetUIWithCalc::NewControls() {
  return std::make_unique<SCalcControls>();
}

void CTndPokerTablePlayerBetUIWithCalc::BindExtraControls(libvint::IStage* stage, SBetControls& controls) {
  auto& calc = static_cast<SCalcControls&>(controls);
  const auto root = controls.root.lock();
  if (stage == nullptr || !root || !calc.openCalculator.expired()) return;
  calc.openCalculator = std::dynamic_pointer_cast<libvint::CDisplayObject>(
      stage->FindObjectByNameUnderShared("betButtonOpenCalculator", root.get()));
  // Definitions do not hide objects: the keypad shows only when opened.
  if (m_keypad && m_keypad->IsShown()) return;
  if (const auto keypad = TndViewFindOnStageShared(stage, KeypadContainer())) keypad->SetVisible(false);
}

TTndString<char> CTndPokerTablePlayerBetUIWithCalc::KeypadContainer() const {
  const CTndVariant* id = TndRecord::MemberPointer(m_createParams, "calculatorViewContainerId");
  return id != nullptr && id->GetType() == CTndVariant::TYPE_STRING ? id->GetStringRef()
                                                                    : TTndString<char>(kDefaultKeypadContainer);
}

void CTndPokerTablePlayerBetUIWithCalc::SetBetButtonsVisible(bool visible) {
  if (m_controls == nullptr) return;
  SetPartVisible(m_controls->minus, visible);
  SetPartVisible(m_controls->plus, visible);
  SetPartVisible(m_controls->reset, visible);
  for (const auto& button : m_controls->quickButtons) SetPartVisible(button, visible);
}

void CTndPokerTablePlayerBetUIWithCalc::OpenKeypad() {
  if (!m_keypad) {
    auto keypad = std::make_unique<CTndPokerTablePlayerEnterBetCalculatorView>(m_table);
    if (keypad->Create(m_stage->FindObjectByNameShared(KeypadContainer()), CTndVariant())) m_keypad = std::move(keypad);
  }
  if (!m_keypad) return;
  // The keypad counts the round's total, the bet already in front included, as the player sees it.
  m_keypad->SetRange(TndAddSaturated(GetMin(), m_roundBet), TndAddSaturated(GetMax(), m_roundBet), m_step);
  m_keypad->Show(true);
}

int32_t CTndPokerTablePlayerBetUIWithCalc::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                     const CTndVariant& data) {
  if (m_stage == nullptr || sender == nullptr || m_controls == nullptr || !m_shown) return -1;
  const auto open = static_cast<SCalcControls*>(m_controls)->openCalculator.lock();
  if (id == kClick && open && sender == open.get()) {
    OpenKeypad();
    return 0;
  }
  switch (id) {
    case VRM_TNDPOKERLIB_BET_CALCULATOR_SHOWN: {
      const CTndStageLock lock(m_stage);
      SetBetButtonsVisible(false);
      return 0;
    }
    case VRM_TNDPOKERLIB_BET_CALCULATOR_HIDDEN: {
      const CTndStageLock lock(m_stage);
      SetBetButtonsVisible(true);
      return 0;
    }
    case VRM_TNDPOKERLIB_BET_CALCULATOR_VALUE_ENTERED: {
      const CTndStageLock lock(m_stage);
      SetValue(TndSubtractSaturated(TndTableReadInt64(&data), m_roundBet));
      SetBetButtonsVisible(true);
      return 0;
    }
    default:
      break;
  }
  if (m_keypad && m_keypad->OnMessage(sender, id, data) == 0) return 0;
  return CTndPokerTablePlayerBetUI::OnMessage(sender, id, data);
}

bool CTndPokerTablePlayerBetUIWithCalc::Show(bool show) {
  if (!CTndPokerTablePlayerBetUI::Show(show)) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    SetBetButtonsVisible(true);
  } else if (m_keypad) {
    m_keypad->Show(false);
  }
  return true;
}

void CTndPokerTablePlayerBetUIWithCalc::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_keypad) m_keypad->SetOrientation(orientation, extra);
  CTndPokerTablePlayerBetUI::SetOrientation(orientation, extra);
}

void CTndPokerTablePlayerBetUIWithCalc::Resize(int32_t orientation, libvint::IStage* stage) {
  CTndPokerTablePlayerBetUI::Resize(orientation, stage);
  if (m_keypad) m_keypad->Resize(orientation, stage);
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  SetBetButtonsVisible(!(m_keypad && m_keypad->IsShown()));
}

}  // namespace tndpokerlib
