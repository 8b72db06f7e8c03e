#include "app/gamelab/game_lab_suggestion_widget.h"

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

using libvint::CDisplayObject;
using TndRecord::MemberPointer;

CDisplayObject* At(CDisplayObject* root, const TTndString<char>& path) {
  if (root == nullptr || path.empty()) return nullptr;
  return dynamic_cast<CDisplayObject*>(libvint::TndGetChildByIndexPath(root, path).get());
}

}  // namespace

CGameLabSuggestionWidget::CGameLabSuggestionWidget() = default;

CGameLabSuggestionWidget::~CGameLabSuggestionWidget() {
  m_current = nullptr;
  m_sets.clear();
}

std::shared_ptr<libvint::IDisplayObject> CGameLabSuggestionWidget::GetRootObject() { return m_root; }

bool CGameLabSuggestionWidget::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                      const CTndVariant& definitions) {
  auto object = std::dynamic_pointer_cast<CDisplayObject>(root);
  if (!object || definitions.GetType() != CTndVariant::TYPE_MAP) return false;
  if (m_creationData.GetType() != CTndVariant::TYPE_STRING || m_root) return false;
  m_root = object;
  const CTndVariant* patterns =
      MemberPointer(MemberPointer(definitions, m_creationData.GetStringRef().c_str()), "childrenPatterns");
  const CTndVariant* landscape = MemberPointer(patterns, "landscape");
  if (landscape == nullptr) return false;
  m_patterns[1].DeepCopyFrom(*landscape);
  if (const CTndVariant* portrait = MemberPointer(patterns, "portrait")) {
    m_patterns[0].DeepCopyFrom(*portrait);
    return true;
  }
  return libvint::CDevice::GetInstance()->GetDeviceClass() == libvint::kDeviceClassDesktop;
}

void CGameLabSuggestionWidget::BuildLayout(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr || !m_root) return;
  std::unique_ptr<SObjectSet>& slot = m_sets[stage];
  if (!slot) slot = std::make_unique<SObjectSet>();
  m_current = slot.get();
  if (m_current->root != nullptr) return;
  m_current->root = m_root.get();
  const CTndVariant& pattern = m_patterns[orientation == 1 ? 0 : 1];
  if (pattern.GetType() != CTndVariant::TYPE_MAP) return;
  m_current->message =
      dynamic_cast<libvint::CTextField*>(At(m_current->root, TndRecord::TextMember(pattern, "textMessage")));
  for (const TTndString<char>& path : TndRecord::Texts(TndRecord::Member(pattern, "coloredObjects"))) {
    if (CDisplayObject* part = At(m_current->root, path)) m_current->colored.push_back(part);
  }
}

void CGameLabSuggestionWidget::ApplyMessage() {
  if (!m_textLangId.empty()) {
    ApplyTextLangId();
  } else {
    ApplyText();
  }
}

bool CGameLabSuggestionWidget::Show(bool show) {
  if (show == m_shown) return false;
  if (m_stage == nullptr && m_root) m_stage = m_root->GetStage();
  if (m_stage == nullptr) return false;
  if (show) {
    BuildLayout(m_stage, libvint::CDevice::GetInstance()->GetOrientation());
    ApplyColor();
    ApplyMessage();
  } else if (m_current != nullptr && m_current->message != nullptr) {
    m_current->message->SetLangIdText(TTndString<char>());
    m_current->message->SetText(TTndString<char>());
  }
  m_root->SetVisible(show);
  m_shown = show;
  return true;
}

void CGameLabSuggestionWidget::SetOrientation(int32_t, int32_t) {
  if (!m_shown || !m_root) return;
  m_root->SetVisible(false);
  if (m_current == nullptr || m_current->message == nullptr) return;
  m_current->message->SetLangIdText(TTndString<char>());
  m_current->message->SetText(TTndString<char>());
}

void CGameLabSuggestionWidget::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || !m_root) return;
  BuildLayout(stage, orientation);
  ApplyColor();
  ApplyMessage();
  m_root->SetVisible(true);
}

void CGameLabSuggestionWidget::SetColor(uint32_t argb) {
  if (argb == m_color) return;
  m_color = argb;
  ApplyColor();
}

void CGameLabSuggestionWidget::SetText(const TTndString<char>& text) {
  if (text == m_text) return;
  m_text = text;
  ApplyText();
}

void CGameLabSuggestionWidget::SetTextLangId(const TTndString<char>& langId) {
  if (langId == m_textLangId) return;
  m_textLangId = langId;
  ApplyTextLangId();
}

void CGameLabSuggestionWidget::ApplyColor() {
  if (m_current == nullptr) return;
  for (CDisplayObject* part : m_current->colored) part->SetColor(m_color);
}

void CGameLabSuggestionWidget::ApplyText() {
  if (m_current != nullptr && m_current->message != nullptr) m_current->message->SetText(m_text);
}

void CGameLabSuggestionWidget::ApplyTextLangId() {
  if (m_current != nullptr && m_current->message != nullptr) m_current->message->SetLangIdText(m_textLangId);
}

bool CGameLabSuggestionWidget::SetParent(const std::shared_ptr<CDisplayObject>& parent) {
  if (!m_root || !parent) return false;
  tndpokerlib::CTndStageLock lock(parent->GetStage());
  const std::shared_ptr<CDisplayObject> root = m_root;
  root->RemoveFromParent();
  parent->AddChild(root);
  return true;
}
