#include "app/selectors/lobby_games_selector_tri_dora_page.h"

#include <utility>

#include "app/selectors/lobby_games_selector_tri_dora_play_sub_page.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;

constexpr int32_t kPlayPage = 1;
constexpr int32_t kTicketsPage = 2;

// How many of `wanted` occur among `offered` (texts compared exactly).
size_t CountShared(const TndVariantVector& wanted, const TndVariantVector& offered) {
  size_t count = 0;
  for (const TndVariantPtr& tag : wanted) {
    if (!tag || tag->GetType() != CTndVariant::TYPE_STRING) continue;
    for (const TndVariantPtr& other : offered) {
      if (other && other->GetType() == CTndVariant::TYPE_STRING && other->GetStringRef() == tag->GetStringRef()) {
        ++count;
        break;
      }
    }
  }
  return count;
}

// The "gameTypeFilter" tags of a play record; null when it has none.
const CTndVariant* FilterTags(const CLobbyGamesSelectorDynamicSubPagesContainerPageBase::__SPageRecord__& record) {
  if (record.pageType != kPlayPage || !IsMap(record.pageShowData)) return nullptr;
  const CTndVariant* filter = MemberPointer(record.pageShowData, "gameTypeFilter");
  if (filter == nullptr || !IsMap(*filter)) return nullptr;
  return MemberPointer(*filter, "tags");
}

}  // namespace

CLobbyGamesSelectorTriDoraPage::CLobbyGamesSelectorTriDoraPage(STalmirSelectorServices services)
    : CLobbyGamesSelectorDynamicSubPagesContainerPageBase(std::move(services)) {
  m_queues = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBSNGQueuesTable>(Services().store,
                                                                            tndpokerlib::kSngQueuesTableGuid);
}

void CLobbyGamesSelectorTriDoraPage::BuildPageRecords() {
  CLobbyGamesSelectorDynamicSubPagesContainerPageBase::BuildPageRecords();
  UpdateTicketsCount();
}

void CLobbyGamesSelectorTriDoraPage::UpdateTicketsCount() { CountTickets(kTicketsPage); }

bool CLobbyGamesSelectorTriDoraPage::GetDynamicPageTitle(const __SPageRecord__& record, TTndString<char>& out) {
  return TicketsPageTitle(record, kTicketsPage, out);
}

std::unique_ptr<ILobbyGameSelectorSubPage> CLobbyGamesSelectorTriDoraPage::CreateSubPage(
    const __SPageRecord__& record) {
  return CreatePlayTicketsOrHistorySubPage(
      record, [this] { return std::make_unique<CLobbyGamesSelectorTriDoraPlaySubPage>(Services()); });
}

void CLobbyGamesSelectorTriDoraPage::SelectGame(const CTndVariant& data) {
  std::vector<__SPageRecord__>& records = MutablePageRecords();
  int32_t target = -1;
  if (IsMap(data)) {
    if (const CTndVariant* select = MemberPointer(data, "selectGameId")) {
      tndpokerlib::TndSngQueueRecordPtr queue =
          m_queues != nullptr ? m_queues->GetQueue(TndRecord::UInt32(*select)) : nullptr;
      const TndVariantVector queueTags = queue ? queue->GetTournamentTags() : TndVariantVector();
      for (size_t i = 0; queue && i < records.size() && target < 0; ++i) {
        const CTndVariant* tags = FilterTags(records[i]);
        if (tags == nullptr || !IsArray(*tags)) continue;
        if (CountShared(tags->GetVector(), queueTags) != tags->Count()) continue;
        target = static_cast<int32_t>(i);
        if (target == GetCurrentPageIndex() && IsShown()) continue;
        CTndVariant params(TndVariantMap{});
        params.SetKey("gameId", TndRecord::UInt32Value(queue->GetSngId()));
        records[i].externalParams = params;
      }
    } else if (const CTndVariant* wanted = MemberPointer(data, "tags");
               wanted != nullptr && IsArray(*wanted) && wanted->Count() > 0) {
      for (size_t i = 0; i < records.size() && target < 0; ++i) {
        const CTndVariant* tags = FilterTags(records[i]);
        if (tags == nullptr || !IsArray(*tags)) continue;
        if (CountShared(wanted->GetVector(), tags->GetVector()) == tags->Count()) target = static_cast<int32_t>(i);
      }
    }
  }
  if (target >= 0) {
    ChoosePage(target);
    return;
  }
  const int32_t current = GetCurrentPageIndex();
  if (current < 0 || current >= static_cast<int32_t>(records.size()) ||
      records[static_cast<size_t>(current)].pageType != kPlayPage)
    ChoosePage(FirstRecordOfType(kPlayPage));
}

int32_t CLobbyGamesSelectorTriDoraPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                  const CTndVariant& data) {
  if (CLobbyGamesSelectorDynamicSubPagesContainerPageBase::OnMessage(sender, id, data) == 0) return 0;
  if (id == tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED && GetCurrentPagerObjects() != nullptr) {
    RebuildPages();
  } else if (id == tndpokerlib::VRM_TNDPOKERLIB_SELECT_GAME) {
    SelectGame(data);
  } else if (id == tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED && sender == nullptr && IsShown()) {
    UpdateTicketsCount();
    const tndpokerlib::CTndStageLock lock(GetStage());
    if (GetPagerDataProvider()) GetPagerDataProvider()->NotifyDataSetChanged();
  }
  return -1;
}
