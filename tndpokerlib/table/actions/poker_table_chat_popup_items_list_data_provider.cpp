#include "tndpokerlib/table/actions/poker_table_chat_popup_items_list_data_provider.h"

#include "foundation/record_members.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/iimage.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/table/actions/poker_table_chat_popup_page.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/tablecore/table_values.h"

namespace tndpokerlib {
namespace {

constexpr int32_t kImageKind = libvint::kQueryKindImage;

// [kind][portrait, landscape] entries of an array of up to two arrays of up
// to two values; entries of another kind are skipped.
template <typename TValue, typename TRead>
void ReadByKind(const CTndVariant* value, std::array<std::array<TValue, 2>, 2>& out, TRead read) {
  for (size_t kind = 0; kind < 2; ++kind) {
    const CTndVariant* entries = TndTableElement(value, kind);
    for (size_t orientation = 0; orientation < 2; ++orientation) {
      const CTndVariant* entry = TndTableElement(entries, orientation);
      if (entry != nullptr) read(*entry, out[kind][orientation]);
    }
  }
}

}  // namespace

bool CTndPokerTableChatPopupItemsListDataProvider::LoadConfig(const CTndVariant& definitions,
                                                              const CTndVariant& configuration) {
  if (m_owner == nullptr || definitions.Count() == 0 || configuration.GetType() != CTndVariant::TYPE_MAP) return false;
  const CTndVariant* prefix = TndRecord::MemberPointer(configuration, "itemDefPrefix");
  if (prefix == nullptr || prefix->GetType() != CTndVariant::TYPE_STRING || prefix->ToString().empty()) return false;
  const std::lock_guard lock(m_mutex);
  for (int32_t type = 0; type < 3; ++type) {
    const CTndVariant* landscape = TndRecord::MemberPointer(
        definitions, TTndString<char>::Format("%s%dLandscape", prefix->ToString().c_str(), type).c_str());
    const CTndVariant* portrait = TndRecord::MemberPointer(
        definitions, TTndString<char>::Format("%s%dPortrait", prefix->ToString().c_str(), type).c_str());
    if (landscape == nullptr || landscape->GetType() != CTndVariant::TYPE_MAP) return false;
    m_rows[static_cast<size_t>(type)][1] = *landscape;
    if (portrait != nullptr && portrait->GetType() == CTndVariant::TYPE_MAP) {
      m_rows[static_cast<size_t>(type)][0] = *portrait;
    }
  }
  if (const CTndVariant* rows = TndRecord::MemberPointer(configuration, "maxRowsWithoutEmptyRow")) {
    m_maxRowsWithoutEmptyRow = TndViewReadInt(rows, m_maxRowsWithoutEmptyRow);
  }
  const auto readText = [](const CTndVariant& entry, TTndString<char>& out) {
    if (entry.GetType() == CTndVariant::TYPE_STRING) out = entry.ToString();
  };
  ReadByKind(TndRecord::MemberPointer(configuration, "itemsOwnerContainerByType"), m_ownerPaths, readText);
  ReadByKind(TndRecord::MemberPointer(configuration, "itemImageObjectPatternByType"), m_imagePaths, readText);
  ReadByKind(TndRecord::MemberPointer(configuration, "assetsCountPerRowByType"), m_itemsPerRow,
             [](const CTndVariant& entry, int32_t& out) { out = std::max(0, TndViewReadInt(&entry, 0)); });
  m_orientation = TndViewDeviceOrientation();
  return true;
}

bool CTndPokerTableChatPopupItemsListDataProvider::SetOrientation(int32_t orientation) {
  {
    const std::lock_guard lock(m_mutex);
    if (orientation == m_orientation) return false;
    m_orientation = orientation;
  }
  NotifyDataSetChanged();
  return true;
}

int32_t CTndPokerTableChatPopupItemsListDataProvider::GetItemsPerRow(int32_t kind) {
  const std::lock_guard lock(m_mutex);
  if (kind != 0 && kind != 1) return 0;
  return m_itemsPerRow[static_cast<size_t>(kind)][static_cast<size_t>(OrientationIndex())];
}

int32_t CTndPokerTableChatPopupItemsListDataProvider::GetRowCount(int32_t kind) {
  if ((kind != 0 && kind != 1) || m_owner == nullptr) return 0;
  const int32_t count = m_owner->GetKindCount(kind);
  const int32_t perRow = GetItemsPerRow(kind);
  if (count == 0 || perRow == 0) return 0;
  return (count + perRow - 1) / perRow;
}

int32_t CTndPokerTableChatPopupItemsListDataProvider::GetCount() {
  const int32_t rows = GetRowCount(0) + GetRowCount(1);
  return rows > m_maxRowsWithoutEmptyRow ? rows + 1 : rows;
}

int32_t CTndPokerTableChatPopupItemsListDataProvider::GetViewTypeCount() {
  return GetCount() > m_maxRowsWithoutEmptyRow ? 3 : 2;
}

int32_t CTndPokerTableChatPopupItemsListDataProvider::GetItemViewType(int32_t position) {
  const int32_t first = GetRowCount(0);
  if (position < first) return 0;
  return position < first + GetRowCount(1) ? 1 : 2;
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerTableChatPopupItemsListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  const std::lock_guard lock(m_mutex);
  libvint::CDisplayObjectsCreator* creator = GetCreator();
  if (m_owner == nullptr || creator == nullptr || position < 0 || position >= GetCount()) return nullptr;
  const int32_t type = GetItemViewType(position);
  const auto orientation = static_cast<size_t>(OrientationIndex());
  std::shared_ptr<libvint::CDisplayObject> row = convertView;
  if (!row) {
    const CTndVariant& definition = m_rows[static_cast<size_t>(type)][orientation];
    if (definition.Count() == 0) return nullptr;
    row = creator->CreateFromDefinition(definition);
  }
  if (!row || type == 2) return row;
  const int32_t perRow = GetItemsPerRow(type);
  const int32_t rowsBefore = type == 0 ? 0 : GetRowCount(0);
  const int32_t itemsBefore = type == 0 ? 0 : m_owner->GetKindCount(0);
  const int32_t first = itemsBefore + (position - rowsBefore) * perRow;
  const int32_t end = itemsBefore + m_owner->GetKindCount(type);
  const TTndString<char>& ownerPath = m_ownerPaths[static_cast<size_t>(type)][orientation];
  auto owner =
      ownerPath.empty()
          ? row
          : std::dynamic_pointer_cast<libvint::CDisplayObject>(libvint::TndGetChildByIndexPath(row.get(), ownerPath));
  if (!owner) return row;
  const TTndString<char>& imagePath = m_imagePaths[static_cast<size_t>(type)][orientation];
  const auto& items = m_owner->GetItems();
  for (int32_t i = 0; i < perRow && i < owner->GetNumChildren(); ++i) {
    libvint::CDisplayObject* cell = owner->GetChildObjectAt(i);
    if (cell == nullptr) continue;
    const int32_t index = first + i;
    if (index >= end || index >= static_cast<int32_t>(items.size())) {
      cell->SetVisible(false);
      continue;
    }
    const STndChatItem* item = items[static_cast<size_t>(index)];
    auto* imageObject =
        imagePath.empty()
            ? cell
            : dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(cell, imagePath).get());
    auto* image = imageObject != nullptr ? static_cast<libvint::IImage*>(imageObject->QueryKind(kImageKind)) : nullptr;
    if (image != nullptr) image->SetTextureByName(item->resourceId);
    CTndVariant tag;
    tag.SetKey("assetId", item->id);
    cell->SetTag(tag);
    cell->SetVisible(true);
  }
  return row;
}

}  // namespace tndpokerlib
