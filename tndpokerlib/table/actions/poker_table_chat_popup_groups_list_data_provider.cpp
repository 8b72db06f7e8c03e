#include "tndpokerlib/table/actions/poker_table_chat_popup_groups_list_data_provider.h"

#include "foundation/record_members.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/table/actions/poker_table_chat_popup.h"
#include "tndpokerlib/table/seats/seat_view_support.h"

namespace tndpokerlib {
namespace {

std::vector<int64_t> TextPath(const CTndVariant* patterns, const char* orientation) {
  std::vector<int64_t> path;
  const CTndVariant* record = patterns != nullptr ? TndRecord::MemberPointer(*patterns, orientation) : nullptr;
  const CTndVariant* text = record != nullptr ? TndRecord::MemberPointer(*record, "textName") : nullptr;
  if (text != nullptr && text->GetType() == CTndVariant::TYPE_STRING) {
    TndParseSlashSeparatedIntegers(text->ToString(), path);
  }
  return path;
}

}  // namespace

bool CTndPokerTableChatPopupGroupsListDataProvider::LoadConfig(const CTndVariant& definitions,
                                                               const CTndVariant& configuration) {
  if (definitions.GetType() != CTndVariant::TYPE_MAP || configuration.GetType() != CTndVariant::TYPE_MAP) return false;
  const CTndVariant* prefix = TndRecord::MemberPointer(configuration, "itemDefPrefix");
  if (prefix == nullptr || prefix->GetType() != CTndVariant::TYPE_STRING || prefix->ToString().empty()) return false;
  const CTndVariant* patterns = TndRecord::MemberPointer(configuration, "childrenPatterns");
  if (patterns == nullptr || patterns->GetType() != CTndVariant::TYPE_MAP) return false;
  const CTndVariant* landscape = TndRecord::MemberPointer(definitions, (prefix->ToString() + "Landscape").c_str());
  const CTndVariant* portrait = TndRecord::MemberPointer(definitions, (prefix->ToString() + "Portrait").c_str());
  if (landscape == nullptr || landscape->GetType() != CTndVariant::TYPE_MAP) return false;
  const std::lock_guard lock(m_mutex);
  m_portraitTextPath = TextPath(patterns, "portrait");
  m_landscapeTextPath = TextPath(patterns, "landscape");
  // Colours that are no numbers read as absent.
  TndViewReadColor(TndRecord::MemberPointer(configuration, "colorItemNormal"), m_normalColor);
  TndViewReadColor(TndRecord::MemberPointer(configuration, "colorItemSelected"), m_selectedColor);
  m_landscapeRow = *landscape;
  if (portrait != nullptr && portrait->GetType() == CTndVariant::TYPE_MAP) m_portraitRow = *portrait;
  m_orientation = TndViewDeviceOrientation();
  return true;
}

bool CTndPokerTableChatPopupGroupsListDataProvider::SetOrientation(int32_t orientation) {
  {
    const std::lock_guard lock(m_mutex);
    if (orientation == m_orientation) return false;
    m_orientation = orientation;
  }
  NotifyDataSetChanged();
  return true;
}

int32_t CTndPokerTableChatPopupGroupsListDataProvider::GetCount() {
  return m_owner != nullptr ? m_owner->GetGroupCount() : 0;
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerTableChatPopupGroupsListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  const std::lock_guard lock(m_mutex);
  if (m_owner == nullptr || position < 0 || position >= GetCount()) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> view = convertView;
  if (!view) {
    libvint::CDisplayObjectsCreator* creator = GetCreator();
    const CTndVariant& row = m_orientation == 1 && m_portraitRow.Count() > 0 ? m_portraitRow : m_landscapeRow;
    if (creator == nullptr || row.Count() == 0) return nullptr;
    view = creator->CreateFromDefinition(row);
  }
  if (!view) return nullptr;
  const auto& path = m_orientation == 1 ? m_portraitTextPath : m_landscapeTextPath;
  auto* text = dynamic_cast<libvint::CTextField*>(libvint::TndGetChildByIndices(view.get(), path).get());
  if (text != nullptr) {
    const STndChatGroup& group = m_owner->GetGroups()[static_cast<size_t>(position)];
    if (!group.nameLangId.empty()) {
      text->SetLangIdText(group.nameLangId);
    } else {
      // Group names come with the content: they show as written.
      text->SetText(TndViewEscapeMarkup(group.name));
    }
    text->SetColor(position == m_owner->GetCurrentPage() ? m_selectedColor : m_normalColor);
  }
  return view;
}

}  // namespace tndpokerlib
