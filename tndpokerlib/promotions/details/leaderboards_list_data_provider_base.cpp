#include "tndpokerlib/promotions/details/leaderboards_list_data_provider_base.h"

#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace tndpokerlib {

namespace {

CTndVariant RecordOf(const CTndVariant& definitions, const TTndString<char>& name) {
  const CTndVariant* record = TndFindKey(definitions, name.c_str());
  return record != nullptr ? *record : CTndVariant();
}

}  // namespace

libvint::CDisplayObject* TndLeaderboardRowPart(libvint::CDisplayObject* row, const TTndString<char>& path) {
  if (row == nullptr || path.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(row, path).get());
}

void CLeaderboardsListDataProviderBase::ReadRowDefinitions(const CTndVariant& definitions,
                                                           const TTndString<char>& prefix) {
  m_rows[0] = RecordOf(definitions, prefix + "Portrait");
  m_rows[1] = RecordOf(definitions, prefix + "Landscape");
  m_lastRows[0] = RecordOf(definitions, prefix + "LastPortrait");
  m_lastRows[1] = RecordOf(definitions, prefix + "LastLandscape");
}

bool CLeaderboardsListDataProviderBase::HasLastRow() const {
  if (m_orientation != 1 && m_orientation != 2) return false;
  return m_lastRows[m_orientation - 1].GetType() == CTndVariant::TYPE_MAP;
}

int32_t CLeaderboardsListDataProviderBase::GetCount() { return RowCount() + (HasLastRow() ? 1 : 0); }

int32_t CLeaderboardsListDataProviderBase::GetItemViewType(int32_t position) {
  return HasLastRow() && position == RowCount() ? 1 : 0;
}

bool CLeaderboardsListDataProviderBase::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  CTndListDataProviderBase::NotifyDataSetChanged();
  return true;
}

std::shared_ptr<libvint::CDisplayObject> CLeaderboardsListDataProviderBase::MakeView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView, bool& isRow) {
  isRow = false;
  if (GetCreator() == nullptr || position < 0 || position >= GetCount()) return nullptr;
  isRow = GetItemViewType(position) == 0;
  if (convertView) return convertView;
  const CTndVariant& definition = isRow ? m_rows[OrientationIndex()] : m_lastRows[OrientationIndex()];
  if (definition.GetType() != CTndVariant::TYPE_MAP) return nullptr;
  return GetCreator()->CreateFromDefinition(definition);
}

}  // namespace tndpokerlib
