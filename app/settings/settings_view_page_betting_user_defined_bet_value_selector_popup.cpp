#include "app/settings/settings_view_page_betting_user_defined_bet_value_selector_popup.h"

#include <cstdio>

#include "app/common/app_message_ids.h"
#include "app/lobby/lobby_messages.h"
#include "app/settings/bet_buttons_setup.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/edit_box.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

using libvint::CDisplayObject;
using libvint::CEditBox;
using Popup = CSettingsViewPageBettingUserDefinedBetValueSelectorPopup;

constexpr int32_t kPassed = -1;
constexpr int32_t kCustomEntry = 0;
constexpr int32_t kAllIn = -3;
constexpr int32_t kNumericInput = 2;
constexpr int32_t kDecimalInput = 5;
constexpr const char* kPostFlopMask = "^[1-9][0-9]{0,2}$";
constexpr const char* kPreFlopMask = "^([1-9][0-9]{0,2}|0)?((\\.[0-9]{0,1})|(,[0-9]{0,1}))?$";

const CTndVariant* BetValueOf(const CDisplayObject& button) {
  return TndRecord::MemberPointer(button.GetTag(), "betValue");
}

double AmountOf(const CTndVariant& value) { return value.IsNumber() ? value.ToDouble() : 0.0; }

void Select(const std::shared_ptr<CDisplayObject>& object, bool selected) {
  if (object) object->SetSelected(selected);
}

}  // namespace

Popup::CSettingsViewPageBettingUserDefinedBetValueSelectorPopup() = default;

Popup::~CSettingsViewPageBettingUserDefinedBetValueSelectorPopup() = default;

std::shared_ptr<Popup> TndMakeBetValueSelectorPopup() { return std::make_shared<Popup>(); }

bool Popup::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  if (!root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  m_stage = root->GetStage();
  m_rootName = root->GetName();
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (auto* object = dynamic_cast<CDisplayObject*>(root.get())) object->SetVisible(false);
  m_shown = false;
  BindToStage(m_stage);
  return true;
}

void Popup::BindToStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SDisplayObjectsSet>& set = m_sets[stage];
  // A kept root that left the stage belongs to an earlier stage at the same address.
  if (!set || !set->root || set->root->GetStage() != stage) {
    set = std::make_unique<SDisplayObjectsSet>();
    set->root = std::dynamic_pointer_cast<CDisplayObject>(stage->FindObjectByNameShared(m_rootName));
    for (size_t i = 0; i < kButtons; ++i) {
      char name[512];
      std::snprintf(name, sizeof(name), "%sBetButton%zu", m_rootName.c_str(), i);
      set->buttons[i] = std::dynamic_pointer_cast<CDisplayObject>(stage->FindObjectByNameShared(name));
      std::snprintf(name, sizeof(name), "%sBetText%zu", m_rootName.c_str(), i);
      std::shared_ptr<libvint::IDisplayObject> text = stage->FindObjectByNameShared(name);
      set->texts[i] = std::dynamic_pointer_cast<libvint::CTextField>(text);
      if (!set->texts[i] && !set->editBox) set->editBox = std::dynamic_pointer_cast<CEditBox>(text);
    }
  }
  m_current = set.get();
}

std::shared_ptr<CDisplayObject> Popup::GetPopupRoot() const { return m_current != nullptr ? m_current->root : nullptr; }

std::shared_ptr<libvint::IDisplayObject> Popup::GetRootObject() { return GetPopupRoot(); }

void Popup::SetValues(const CTndVariant& current, const CTndVariant& fallback, int32_t street, bool allInVisible) {
  m_currentValue.DeepCopyFrom(current);
  m_defaultValue.DeepCopyFrom(fallback);
  m_street = street;
  m_allInVisible = allInVisible;
  if (!m_shown) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  RefreshButtons();
}

void Popup::RefreshButtons() {
  if (m_current == nullptr) return;
  for (size_t i = 0; i < kButtons; ++i) RefreshButton(i);
}

void Popup::RefreshButton(size_t index) {
  const std::shared_ptr<CDisplayObject>& button = m_current->buttons[index];
  const CTndVariant* tagged = button ? BetValueOf(*button) : nullptr;
  if (tagged == nullptr) return;
  const int32_t value = tagged->ToInt32();
  const bool selected = value == static_cast<int32_t>(AmountOf(m_currentValue)) ||
                        (value == kCustomEntry && AmountOf(m_currentValue) > 0.0);
  button->SetSelected(selected);
  if (selected) m_selectedFrame = button;
  if (value == kAllIn) button->SetVisible(m_allInVisible);
  if (value == kCustomEntry) ShowCustomAmount(index);
}

void Popup::ShowCustomAmount(size_t index) {
  const std::shared_ptr<libvint::CTextField>& text = m_current->texts[index];
  if (!text && !m_current->editBox) return;
  double amount = AmountOf(m_currentValue);
  if (!(amount > 0.0)) amount = AmountOf(m_defaultValue);
  const TTndString<char> label = TndBetAmountText(amount, IsPostFlop());
  if (text) {
    text->SetText(label);
    return;
  }
  CEditBox& box = *m_current->editBox;
  box.SetInputMask(IsPostFlop() ? kPostFlopMask : kPreFlopMask);
  box.SetPromptText(IsPostFlop() ? "%" : "BB");
  box.SetInputMode(IsPostFlop() ? kNumericInput : kDecimalInput);
  box.SetText(label);
  box.SetFocused(false);
}

