#include "tndpokerlib/table/actions/poker_table_player_bet_ui.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/widgets/edit_box.h"
#include "tndpokerlib/controls/ibet_slider.h"
#include "tndpokerlib/controls/isteps_bet_slider.h"
#include "tndpokerlib/table/actions/bet_amount_text.h"
#include "tndpokerlib/table/actions/poker_table_player_action_ui.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/poker_table_settings_cache.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kReturnPressed = 2307;
constexpr uint32_t kFocusGained = 2310;
constexpr int32_t kInputForm = 6;

bool Is(libvint::IDisplayObject* sender, const std::weak_ptr<libvint::CDisplayObject>& part) {
  const auto locked = part.lock();
  return locked && sender == locked.get();
}

void SetButtonLabel(libvint::CDisplayObject& button, libvint::CLangLocalizer* localizer,
                    const TTndString<char>& label) {
  auto* text = static_cast<libvint::ITextField*>(button.QueryKind(libvint::kQueryKindTextField));
  if (text == nullptr) return;
  const TTndString<char> quickBetId = "table.buttons.quickBet." + label;
  if (localizer != nullptr && localizer->HasText(quickBetId)) {
    text->SetLangIdText(quickBetId);
  } else if (localizer != nullptr && localizer->HasText(label)) {
    text->SetLangIdText(label);
  } else {
    text->SetText(label);
  }
}

}  // namespace

CTndPokerTablePlayerBetUI::CTndPokerTablePlayerBetUI(ITndPokerTable* table, CTndPokerTablePlayerActionUI* panel)
    : m_table(table), m_panel(panel), m_localizer(libvint::TndFindLocalizer()) {}

CTndPokerTablePlayerBetUI::~CTndPokerTablePlayerBetUI() = default;

bool CTndPokerTablePlayerBetUI::Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant&) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(container);
  if (!object || object->GetStage() == nullptr || object->GetName().empty()) return false;
  m_stage = object->GetStage();
  m_name = object->GetName();
  m_shown = object->IsVisible();
  BindStage(m_stage);
  return true;
}

std::unique_ptr<CTndPokerTablePlayerBetUI::SBetControls> CTndPokerTablePlayerBetUI::NewControls() {
  return std::make_unique<SBetControls>();
}

void CTndPokerTablePlayerBetUI::BindStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SBetControls>& slot = m_controlsByStage[stage];
  if (!slot) slot = NewControls();
  SBetControls& controls = *slot;
  if (!controls.bound) {
    const std::shared_ptr<libvint::CDisplayObject> root = TndViewFindOnStageShared(stage, m_name);
    if (root) {
      controls.bound = true;
      controls.root = root;
      if (const CTndVariant* supported = TndRecord::MemberPointer(root->GetTag(), "supported")) {
        controls.supported = supported->ToBool();
      }
      const auto under = [&](const char* name) {
        return std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameUnderShared(name, root.get()));
      };
      // A "tableBetSlider" that is no bet slider counts as absent.
      const std::shared_ptr<libvint::CDisplayObject> slider = under("tableBetSlider");
      if (slider && dynamic_cast<ITndBetSlider*>(slider.get()) != nullptr) {
        controls.slider = slider;
        if (!m_sliderListener) {
          m_sliderListener = libvint::CEventListener::Create(
              "event_slider_change", [this](libvint::IEvent* event) { OnSliderChanged(event); });
        }
        slider->AddEventListener(m_sliderListener);
      }
      controls.minus = under("betButtonMinus");
      controls.plus = under("betButtonPlus");
      controls.reset = under("betButtonReset");
      const auto edit = std::dynamic_pointer_cast<libvint::CEditBox>(under("betValueInput"));
      if (edit) {
        controls.editBox = edit;
        if (!m_textListener) {
          m_textListener = libvint::CEventListener::Create(
              "editbox.text_changed", [this](libvint::IEvent* event) { OnEditTextChanged(event); });
          m_focusLostListener = libvint::CEventListener::Create(
              "editbox.killFocus", [this](libvint::IEvent* event) { OnEditFocusLost(event); });
        }
        edit->AddEventListener(m_textListener);
        edit->AddEventListener(m_focusLostListener);
      }
      for (int32_t i = 0;; ++i) {
        const auto button = under(TTndString<char>::Format("betQuickButton%d", i).c_str());
        if (!button) break;
        controls.quickButtons.push_back(button);
      }
      if (!controls.quickButtons.empty()) m_quickAmounts.resize(controls.quickButtons.size());
    }
  }
  BindExtraControls(stage, controls);
  m_controls = &controls;
}

