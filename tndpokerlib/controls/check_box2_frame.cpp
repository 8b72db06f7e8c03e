#include "tndpokerlib/controls/check_box2_frame.h"

#include "libvint/core/boss.h"
#include "libvint/display/create.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/render/filter_definition.h"
#include "tndpokerlib/controls/internal/control_values.h"

namespace tndpokerlib {

namespace {

uint32_t ReadColor(const CTndVariant& value, const char* key) {
  return TndReadUInt32Logged(value, "CCheckBox2Frame::LoadDefinition", key);
}

TTndString<char> IndexPattern(const CTndVariant& record) {
  CTndVariant* value = nullptr;
  return record.TryGet("indexPattern", &value) ? value->ToString() : TTndString<char>();
}

template <class T>
std::shared_ptr<T> PartAt(libvint::CDisplayObject& root, const TTndString<char>& path) {
  return std::dynamic_pointer_cast<T>(libvint::TndGetChildByIndexPath(&root, path));
}

}  // namespace

CCheckBox2Frame::CCheckBox2Frame() {
  SetCursor(3);
  SetTouchable(true);
}

std::shared_ptr<libvint::CDisplayObject> CCheckBox2Frame::CreateFromDefinition(const CTndVariant& record) {
  return libvint::TndCreate<CCheckBox2Frame>(&record);
}

void CCheckBox2Frame::SetText(const TTndString<char>& text) {
  if (const auto field = m_text.lock()) field->SetText(text);
}

void CCheckBox2Frame::SetLangIdText(const TTndString<char>& langId) {
  if (const auto field = m_text.lock()) field->SetLangIdText(langId);
}

void CCheckBox2Frame::SetAuxText(const TTndString<char>& text) {
  if (const auto field = m_auxText.lock()) field->SetText(text);
}

void CCheckBox2Frame::SetAuxLangIdText(const TTndString<char>& langId) {
  if (const auto field = m_auxText.lock()) field->SetLangIdText(langId);
}

void CCheckBox2Frame::ReadPartColors(const CTndVariant& record, SPartColors& colors) const {
  TndReadStateColors(record, "color", ReadColor, colors.plain);
  TndReadStateColors(record, "color_selected", ReadColor, colors.selected);
  TndReadStateColors(record, "color_undefined", ReadColor, colors.undefined);
}

void CCheckBox2Frame::LoadDefinition(const CTndVariant& record) {
  CFrameLayout::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  CTndVariant* value = nullptr;
  if (record.TryGet("radiobutton", &value)) SetRadioButton(value->ToBool());
  if (record.TryGet("manualStateHandling", &value)) SetManualStateHandling(value->ToBool());
  if (record.TryGet("enable3State", &value)) Enable3State(value->ToBool());
  if (record.TryGet("filter_selected", &value)) {
    m_normalFilter = GetFilter();
    m_selectedFilter = libvint::TndCreateFilterFromDefinition(*value);
  }
  if (record.TryGet("overlay", &value) && value->GetType() == CTndVariant::TYPE_VECTOR) m_overlay = *value;
  if (record.TryGet("auxTextData", &value) && value->GetType() == CTndVariant::TYPE_MAP) {
    ReadPartColors(*value, m_auxColors);
    m_auxTextPath = IndexPattern(*value);
  }
  if (record.TryGet("textData", &value) && value->GetType() == CTndVariant::TYPE_MAP) {
    ReadPartColors(*value, m_textColors);
    CTndVariant* id = nullptr;
    if (value->TryGet("langid_text", &id)) m_textId = id->ToString();
    if (value->TryGet("langid_text_selected", &id)) m_selectedTextId = id->ToString();
    if (value->TryGet("langid_text_undefined", &id)) m_undefinedTextId = id->ToString();
    m_textPath = IndexPattern(*value);
  }
  if (record.TryGet("iconData", &value) && value->GetType() == CTndVariant::TYPE_MAP) {
    ReadPartColors(*value, m_iconColors);
    m_iconPath = IndexPattern(*value);
  }
  if (record.TryGet("backgroundData", &value) && value->GetType() == CTndVariant::TYPE_MAP) {
    ReadPartColors(*value, m_backgroundColors);
    m_backgroundPath = IndexPattern(*value);
  }
  m_partsBound = false;
}

void CCheckBox2Frame::BindParts() {
  if (m_partsBound) return;
  m_partsBound = true;
  if (m_overlay.Count() > 0) {
    libvint::CBoss* boss = libvint::CBoss::GetInstance();
    libvint::CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
    if (creator) creator->CreateChildren(this, m_overlay);
  }
  m_auxText = PartAt<libvint::CTextField>(*this, m_auxTextPath);
  m_text = PartAt<libvint::CTextField>(*this, m_textPath);
  m_icon = PartAt<libvint::CImage>(*this, m_iconPath);
  m_background = PartAt<libvint::CDisplayObject>(*this, m_backgroundPath);
  UpdateStateColors();
}

void CCheckBox2Frame::SetStage(libvint::CStage* stage) {
  CFrameLayout::SetStage(stage);
  if (stage) BindParts();
}

void CCheckBox2Frame::OnAddedToParent() {
  CFrameLayout::OnAddedToParent();
  BindParts();
}

void CCheckBox2Frame::Enable3State(bool enable) {
  if (enable == m_threeState) return;
  m_threeState = enable;
  UpdateStateColors();
}

void CCheckBox2Frame::ShowTextId(const TTndString<char>& langId) {
  if (const auto field = m_text.lock()) field->SetLangIdText(langId);
}

void CCheckBox2Frame::Set3State(int32_t value) {
  if (!m_threeState) return;
  const int32_t state = value > 0 ? 1 : (value < 0 ? -1 : 0);
  if (state == m_threeStateValue) return;
  m_threeStateValue = state;
  if ((state == 1) != IsSelected()) CFrameLayout::SetSelected(state == 1);
  if (state == 1) {
    ShowTextId(m_selectedTextId.empty() ? m_textId : m_selectedTextId);
  } else if (state == -1) {
    ShowTextId(m_undefinedTextId.empty() ? m_textId : m_undefinedTextId);
  } else {
    ShowTextId(m_textId);
  }
  UpdateStateColors();
}

void CCheckBox2Frame::UpdateStateColors() {
  SPartColors* parts[] = {&m_backgroundColors, &m_iconColors, &m_textColors, &m_auxColors};
  uint32_t colors[4];
  const bool enabled = IsEnabled();
  for (int32_t i = 0; i < 4; ++i) {
    const bool useDisabled = i < 2 && !enabled;
    colors[i] = parts[i]->plain.Get(useDisabled ? STndStateColors::kDisabled : STndStateColors::kNormal);
  }
  const bool checked = m_threeState ? m_threeStateValue == 1 : IsSelected();
  const bool undefined = m_threeState && m_threeStateValue == -1;
  const int32_t state = TndInteractionState(enabled, IsActivated(), IsHovered());
  for (int32_t i = 0; i < 4; ++i) {
    const STndStateColors* set = nullptr;
    if (checked) set = &parts[i]->selected;
    if (undefined) set = &parts[i]->undefined;
    if (set && set->present) colors[i] = set->Get(state);
  }
  if (!checked && !undefined && state == STndStateColors::kOver && !m_threeState && m_textColors.plain.present) {
    colors[2] = m_textColors.plain.Get(STndStateColors::kOver);
  }
  if (const auto part = m_background.lock()) part->SetColor(colors[0]);
  if (const auto part = m_icon.lock()) part->SetColor(colors[1]);
  if (const auto part = m_text.lock()) part->SetColor(colors[2]);
  if (const auto part = m_auxText.lock()) part->SetColor(colors[3]);
  if (m_selectedFilter) SetFilter(IsSelected() ? m_selectedFilter : m_normalFilter);
}

void CCheckBox2Frame::SetSelected(bool selected) {
  if (selected != IsSelected()) CFrameLayout::SetSelected(selected);
  if (!m_selectedTextId.empty()) ShowTextId(selected ? m_selectedTextId : m_textId);
  if (m_threeState) m_threeStateValue = selected ? 1 : 0;
  UpdateStateColors();
}

bool CCheckBox2Frame::OnTouchEnd(const CTndVariant& record) {
  if (!IsEnabled()) return false;
  SetActivated(false);
  if (!m_manualStateHandling && !(IsRadioButton() && IsSelected())) {
    if (m_threeState) {
      Set3State(m_threeStateValue == 1 ? -1 : m_threeStateValue + 1);
    } else {
      SetSelected(!IsSelected());
    }
    bool data = IsSelected();
    DispatchEventWith("checkbox2frame.event_manual_selection_changed", false, &data);
  }
  return CFrameLayout::OnTouchEnd(record);
}

}  // namespace tndpokerlib
