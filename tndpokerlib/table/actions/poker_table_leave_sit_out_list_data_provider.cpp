#include "tndpokerlib/table/actions/poker_table_leave_sit_out_list_data_provider.h"

#include "foundation/record_members.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/tablecore/table_values.h"

namespace tndpokerlib {
namespace {

bool FlagOf(const CTndVariant& item, const char* key, bool fallback) {
  const CTndVariant* value = TndRecord::MemberPointer(item, key);
  return value == nullptr ? fallback : value->ToBool();
}

const char* TableTypeWord(int32_t tableType) {
  switch (tableType) {
    case 0:
      return "cash";
    case 1:
      return "mtt";
    case 2:
      return "sng";
    case 3:
      return "tridora";
    default:
      return "";
  }
}

}  // namespace

bool CTndPokerTableLeaveSitOutListDataProvider::Init(const CTndVariant& definitions, int32_t tableType) {
  const CTndVariant* items = TndRecord::MemberPointer(definitions, "defLeaveSitOutPopupItems");
  if (items == nullptr || items->GetType() != CTndVariant::TYPE_VECTOR) return false;
  const CTndVariant* landscape = TndRecord::MemberPointer(definitions, "defLeaveSitOutPopupItemObjLandscape");
  const CTndVariant* portrait = TndRecord::MemberPointer(definitions, "defLeaveSitOutPopupItemObjPortrait");
  if (landscape == nullptr || landscape->GetType() != CTndVariant::TYPE_MAP) return false;
  if (portrait != nullptr && portrait->GetType() != CTndVariant::TYPE_MAP) return false;
  {
    const std::lock_guard lock(m_mutex);
    m_landscapeItems.DeepCopyFrom(*items);
    const CTndVariant* portraitItems = TndRecord::MemberPointer(definitions, "defLeaveSitOutPopupItemsPortrait");
    if (portraitItems != nullptr && portraitItems->GetType() == CTndVariant::TYPE_VECTOR) {
      m_portraitItems.DeepCopyFrom(*portraitItems);
    }
    m_landscapeRow.DeepCopyFrom(*landscape);
    if (portrait != nullptr) m_portraitRow.DeepCopyFrom(*portrait);
    m_tableType = tableType;
    m_tableTypeWord = TableTypeWord(tableType);
    m_orientation = TndViewDeviceOrientation();
  }
  RebuildVisibleItems();
  return true;
}

CTndVariant& CTndPokerTableLeaveSitOutListDataProvider::GetItemDefinitions() {
  const std::lock_guard lock(m_mutex);
  return m_orientation == 1 && m_portraitItems.Count() > 0 ? m_portraitItems : m_landscapeItems;
}

void CTndPokerTableLeaveSitOutListDataProvider::RebuildVisibleItems() {
  {
    const std::lock_guard lock(m_mutex);
    const CTndVariant& items = GetItemDefinitions();
    if (items.Count() == 0) return;
    m_shown.clear();
    const TndVariantVector& records = items.GetVector();
    for (size_t i = 0; i < records.size(); ++i) {
      if (!records[i]) continue;
      const CTndVariant& item = *records[i];
      if (m_sitOutDisabled && !FlagOf(item, "isSitoutOption", false)) continue;
      const CTndVariant* filter = TndRecord::MemberPointer(item, "filter");
      if (filter != nullptr && filter->GetType() == CTndVariant::TYPE_MAP) {
        // A "tabletype" that is no array lists the item for no table type.
        bool listed = false;
        for (const TndVariantPtr& word : TndTableElements(TndRecord::MemberPointer(*filter, "tabletype"))) {
          if (word && word->GetType() == CTndVariant::TYPE_STRING && word->ToString() == m_tableTypeWord) {
            listed = true;
            break;
          }
        }
        if (TndRecord::MemberPointer(*filter, "tabletype") != nullptr && !listed) continue;
      }
      m_shown.push_back(static_cast<int64_t>(i));
    }
  }
  NotifyDataSetChanged();
}

CTndVariant* CTndPokerTableLeaveSitOutListDataProvider::ItemAt(int32_t position) {
  if (position < 0 || static_cast<size_t>(position) >= m_shown.size()) return nullptr;
  CTndVariant& items = GetItemDefinitions();
  const auto index = static_cast<size_t>(m_shown[static_cast<size_t>(position)]);
  if (index >= items.Count()) return nullptr;
  return items.GetVector()[index].get();
}

int32_t CTndPokerTableLeaveSitOutListDataProvider::GetCount() {
  const std::lock_guard lock(m_mutex);
  return static_cast<int32_t>(m_shown.size());
}

bool CTndPokerTableLeaveSitOutListDataProvider::GetItemAction(int32_t position, int32_t& actionId, bool& broadcast) {
  const std::lock_guard lock(m_mutex);
  const CTndVariant* item = ItemAt(position);
  if (item == nullptr) return false;
  if (const CTndVariant* action = TndRecord::MemberPointer(*item, "actionId")) actionId = TndTableReadInt32(action);
  if (actionId <= 0) return false;
  broadcast = FlagOf(*item, "broadcastAction", false);
  return true;
}

bool CTndPokerTableLeaveSitOutListDataProvider::GetItemSitOutTargetMode(int32_t position, int32_t& mode) {
  const std::lock_guard lock(m_mutex);
  const CTndVariant* item = ItemAt(position);
  const CTndVariant* target = item == nullptr ? nullptr : TndRecord::MemberPointer(*item, "sitoutTargetMode");
  if (target == nullptr) return false;
  mode = TndTableReadInt32(target);
  return true;
}

bool CTndPokerTableLeaveSitOutListDataProvider::IsItemSelected(int32_t position) {
  const std::lock_guard lock(m_mutex);
  const CTndVariant* item = ItemAt(position);
  return item != nullptr && FlagOf(*item, "itemSelected", false);
}

void CTndPokerTableLeaveSitOutListDataProvider::ToggleItemSelection(int32_t position) {
  {
    const std::lock_guard lock(m_mutex);
    CTndVariant* item = ItemAt(position);
    if (item == nullptr || !FlagOf(*item, "allowSelection", true)) return;
    const bool selected = !FlagOf(*item, "itemSelected", false);
    for (int32_t other = 0; other < static_cast<int32_t>(m_shown.size()); ++other) {
      CTndVariant* record = ItemAt(other);
      if (record != nullptr && record != item && FlagOf(*record, "allowSelection", true)) {
        record->SetKey("itemSelected", false);
      }
    }
    item->SetKey("itemSelected", selected);
  }
  NotifyDataSetChanged();
}

void CTndPokerTableLeaveSitOutListDataProvider::SetSitOutMode(const int32_t& mode) {
  bool written = false;
  {
    const std::lock_guard lock(m_mutex);
    for (int32_t position = 0; position < static_cast<int32_t>(m_shown.size()); ++position) {
      CTndVariant* item = ItemAt(position);
      const CTndVariant* target = item == nullptr ? nullptr : TndRecord::MemberPointer(*item, "sitoutTargetMode");
      if (target == nullptr || !FlagOf(*item, "allowSelection", true)) continue;
      item->SetKey("itemSelected", TndTableReadInt32(target) == mode);
      written = true;
    }
  }
  if (written) NotifyDataSetChanged();
}

bool CTndPokerTableLeaveSitOutListDataProvider::IsSitOutDisabled() {
  const std::lock_guard lock(m_mutex);
  return m_sitOutDisabled;
}

void CTndPokerTableLeaveSitOutListDataProvider::SetSitOutDisabled(bool disabled) {
  {
    const std::lock_guard lock(m_mutex);
    if (disabled == m_sitOutDisabled) return;
    m_sitOutDisabled = disabled;
  }
  RebuildVisibleItems();
}

void CTndPokerTableLeaveSitOutListDataProvider::SetOrientation(int32_t orientation) {
  {
    const std::lock_guard lock(m_mutex);
    if (orientation == m_orientation) return;
    m_orientation = orientation;
  }
  RebuildVisibleItems();
  NotifyDataSetChanged();
}

TTndString<char> CTndPokerTableLeaveSitOutListDataProvider::GetTableTypeWord() {
  const std::lock_guard lock(m_mutex);
  return m_tableTypeWord;
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerTableLeaveSitOutListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  const std::lock_guard lock(m_mutex);
  libvint::CDisplayObjectsCreator* creator = GetCreator();
  const CTndVariant* item = ItemAt(position);
  if (creator == nullptr || item == nullptr) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> view = convertView;
  if (!view) view = creator->CreateFromDefinition(m_orientation == 2 ? m_landscapeRow : m_portraitRow);
  if (!view) return nullptr;
  const CTndVariant* icon = TndRecord::MemberPointer(*item, "iconProps");
  if (auto* image = dynamic_cast<libvint::CImage*>(TndViewChildAt(view, "0/0").get()); image != nullptr && icon) {
    image->LoadDefinition(*icon);
    uint32_t color = 0;
    if (FlagOf(*item, "itemSelected", false) &&
        TndViewReadColor(TndRecord::MemberPointer(*icon, "selected_color"), color)) {
      image->SetColor(color);
    }
  }
  if (auto* label = dynamic_cast<libvint::CTextField*>(TndViewChildAt(view, "1").get())) {
    const CTndVariant* textId = TndRecord::MemberPointer(*item, "textId");
    const CTndVariant* text = TndRecord::MemberPointer(*item, "text");
    if (textId != nullptr) {
      label->SetLangIdText(textId->ToString());
    } else {
      label->SetText(text != nullptr ? text->ToString() : TTndString<char>());
    }
  }
  return view;
}

}  // namespace tndpokerlib