void CTndPokerTablePlayerBetUI::BindExtraControls(libvint::IStage*, SBetControls&) {}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTablePlayerBetUI::GetRootObject() {
  return m_controls ? m_controls->root.lock() : nullptr;
}

ITndBetSlider* CTndPokerTablePlayerBetUI::GetSlider() const {
  if (m_controls == nullptr) return nullptr;
  return dynamic_cast<ITndBetSlider*>(m_controls->slider.lock().get());
}

ITndStepsBetSlider* CTndPokerTablePlayerBetUI::GetSteppedSlider() const {
  if (m_controls == nullptr) return nullptr;
  return dynamic_cast<ITndStepsBetSlider*>(m_controls->slider.lock().get());
}

libvint::CEditBox* CTndPokerTablePlayerBetUI::GetEditBox() const {
  return m_controls ? m_controls->editBox.lock().get() : nullptr;
}

bool CTndPokerTablePlayerBetUI::IsTournament() const {
  const auto parameters = m_table ? m_table->GetTableParameters() : nullptr;
  return parameters && parameters->IsTournament();
}

bool CTndPokerTablePlayerBetUI::InBigBlinds() const {
  return m_table != nullptr && m_table->IsAmountInBigBlinds(false);
}

int64_t CTndPokerTablePlayerBetUI::GetValue() const {
  const ITndBetSlider* slider = GetSlider();
  return slider ? slider->GetValue() : m_value;
}

int64_t CTndPokerTablePlayerBetUI::GetMax() const {
  const ITndBetSlider* slider = GetSlider();
  return slider ? slider->GetMax() : m_maximum;
}

int64_t CTndPokerTablePlayerBetUI::GetMin() const {
  const ITndBetSlider* slider = GetSlider();
  return slider ? slider->GetMin() : m_minimum;
}

void CTndPokerTablePlayerBetUI::SetValue(int64_t amount) {
  if (ITndBetSlider* slider = GetSlider()) {
    slider->SetValue(amount);
    return;
  }
  m_value = std::max(m_minimum, std::min(amount, m_maximum));
  UpdateAmountText(false);
}

void CTndPokerTablePlayerBetUI::SetRange(int64_t minimum, int64_t maximum, int64_t roundBet, int64_t step) {
  // A range the slider refuses would leave the last turn's range in place.
  step = std::max<int64_t>(step, 1);
  maximum = std::max(minimum, maximum);
  m_roundBet = roundBet;
  m_step = step;
  if (ITndBetSlider* slider = GetSlider()) {
    if (slider->SetRange(minimum, maximum, step)) slider->SetToMin();
  } else {
    m_minimum = minimum;
    m_maximum = maximum;
    m_value = minimum;
  }
  UpdateAmountText(false);
}

void CTndPokerTablePlayerBetUI::SetQuickBet(uint32_t index, int64_t amount, const TTndString<char>& label) {
  if (ITndStepsBetSlider* stepped = GetSteppedSlider()) stepped->SetStep(index, amount, label);
  if (m_controls == nullptr || index >= m_controls->quickButtons.size() || index >= m_quickAmounts.size()) return;
  if (IsTournament()) amount -= amount % 100;
  m_quickAmounts[index] = amount;
  if (const auto button = m_controls->quickButtons[index].lock()) SetButtonLabel(*button, m_localizer, label);
}

