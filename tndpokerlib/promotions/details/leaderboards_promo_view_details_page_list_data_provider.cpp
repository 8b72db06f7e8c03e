#include "tndpokerlib/promotions/details/leaderboards_promo_view_details_page_list_data_provider.h"

#include "libvint/core/device.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace tndpokerlib {

namespace {

TTndString<char> StringAt(const CTndVariant& record, const char* key) {
  const CTndVariant* value = TndFindKey(record, key);
  return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

void SetText(libvint::CDisplayObject* object, const TTndString<char>& text) {
  if (auto* field = dynamic_cast<libvint::CTextField*>(object)) field->SetText(text);
}

}  // namespace

const TTndString<char>& TndLeaderboardPlayerName(const STndPokerDBLeaderboardPlayerRecord& player) {
  return player.alias.empty() ? player.initials : player.alias;
}

CLeaderboardsPromoViewDetailsPageListDataProvider::CLeaderboardsPromoViewDetailsPageListDataProvider(
    ITndPokerAppDB* store)
    : m_store(store != nullptr ? store : TndGetPokerDataStore()) {}

bool CLeaderboardsPromoViewDetailsPageListDataProvider::Init(const CTndVariant* definitions,
                                                             const CTndVariant* configuration) {
  if (m_table != nullptr || definitions == nullptr || configuration == nullptr) return false;
  const CTndVariant* page = TndFindKey(*configuration, "detailsPage");
  if (page == nullptr || TndFindKey(*page, "listItemDefPrefix") == nullptr) return false;
  m_table = FindTable<ITndPokerDBLeaderboardsTable>(m_store, kLeaderboardsTableGuid);
  if (m_table == nullptr) return false;
  const TTndString<char> name = StringAt(*page, "listItemDefPrefix");
  ReadRowDefinitions(*definitions, name);
  if (const CTndVariant* portrait = TndFindKey(*definitions, (name + "ChildrenPatternsPortrait").c_str())) {
    ReadChildrenPatterns(*portrait, m_patterns[0]);
  }
  if (const CTndVariant* landscape = TndFindKey(*definitions, (name + "ChildrenPatternsLandscape").c_str())) {
    ReadChildrenPatterns(*landscape, m_patterns[1]);
  }
  SetOrientation(libvint::CDevice::GetInstance()->GetOrientation());
  return true;
}

void CLeaderboardsPromoViewDetailsPageListDataProvider::ReadChildrenPatterns(const CTndVariant& definition,
                                                                             SPatterns& out) {
  if (definition.GetType() != CTndVariant::TYPE_MAP) return;
  const std::pair<const char*, TTndString<char>*> keys[] = {
      {"textPosition", &out.textPosition}, {"textUsername", &out.textUsername}, {"textPoints", &out.textPoints}};
  for (const auto& [key, path] : keys) {
    if (TndFindKey(definition, key) != nullptr) *path = StringAt(definition, key);
  }
}

void CLeaderboardsPromoViewDetailsPageListDataProvider::ResetRecord() {
  const std::lock_guard lock(m_mutex);
  m_record = STndPokerDBLeaderboardRecord();
}

void CLeaderboardsPromoViewDetailsPageListDataProvider::SetLeaderboardId(const TTndString<char>& id) {
  if (id == m_id) return;
  m_id = id;
  if (m_id.empty()) ResetRecord();
  NotifyDataSetChanged();
}

void CLeaderboardsPromoViewDetailsPageListDataProvider::NotifyDataSetChanged() {
  if (m_table == nullptr) return;
  {
    const std::lock_guard lock(m_mutex);
    STndPokerDBLeaderboardRecord record;
    if (!m_id.empty() && m_table->GetLeaderboard(m_id, record)) m_record = std::move(record);
  }
  CTndListDataProviderBase::NotifyDataSetChanged();
}

void CLeaderboardsPromoViewDetailsPageListDataProvider::NotifyDataSetInvalidated() {
  ResetRecord();
  CTndListDataProviderBase::NotifyDataSetInvalidated();
}

bool CLeaderboardsPromoViewDetailsPageListDataProvider::GetLeaderboard(STndPokerDBLeaderboardRecord& out) {
  if (m_id.empty()) return false;
  const std::lock_guard lock(m_mutex);
  if (m_record.id.empty()) return false;
  out = m_record;
  return true;
}

int32_t CLeaderboardsPromoViewDetailsPageListDataProvider::RowCount() {
  const std::lock_guard lock(m_mutex);
  return static_cast<int32_t>(m_record.players.size());
}

std::shared_ptr<libvint::CDisplayObject> CLeaderboardsPromoViewDetailsPageListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  bool isRow = false;
  std::shared_ptr<libvint::CDisplayObject> view = MakeView(position, convertView, isRow);
  if (!view || !isRow) return view;
  const std::lock_guard lock(m_mutex);
  if (static_cast<size_t>(position) >= m_record.players.size()) return view;
  const STndPokerDBLeaderboardPlayerRecord& player = m_record.players[static_cast<size_t>(position)];
  const SPatterns& patterns = m_patterns[OrientationIndex()];
  SetText(TndLeaderboardRowPart(view.get(), patterns.textPosition), TTndString<char>::Format("%d", player.rank));
  SetText(TndLeaderboardRowPart(view.get(), patterns.textUsername), TndLeaderboardPlayerName(player));
  SetText(TndLeaderboardRowPart(view.get(), patterns.textPoints), TTndString<char>::Format("%u", player.amount));
  return view;
}

}  // namespace tndpokerlib
