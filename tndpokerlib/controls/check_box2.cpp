#include "tndpokerlib/controls/check_box2.h"

#include "libvint/display/create.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/gravity.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/internal/control_values.h"

namespace tndpokerlib {

namespace {

uint32_t ReadTextColor(const CTndVariant& value, const char*) { return libvint::TndParseColor(value); }

uint32_t ReadIconColor(const CTndVariant& value, const char* key) {
  return TndReadUInt32Logged(value, "CCheckBox2::LoadDefinition", key);
}

const STndStateColors& Chosen(bool selected, const STndStateColors& selectedSet, const STndStateColors& plain) {
  return selected && selectedSet.present ? selectedSet : plain;
}

}  // namespace

CCheckBox2::CCheckBox2() : m_icon(std::make_shared<libvint::CImage>()), m_text(libvint::CTextField::Create()) {
  SetCursor(3);
  SetTouchable(true);
  AddChildSorted(m_icon, m_icon->GetZOrder());
}

std::shared_ptr<libvint::CDisplayObject> CCheckBox2::CreateFromDefinition(const CTndVariant& record) {
  return libvint::TndCreate<CCheckBox2>(&record);
}

void CCheckBox2::SetText(const TTndString<char>& text) {
  if (m_text) m_text->SetText(text);
}

void CCheckBox2::SetAuxText(const TTndString<char>& text) {
  if (m_auxText) m_auxText->SetText(text);
}

void CCheckBox2::LoadDefinition(const CTndVariant& record) {
  CLinearLayout::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  CTndVariant* value = nullptr;
  if (record.TryGet("radiobutton", &value)) SetRadioButton(value->ToBool());
  if (record.TryGet("aux_text_orientation", &value)) m_auxVertical = value->ToString() == "vertical";
  if (record.TryGet("auxTextObj", &value) && value->GetType() == CTndVariant::TYPE_MAP) {
    TndReadStateColors(*value, "color", ReadTextColor, m_auxColors);
    TndReadStateColors(*value, "color_selected", ReadTextColor, m_auxSelectedColors);
    int32_t gravity = GetGravity();
    CTndVariant* gravityValue = nullptr;
    if (record.TryGet("auxContainerGravity", &gravityValue))
      gravity = libvint::TndParseGravity(gravityValue->ToString());
    m_auxText = libvint::CTextField::Create();
    if (m_auxText) m_auxText->LoadDefinition(*value);
    m_auxContainer = libvint::CLinearLayout::Create();
    if (m_auxContainer) {
      m_auxContainer->SetOrientation(m_auxVertical ? kVertical : kHorizontal);
      libvint::CLayoutParams& params = *m_auxContainer->GetLayoutParams();
      params.m_layoutWidth = libvint::kLayoutWrapContent;
      params.m_layoutHeight = libvint::kLayoutWrapContent;
      params.m_gravity = gravity;
    }
  }
  if (record.TryGet("textObj", &value) && value->GetType() == CTndVariant::TYPE_MAP) {
    TndReadStateColors(*value, "color", ReadTextColor, m_textColors);
    TndReadStateColors(*value, "color_selected", ReadTextColor, m_textSelectedColors);
    CTndVariant* id = nullptr;
    if (value->TryGet("langid_text", &id)) m_textId = id->ToString();
    if (value->TryGet("langid_text_selected", &id)) m_selectedTextId = id->ToString();
    m_text->LoadDefinition(*value);
  }
  if (m_auxContainer) {
    m_auxContainer->AddChild(m_text);
    if (m_auxText) m_auxContainer->AddChild(m_auxText);
    AddChild(m_auxContainer);
  } else {
    AddChild(m_text);
  }
  if (record.TryGet("iconObj", &value) && value->GetType() == CTndVariant::TYPE_MAP) {
    TndReadStateColors(*value, "color", ReadIconColor, m_iconColors);
    TndReadStateColors(*value, "color_selected", ReadIconColor, m_iconSelectedColors);
    m_icon->LoadDefinition(*value);
  }
}

void CCheckBox2::UpdateStateColors() {
  const bool selected = IsSelected();
  const int32_t state = TndInteractionState(IsEnabled(), IsActivated(), IsHovered());
  m_icon->SetColor(Chosen(selected, m_iconSelectedColors, m_iconColors).Get(state));
  m_text->SetColor(Chosen(selected, m_textSelectedColors, m_textColors).Get(state));
  if (m_auxText) m_auxText->SetColor(Chosen(selected, m_auxSelectedColors, m_auxColors).Get(state));
}

void CCheckBox2::SetSelected(bool selected) {
  if (selected != IsSelected()) CLinearLayout::SetSelected(selected);
  if (!m_selectedTextId.empty()) {
    auto* field = static_cast<libvint::ITextField*>(m_text->QueryKind(libvint::kQueryKindTextField));
    if (field) field->SetLangIdText(selected ? m_selectedTextId : m_textId);
  }
  UpdateStateColors();
}

bool CCheckBox2::OnTouchEnd(const CTndVariant& record) {
  if (!IsEnabled()) return false;
  SetActivated(false);
  if (!(IsRadioButton() && IsSelected())) {
    SetSelected(!IsSelected());
    bool data = IsSelected();
    DispatchEventWith("checkbox2.event_manual_selection_changed", false, &data);
  }
  return CLinearLayout::OnTouchEnd(record);
}

}  // namespace tndpokerlib