void CTndPokerTablePlayerBetUI::Dismiss() {
  if (ITndBetSlider* slider = GetSlider()) {
    slider->SetValue(0);
  } else {
    m_value = 0;
    UpdateAmountText(false);
  }
  m_edited = false;
  Show(false);
}

bool CTndPokerTablePlayerBetUI::ApplyTypedAmount() {
  if (m_table == nullptr) return false;
  libvint::CEditBox* edit = GetEditBox();
  if (edit == nullptr) return true;
  const CTndStageLock lock(edit->GetStage());
  const TTndString<char> text = edit->GetText();
  if (text.empty()) {
    SetValue(0);
    return false;
  }
  STndBetAmountContext context;
  context.tournament = IsTournament();
  context.playInCents = !context.tournament && m_table->GetSettingsCache().GetPlayInCents();
  context.inBigBlinds = InBigBlinds();
  context.bigBlindForDisplay = m_table->GetBigBlindForDisplay();
  context.maximum = GetMax();
  context.roundBet = m_roundBet;
  int64_t amount = TndParseBetAmount(TndCleanTypedBetText(text), context);
  SetValue(amount);
  if (context.inBigBlinds) amount = std::max(amount, GetMin());
  return GetValue() == amount;
}

bool CTndPokerTablePlayerBetUI::IsSupportedOn(libvint::IStage* stage) const {
  const auto found = m_controlsByStage.find(stage);
  return found != m_controlsByStage.end() && found->second && found->second->supported;
}

void CTndPokerTablePlayerBetUI::OnSliderChanged(libvint::IEvent* event) {
  if (event == nullptr || dynamic_cast<ITndBetSlider*>(event->GetTarget()) == nullptr) return;
  UpdateAmountText(false);
  libvint::CEditBox* edit = GetEditBox();
  if (m_edited && edit != nullptr && !edit->IsFocused()) m_edited = false;
}

void CTndPokerTablePlayerBetUI::OnEditTextChanged(libvint::IEvent*) {
  m_edited = true;
  ApplyTypedAmount();
}

void CTndPokerTablePlayerBetUI::OnEditFocusLost(libvint::IEvent*) {
  if (GetEditBox() != nullptr) UpdateAmountText(false);
}

void CTndPokerTablePlayerBetUI::UpdateAmountText(bool force) {
  if (m_table == nullptr) return;
  const int64_t total = GetValue() + m_roundBet;
  // The Bet or Raise button names the amount it sends, however the amount was
  // chosen, typed into the entry included.
  CTndPokerDataTableState* state = m_table->GetDataTableState();
  libvint::CEditBox* edit = GetEditBox();
  if (state != nullptr && m_panel != nullptr) {
    if (edit == nullptr) {
      m_panel->SetBetAmountLabel(state->GetTotalBets(), total);
    } else if (m_shown) {
      m_panel->SetBetAmountText(state->GetTotalBets(), total);
    }
  }
  if (edit == nullptr || (!force && edit->IsFocused())) return;
  const CTndStageLock lock(edit->GetStage());
  edit->SetText(m_table->FormatAmount(total, kInputForm, ITndPokerTable::kAmountInBigBlinds));
}

bool CTndPokerTablePlayerBetUI::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (const auto root = m_controls ? m_controls->root.lock() : nullptr) root->SetVisible(show);
  m_shown = show;
  return true;
}

void CTndPokerTablePlayerBetUI::SetOrientation(int32_t, int32_t) {
  const CTndStageLock lock(m_stage);
  if (const auto root = m_controls ? m_controls->root.lock() : nullptr) root->SetVisible(false);
}

void CTndPokerTablePlayerBetUI::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (stage == nullptr) return;
  const CTndStageLock lock(stage);
  BindStage(stage);
}

