#include "tndpokerlib/promotions/details/leaderboards_promo_view_context_page_list_data_provider.h"

#include <algorithm>

#include "libvint/core/device.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/promotions/promotion_page_base.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {

namespace {

TTndString<char> StringAt(const CTndVariant& record, const char* key) {
  const CTndVariant* value = TndFindKey(record, key);
  return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

void SetVisible(libvint::CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

}  // namespace

CLeaderboardsPromoViewContextPageListDataProvider::CLeaderboardsPromoViewContextPageListDataProvider(
    ITndPokerAppDB* store)
    : m_store(store != nullptr ? store : TndGetPokerDataStore()) {}

bool CLeaderboardsPromoViewContextPageListDataProvider::Init(int32_t, const CTndVariant* definitions,
                                                             const CTndVariant* configuration) {
  if (m_table != nullptr || definitions == nullptr || configuration == nullptr) return false;
  m_table = FindTable<ITndPokerDBLeaderboardsTable>(m_store, kLeaderboardsTableGuid);
  if (m_table == nullptr) return false;
  TndQueryPokerService(kPromotionsHelperServiceGuid, &m_hub);
  const CTndVariant* page = TndFindKey(*configuration, "contextPage");
  const CTndVariant* prefix = page != nullptr ? TndFindKey(*page, "listItemDefPrefix") : nullptr;
  if (prefix == nullptr) {
    m_table = nullptr;
    return false;
  }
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

void CLeaderboardsPromoViewContextPageListDataProvider::ReadChildrenPatterns(const CTndVariant& definition,
                                                                             SPatterns& out) {
  if (definition.GetType() != CTndVariant::TYPE_MAP) return;
  const std::pair<const char*, TTndString<char>*> keys[] = {{"textTitle", &out.textTitle},
                                                            {"textPosition", &out.textPosition},
                                                            {"openDetailsIndicator", &out.openDetailsIndicator},
                                                            {"buttonOptIn", &out.buttonOptIn}};
  for (const auto& [key, path] : keys) {
    if (TndFindKey(definition, key) != nullptr) *path = StringAt(definition, key);
  }
}

void CLeaderboardsPromoViewContextPageListDataProvider::NotifyDataSetChanged() {
  if (m_table == nullptr) return;
  std::vector<STndPokerDBLeaderboardRecord> list = m_table->GetLeaderboards(-1);
  if (m_hub != nullptr && m_hub->IsStarted()) {
    m_rows.clear();
    for (STndPokerDBLeaderboardRecord& record : list) {
      TTndString<char> found;
      if (record.optInCategory.empty() && m_hub->FindOptInCategory(record.id, found)) record.optInCategory = found;
      // 2 opted out of bonuses, 3 new bonuses blocked: not the player's.
      if (m_hub->GetOptInState(record.optInCategory) < 2) m_rows.push_back(record);
    }
  } else {
    m_rows = std::move(list);
  }
  std::stable_sort(m_rows.begin(), m_rows.end(),
                   [](const STndPokerDBLeaderboardRecord& a, const STndPokerDBLeaderboardRecord& b) {
                     if (a.position != b.position) return a.position > b.position;
                     return a.order < b.order;
                   });
  CTndListDataProviderBase::NotifyDataSetChanged();
}

void CLeaderboardsPromoViewContextPageListDataProvider::NotifyDataSetInvalidated() {
  m_rows.clear();
  CTndListDataProviderBase::NotifyDataSetInvalidated();
}

bool CLeaderboardsPromoViewContextPageListDataProvider::GetLeaderboard(int32_t index,
                                                                       STndPokerDBLeaderboardRecord& out) {
  if (index < 0 || index >= RowCount()) return false;
  out = m_rows[static_cast<size_t>(index)];
  return true;
}

bool CLeaderboardsPromoViewContextPageListDataProvider::IsOptedIn(const STndPokerDBLeaderboardRecord& record) const {
  if (m_hub == nullptr || !m_hub->IsStarted() || record.optInCategory.empty()) return true;
  return m_hub->GetOptInState(record.optInCategory) == 0;
}

std::shared_ptr<libvint::CDisplayObject> CLeaderboardsPromoViewContextPageListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  bool isRow = false;
  std::shared_ptr<libvint::CDisplayObject> view = MakeView(position, convertView, isRow);
  if (!view || !isRow) return view;
  const STndPokerDBLeaderboardRecord& record = m_rows[static_cast<size_t>(position)];
  const SPatterns& patterns = m_patterns[OrientationIndex()];
  if (auto* title = dynamic_cast<libvint::CTextField*>(TndLeaderboardRowPart(view.get(), patterns.textTitle))) {
    title->SetText(record.name);
  }
  const bool optedIn = IsOptedIn(record);
  if (auto* text = dynamic_cast<libvint::CTextField*>(TndLeaderboardRowPart(view.get(), patterns.textPosition))) {
    text->SetText(record.position >= 0 ? TTndString<char>::Format("%d", record.position + 1) : TTndString<char>());
    text->SetVisible(optedIn);
  }
  SetVisible(TndLeaderboardRowPart(view.get(), patterns.openDetailsIndicator),
             optedIn && (record.size > 0 || record.position >= 0));
  if (libvint::CDisplayObject* button = TndLeaderboardRowPart(view.get(), patterns.buttonOptIn)) {
    button->SetVisible(!optedIn);
    if (!optedIn) {
      CTndVariant tag = button->GetTag();
      if (tag.GetType() != CTndVariant::TYPE_MAP) tag = CTndVariant(TndVariantMap());
      tag.SetKey("optInCategoryId", record.optInCategory.c_str());
      button->SetTag(tag);
    }
  }
  return view;
}

}  // namespace tndpokerlib
