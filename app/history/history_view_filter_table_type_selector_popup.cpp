#include "app/history/history_view_filter_table_type_selector_popup.h"

#include <algorithm>

#include "app/common/app_message_ids.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

uint32_t TagColor(const CTndVariant& tag, const char* key, uint32_t kept) {
  const CTndVariant* value = TndRecord::MemberPointer(tag, key);
  return value != nullptr ? libvint::TndParseColor(*value) : kept;
}

std::shared_ptr<libvint::CDisplayObject> ChildAt(const libvint::IDisplayObject* object, const TTndString<char>& path) {
  if (object == nullptr || path.empty()) return nullptr;
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(libvint::TndGetChildByIndexPath(object, path));
}

}  // namespace

int32_t TndHistoryEntryTableType(const CTndVariant& entry) {
  int32_t type = -1;
  if (TndRecord::ReadNumber(TndRecord::MemberPointer(entry, "tableType"), type) != TndRecord::ENumberRead::FOUND)
    return -1;
  return type;
}

CHistoryViewFilterTableTypeSelectorPopup::CHistoryViewFilterTableTypeSelectorPopup(
    const SLobbyHistoryServices& services)
    : m_services(services) {}

CHistoryViewFilterTableTypeSelectorPopup::~CHistoryViewFilterTableTypeSelectorPopup() = default;

bool CHistoryViewFilterTableTypeSelectorPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                                      const CTndVariant&) {
  if (!root || root->GetStage() == nullptr) return false;
  m_stage = root->GetStage();
  m_name = root->GetName();
  m_shown = false;
  return true;
}

bool CHistoryViewFilterTableTypeSelectorPopup::Show(bool show) {
  if (m_stage == nullptr || show == m_shown || (show && m_entries.empty())) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    BuildLayout(m_stage);
    Fill();
  }
  if (STableTypeLayout* layout = m_layouts.Current(); layout != nullptr && layout->root) layout->root->SetVisible(show);
  m_shown = show;
  PostFromStage(show ? GM_TNDPOKER_HISTORY_TABLE_TYPE_POPUP_SHOWN : GM_TNDPOKER_HISTORY_TABLE_TYPE_POPUP_HIDDEN,
                CTndVariant());
  return true;
}

void CHistoryViewFilterTableTypeSelectorPopup::SetOrientation(int32_t, int32_t) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (STableTypeLayout* layout = m_layouts.Current(); layout != nullptr && layout->root)
    layout->root->SetVisible(false);
}

void CHistoryViewFilterTableTypeSelectorPopup::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const tndpokerlib::CTndStageLock lock(stage);
  BuildLayout(stage);
  Fill();
  if (STableTypeLayout* layout = m_layouts.Current(); layout != nullptr && layout->root) layout->root->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CHistoryViewFilterTableTypeSelectorPopup::GetRootObject() {
  const STableTypeLayout* layout = m_layouts.Current();
  return layout != nullptr ? layout->root : nullptr;
}

void CHistoryViewFilterTableTypeSelectorPopup::SetShowData(const CTndVariant& data) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  std::vector<CTndVariant> entries;
  for (const TndVariantPtr& entry : TndRecord::ListMember(data, "tableTypes")) entries.push_back(*entry);
  SetTableTypes(entries);
  if (TndRecord::MemberPointer(data, "preselectedIndex") != nullptr)
    SetSelectedTableType(TndRecord::Int32Member(data, "preselectedIndex", -1));
}

void CHistoryViewFilterTableTypeSelectorPopup::SetSelectedTableType(int32_t tableType) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_selectedTableType = tableType;
  if (m_shown) Fill();
}

void CHistoryViewFilterTableTypeSelectorPopup::SetTableTypes(const std::vector<CTndVariant>& entries) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_entries = entries;
  if (m_shown) Fill();
}

void CHistoryViewFilterTableTypeSelectorPopup::BuildLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  const tndpokerlib::CTndStageLock lock(stage);
  m_layouts.Bind(stage, [&](STableTypeLayout& layout) { return BindLayout(stage, layout); });
}