void CTndPokerTablePlayerBetUI::StepValue(int32_t steps) {
  const int64_t before = GetValue();
  if (ITndBetSlider* slider = GetSlider()) slider->Step(steps);
  if (GetValue() == before) SetValue(before + static_cast<int64_t>(steps) * m_step);
}

void CTndPokerTablePlayerBetUI::PostThroughStage(uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr) return;
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) stage->PostMessage(id, data);
}

int32_t CTndPokerTablePlayerBetUI::OnButtonDown(libvint::IDisplayObject* sender) {
  if (Is(sender, m_controls->minus)) {
    m_edited = false;
    StepValue(-1);
    return 0;
  }
  if (Is(sender, m_controls->plus)) {
    m_edited = false;
    StepValue(1);
    return 0;
  }
  if (Is(sender, m_controls->reset)) {
    m_edited = false;
    if (ITndBetSlider* slider = GetSlider()) {
      slider->SetToMin();
    } else {
      SetValue(m_minimum);
    }
    return 0;
  }
  for (size_t i = 0; i < m_controls->quickButtons.size() && i < m_quickAmounts.size(); ++i) {
    if (!Is(sender, m_controls->quickButtons[i])) continue;
    m_edited = false;
    SetValue(m_quickAmounts[i]);
    return 0;
  }
  return -1;
}

int32_t CTndPokerTablePlayerBetUI::OnReturnPressed() {
  libvint::CEditBox* edit = GetEditBox();
  if (m_edited && ApplyTypedAmount()) {
    int64_t amount = GetValue();
    const int64_t maximum = GetMax();
    if (IsTournament() && (maximum - amount < 100 || (maximum - amount == 100 && InBigBlinds()))) amount = maximum;
    CTndVariant bet;
    bet.SetInt64(amount);
    PostThroughStage(VRM_TNDPOKERLIB_TABLE_ACTION_BET, bet);
    if (edit != nullptr) {
      const CTndStageLock lock(edit->GetStage());
      edit->SetFocused(false);
    }
  }
  if (m_edited) UpdateAmountText(true);
  return 0;
}

int32_t CTndPokerTablePlayerBetUI::OnEditFocusGained() {
  libvint::CEditBox* edit = GetEditBox();
  if (edit == nullptr || !InBigBlinds()) return 0;
  const CTndStageLock lock(edit->GetStage());
  TTndString<char> text = edit->GetText();
  const size_t suffix = text.find(" BB");
  if (suffix != TTndString<char>::npos && suffix > 0) {
    text.resize(suffix);
    edit->SetText(text);
    if (edit->GetSelectAllOnFocusingClick()) edit->SelectAll();
  }
  return 0;
}

int32_t CTndPokerTablePlayerBetUI::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr || sender == nullptr || m_controls == nullptr || !m_shown) return -1;
  libvint::CEditBox* edit = GetEditBox();
  switch (id) {
    case kButtonDown: {
      // The buttons move the slider and the amount texts, which the render
      // thread lays out and draws under the stage's lock.
      const CTndStageLock lock(m_stage);
      return OnButtonDown(sender);
    }
    case kWheel: {
      if (edit != nullptr) {
        const CTndStageLock lock(m_stage);
        edit->SetFocused(false);
      }
      if (GetSlider() != nullptr) {
        const CTndVariant* delta = TndRecord::MemberPointer(data, "delta");
        const int32_t notches = TndViewReadInt(delta, 0);
        const CTndStageLock lock(m_stage);
        if (notches != 0) StepValue(notches);
      }
      return -1;
    }
    case kReturnPressed:
      return edit != nullptr && sender == edit ? OnReturnPressed() : -1;
    case kFocusGained:
      return edit != nullptr && sender == edit ? OnEditFocusGained() : -1;
    case VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED:
      UpdateAmountText(false);
      return -1;
    default:
      return -1;
  }
}

}  // namespace tndpokerlib