bool Popup::ContainsObject(libvint::IDisplayObject* object) {
  if (object == nullptr || m_current == nullptr) return false;
  if (object == m_current->root.get()) return true;
  return ButtonIndex(object) >= 0;
}

int32_t Popup::ButtonIndex(const libvint::IDisplayObject* sender) const {
  for (size_t i = 0; i < kButtons; ++i) {
    if (m_current->buttons[i] && m_current->buttons[i].get() == sender) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t Popup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_shown || m_stage == nullptr || m_current == nullptr) return kPassed;
  if (sender == nullptr) {
    if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED) {
      const tndpokerlib::CTndStageLock lock(m_stage);
      RefreshButtons();
    }
    return kPassed;
  }
  if (id == kTalmirWmLButtonUp) {
    const int32_t index = ButtonIndex(sender);
    if (index < 0) return kPassed;
    OnButtonClicked(static_cast<size_t>(index));
    return 0;
  }
  if (!m_current->editBox || sender != m_current->editBox.get()) return kPassed;
  switch (id) {
    case CEditBox::kMessageTextChanged:
      m_typed = true;
      return 0;
    case CEditBox::kMessageReturn:
      Show(false);
      return 0;
    case CEditBox::kMessageFocusSet:
      OnEditFocusGained();
      return 0;
    case CEditBox::kMessageFocusLost:
      return 0;
    default:
      return kPassed;
  }
}

void Popup::OnButtonClicked(size_t index) {
  if (m_current->editBox) {
    const tndpokerlib::CTndStageLock lock(m_stage);
    m_current->editBox->SetFocused(false);
  }
  m_typed = false;
  const CTndVariant* tagged = BetValueOf(*m_current->buttons[index]);
  if (tagged == nullptr) {
    m_result.Clear();
    Show(false);
    return;
  }
  if (tagged->ToInt32() != kCustomEntry) {
    m_result.DeepCopyFrom(*tagged);
  } else {
    m_result.DeepCopyFrom(AmountOf(m_currentValue) > 0.0 ? m_currentValue : m_defaultValue);
  }
  Post(GM_TNDPOKER_USER_BET_VALUE_CHANGED, m_result);
  Show(false);
}

void Popup::OnEditFocusGained() {
  const tndpokerlib::CTndStageLock lock(m_stage);
  Select(m_selectedFrame, false);
  m_selectedFrame.reset();
  CEditBox& box = *m_current->editBox;
  if (auto* parent = dynamic_cast<CDisplayObject*>(box.GetParent())) {
    parent->SetSelected(true);
    m_selectedFrame = std::dynamic_pointer_cast<CDisplayObject>(parent->GetSharedPtr());
  }
  std::string text(box.GetText().c_str(), box.GetText().size());
  size_t cut = text.find("BB");
  if (cut == std::string::npos) cut = text.find('%');
  if (cut != std::string::npos) text.erase(cut);
  box.SetText(text.c_str());
  box.SelectAll();
  m_typed = true;
}

bool Popup::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  {
    const tndpokerlib::CTndStageLock lock(m_stage);
    if (show) {
      m_result.Clear();
      BindToStage(m_stage);
      RefreshButtons();
    } else {
      Select(m_selectedFrame, false);
      m_selectedFrame.reset();
      if (m_typed && m_current != nullptr && m_current->editBox && !m_current->editBox->GetText().empty()) {
        CommitTyped();
      }
      m_typed = false;
      if (m_current != nullptr && m_current->editBox) m_current->editBox->SetFocused(false);
    }
    if (m_current != nullptr && m_current->root) m_current->root->SetVisible(show);
    m_shown = show;
  }
  Post(show ? GM_TNDPOKER_USER_BET_VALUE_POPUP_SHOWN : GM_TNDPOKER_USER_BET_VALUE_POPUP_HIDDEN, CTndVariant());
  return true;
}

void Popup::CommitTyped() {
  CTndVariant value;
  if (!TndParseBetValueEntry(m_current->editBox->GetText(), IsPostFlop(), value)) return;
  m_result = std::move(value);
  Post(GM_TNDPOKER_USER_BET_VALUE_CHANGED, m_result);
}

void Popup::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_current == nullptr) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (m_current->editBox) m_current->editBox->SetFocused(false);
  if (m_current->root) m_current->root->SetVisible(false);
}

void Popup::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (m_stage == nullptr) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  BindToStage(m_stage);
  if (!m_shown || m_current == nullptr) return;
  RefreshButtons();
  if (m_current->root) m_current->root->SetVisible(true);
}

void Popup::Post(uint32_t id, const CTndVariant& data) const {
  if (m_stage == nullptr) return;
  if (auto* object = dynamic_cast<CDisplayObject*>(&m_stage->GetStageObject())) object->PostMessage(id, data);
}