bool CHistoryViewFilterTableTypeSelectorPopup::BindLayout(libvint::IStage* stage, STableTypeLayout& layout) {
  layout.root =
      std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameUnderShared(m_name, m_parent.get()));
  if (!layout.root) return false;
  const CTndVariant& tag = layout.root->GetTag();
  const TTndString<char> backPattern = TndRecord::TextMember(tag, "buttonBackChildPattern");
  const TTndString<char> textPattern = TndRecord::TextMember(tag, "buttonTextChildPattern");
  m_normalColor = TagColor(tag, "normalButtonColor", m_normalColor);
  m_selectedColor = TagColor(tag, "selectedButtonColor", m_selectedColor);
  for (int32_t index = 0;; ++index) {
    auto button = std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameUnderShared(
        TTndString<char>::Format("%sButtonTableType%d", m_name.c_str(), index), layout.root.get()));
    if (!button) break;
    layout.backs.push_back(ChildAt(button.get(), backPattern));
    layout.texts.push_back(std::dynamic_pointer_cast<libvint::CTextField>(ChildAt(button.get(), textPattern)));
    layout.buttons.push_back(std::move(button));
  }
  return true;
}

TTndString<char> CHistoryViewFilterTableTypeSelectorPopup::EntryText(const CTndVariant& entry) const {
  const TTndString<char> langId = TndRecord::TextMember(entry, "langId");
  if (langId.empty()) return TndRecord::TextMember(entry, "text");
  libvint::CLangLocalizer* texts =
      m_services.selector.localizer != nullptr ? m_services.selector.localizer : libvint::TndFindLocalizer();
  return texts != nullptr ? texts->GetText(langId, false) : TTndString<char>();
}

void CHistoryViewFilterTableTypeSelectorPopup::Fill() {
  const tndpokerlib::CTndStageLock lock(m_stage);
  STableTypeLayout* layout = m_layouts.Current();
  if (layout == nullptr || !layout->root) return;
  for (size_t i = 0; i < layout->buttons.size(); ++i) {
    libvint::CDisplayObject& button = *layout->buttons[i];
    if (i >= m_entries.size()) {
      button.SetVisible(false);
      continue;
    }
    if (layout->texts[i]) layout->texts[i]->SetText(EntryText(m_entries[i]));
    libvint::CDisplayObject& colored = layout->backs[i] ? *layout->backs[i] : button;
    colored.SetColor(TndHistoryEntryTableType(m_entries[i]) == m_selectedTableType ? m_selectedColor : m_normalColor);
    button.SetVisible(true);
  }
}

size_t CHistoryViewFilterTableTypeSelectorPopup::ShownButtonCount() const {
  const STableTypeLayout* layout = m_layouts.Current();
  if (layout == nullptr) return 0;
  size_t count = 0;
  while (count < layout->buttons.size() && layout->buttons[count]->IsVisible()) ++count;
  return count;
}

int32_t CHistoryViewFilterTableTypeSelectorPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                            const CTndVariant&) {
  STableTypeLayout* layout = m_layouts.Current();
  if (!m_shown || layout == nullptr || !layout->root) return -1;
  if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED && sender == nullptr) {
    Fill();
    return -1;
  }
  if (id != platform::kMsgLeftButtonUp || sender == nullptr) return -1;
  {
    const tndpokerlib::CTndStageLock lock(m_stage);
    const size_t shown = std::min(ShownButtonCount(), m_entries.size());
    size_t chosen = 0;
    while (chosen < shown && layout->buttons[chosen].get() != sender) ++chosen;
    if (chosen == shown) return -1;
    m_selectedTableType = TndHistoryEntryTableType(m_entries[chosen]);
    CTndVariant payload;
    payload.SetInt32(m_selectedTableType);
    PostFromStage(GM_TNDPOKER_HISTORY_TABLE_TYPE_SELECTED, payload);
  }
  Show(false);
  return 0;
}

bool CHistoryViewFilterTableTypeSelectorPopup::ContainsObject(libvint::IDisplayObject* object) {
  const STableTypeLayout* layout = m_layouts.Current();
  if (layout == nullptr || object == nullptr) return false;
  if (object == layout->root.get()) return true;
  const size_t shown = ShownButtonCount();
  for (size_t i = 0; i < shown; ++i) {
    if (object == layout->buttons[i].get()) return true;
  }
  return false;
}

void CHistoryViewFilterTableTypeSelectorPopup::PostFromStage(uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr) return;
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) stage->PostMessage(id, data);
}
