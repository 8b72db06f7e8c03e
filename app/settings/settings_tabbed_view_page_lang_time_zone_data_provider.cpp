#include "app/settings/settings_tabbed_view_page_lang_time_zone_data_provider.h"

#include "foundation/record_members.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"

namespace {

using libvint::CDisplayObject;
using Provider = CSettingsTabbedViewPageLangTimeZoneDataProvider;

const CTndVariant* Record(const CTndVariant& definitions, const TTndString<char>& name) {
  const CTndVariant* record = TndRecord::MemberPointer(definitions, name.c_str());
  return record != nullptr && TndRecord::IsMap(*record) ? record : nullptr;
}

void CopyIfRecord(const CTndVariant& definitions, const TTndString<char>& name, CTndVariant& into) {
  if (const CTndVariant* record = Record(definitions, name)) into.DeepCopyFrom(*record);
}

}  // namespace

Provider::CSettingsTabbedViewPageLangTimeZoneDataProvider() = default;

Provider::~CSettingsTabbedViewPageLangTimeZoneDataProvider() = default;

bool Provider::LoadDefinitions(const CTndVariant& definitions, const TTndString<char>& prefix) {
  if (!TndRecord::IsMap(definitions) || definitions.Count() == 0) return false;
  const CTndVariant* landscape = Record(definitions, prefix + "ItemObjLandscape");
  // The portrait row is optional on the desktop, the only platform here.
  if (landscape == nullptr) return false;
  const std::lock_guard lock(m_mutex);
  m_itemLandscape.DeepCopyFrom(*landscape);
  CopyIfRecord(definitions, prefix + "ItemObjPortrait", m_itemPortrait);
  CopyIfRecord(definitions, prefix + "EmptyBottomItemLandscape", m_fillerLandscape);
  CopyIfRecord(definitions, prefix + "EmptyBottomItemPortrait", m_fillerPortrait);
  return true;
}

void Provider::SetRows(const std::vector<SLabelledListRow>* rows) {
  {
    const std::lock_guard lock(m_mutex);
    m_rows = rows;
  }
  NotifyDataSetChanged();
}

int32_t Provider::GetSelectedRow() {
  const std::lock_guard lock(m_mutex);
  return m_selectedRow;
}

void Provider::SetSelectedRow(int32_t row) {
  {
    const std::lock_guard lock(m_mutex);
    if (row == m_selectedRow) return;
    m_selectedRow = row;
  }
  NotifyDataSetChanged();
}

void Provider::SetOrientation(int32_t orientation) {
  {
    const std::lock_guard lock(m_mutex);
    if (orientation == m_orientation) return;
    m_orientation = orientation;
  }
  NotifyDataSetChanged();
}

const CTndVariant& Provider::FillerDefinition() const {
  return m_orientation == 2 ? m_fillerLandscape : m_fillerPortrait;
}

bool Provider::HasFiller() const { return TndRecord::IsMap(FillerDefinition()); }

int32_t Provider::GetCount() {
  const std::lock_guard lock(m_mutex);
  const int32_t rows = m_rows != nullptr ? static_cast<int32_t>(m_rows->size()) : 0;
  return rows + (HasFiller() ? 1 : 0);
}

int32_t Provider::GetViewTypeCount() {
  const std::lock_guard lock(m_mutex);
  return HasFiller() ? 2 : 1;
}

int32_t Provider::GetItemViewType(int32_t position) {
  const std::lock_guard lock(m_mutex);
  return HasFiller() && position == GetCount() - 1 ? 1 : 0;
}

std::shared_ptr<CDisplayObject> Provider::GetView(int32_t position, const std::shared_ptr<CDisplayObject>& reuse) {
  const std::lock_guard lock(m_mutex);
  if (GetCreator() == nullptr || position < 0 || position >= GetCount()) return std::make_shared<CDisplayObject>();
  const bool filler = HasFiller() && position == GetCount() - 1;
  std::shared_ptr<CDisplayObject> view = reuse;
  if (!view) {
    const CTndVariant& item =
        m_orientation == 2 || !TndRecord::IsMap(m_itemPortrait) ? m_itemLandscape : m_itemPortrait;
    view = GetCreator()->CreateFromDefinition(filler ? FillerDefinition() : item);
    if (!view) return std::make_shared<CDisplayObject>();
  }
  if (filler) return view;
  const CTndVariant& tag = view->GetTag();
  if (m_checkPath.empty()) m_checkPath = TndRecord::TextMember(tag, "patternCheck");
  if (m_labelPath.empty()) m_labelPath = TndRecord::TextMember(tag, "patternLabel");
  const bool selected = position == m_selectedRow;
  if (auto check = libvint::TndGetChildByIndexPath(view.get(), m_checkPath)) {
    if (auto* mark = dynamic_cast<CDisplayObject*>(check.get())) mark->SetVisible(selected);
  }
  auto* label = dynamic_cast<libvint::CTextField*>(libvint::TndGetChildByIndexPath(view.get(), m_labelPath).get());
  if (label == nullptr) return view;
  const CTndVariant& style = label->GetTag();
  const TTndString<char> font = TndRecord::TextMember(style, selected ? "font_selected" : "font_normal");
  if (!font.empty()) label->SetFont(font);
  if (const CTndVariant* colour = TndRecord::MemberPointer(style, selected ? "color_selected" : "color_normal")) {
    label->SetTextColor(libvint::TndParseColor(*colour));
  }
  label->SetText((*m_rows)[static_cast<size_t>(position)].label);
  return view;
}
