#include "tndpokerlib/popups/buyin/tridora_buy_in_popup.h"

#include <algorithm>
#include <cmath>

#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/lobby/poker_play_tri_dora_view_page.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/tridora_buy_in_popup_game_type_selector_data_provider.h"
#include "tndpokerlib/promotions/itrido_boost_promotion_provider_item.h"
#include "tndpokerlib/data/promotion_types.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {

using libvint::CDisplayObject;
using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

constexpr uint32_t kListItemSelected = 4097;
constexpr int32_t kJackpotTableType = 3;

IPromotionsHelperService* Hub() {
  IPromotionsHelperService* hub = nullptr;
  TndQueryPokerService(kPromotionsHelperServiceGuid, &hub);
  return hub;
}

std::shared_ptr<STndPokerDBDailySpecialsPromoEventRecord> DailySpecial() {
  IPromotionsHelperService* hub = Hub();
  void* found = nullptr;
  if (hub == nullptr || !hub->QueryItemInterface(kDailySpecialsPromotionProviderItemId, true, &found)) return nullptr;
  return static_cast<IDailySpecialsPromotionProviderItem*>(found)->GetCurrentEvent();
}

// The special is a jackpot one and all its game tags are among `tags`.
bool MatchesTags(const STndPokerDBDailySpecialsPromoEventRecord& special, const std::vector<TTndString<char>>& tags) {
  if (special.tableType != kJackpotTableType || special.gameTags.empty()) return false;
  return std::all_of(special.gameTags.begin(), special.gameTags.end(), [&](const TTndString<char>& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
  });
}

bool IsSpecialGame(const STndPokerDBDailySpecialsPromoEventRecord& special, uint32_t id) {
  return std::find(special.games.begin(), special.games.end(), static_cast<int32_t>(id)) != special.games.end();
}

// The queue's tags besides its variant tag; the record splits them only
// once the configured variant tags are known.
std::vector<TTndString<char>> OtherTagsOf(CTndPokerSNGQueueRecord& queue) {
  std::vector<TTndString<char>> tags;
  TndVariantVector values = queue.GetRemainingTags();
  if (values.empty()) values = queue.GetTournamentTags();
  const TTndString<char> variant = queue.GetVariantTag();
  for (const TndVariantPtr& tag : values)
    if (tag && (variant.empty() || tag->ToString() != variant)) tags.push_back(tag->ToString());
  return tags;
}

TndVariantVector TagValues(const std::vector<TTndString<char>>& tags) {
  TndVariantVector values;
  for (const TTndString<char>& tag : tags) values.push_back(std::make_shared<CTndVariant>(tag));
  return values;
}

}  // namespace

CTridoraBuyInPopup::CTridoraBuyInPopup() = default;

CTridoraBuyInPopup::~CTridoraBuyInPopup() = default;

bool CTridoraBuyInPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) {
  if (!CTndPokerSngBuyInPopup::Create(root, definitions)) return false;
  auto* object = dynamic_cast<CDisplayObject*>(root.get());
  const TTndString<char> id = object != nullptr ? Text(Member(object->GetTag(), "configurationDefId")) : "";
  const CTndVariant* configuration = id.empty() ? nullptr : MemberPointer(definitions, id.c_str());
  if (configuration == nullptr || !IsMap(*configuration)) return true;
  // Copies: a later configuration never leaves the popup reading a replaced one.
  m_configuration.DeepCopyFrom(*configuration);
  m_allowBuyInChangeInLobby = Member(m_configuration, "allowBuyInChangeInLobby").ToBool();
  m_allowGameTypeChangeInLobby = Member(m_configuration, "allowGameTypeChangeInLobby").ToBool();
  if (const CTndVariant* pager = MemberPointer(m_configuration, "gameTypePagerConfiguration")) {
    m_provider = std::make_shared<CTridoraBuyInPopupGameTypeSelectorDataProvider>();
    if (!m_provider->Init(*pager, definitions)) m_provider.reset();
  }
  if (const CTndVariant* minimum = MemberPointer(m_configuration, "minGameTypesNumberToShowPager"))
    m_minGameTypesForPager = static_cast<int32_t>(std::clamp<int64_t>(minimum->ToInt64(), 0, 1000));
  const CTndVariant* layout = MemberPointer(m_configuration, "subVariantDefaultLayoutObjectsProperties");
  if (layout != nullptr && (IsArray(*layout) || IsMap(*layout)) && layout->Count() > 0)
    m_defaultVariantLayout = *layout;
  return true;
}

std::vector<TTndString<char>> CTridoraBuyInPopup::OtherTags() const {
  return m_queue ? OtherTagsOf(*m_queue) : std::vector<TTndString<char>>();
}

bool CTridoraBuyInPopup::ReadBoost() {
  IPromotionsHelperService* hub = Hub();
  return hub != nullptr && hub->GetProvider("tridoboost", true) != nullptr;
}

void CTridoraBuyInPopup::Open(uint32_t sngId, int32_t mode) {
  if (m_stage == nullptr || m_shown || sngId == 0) return;
  m_boostActive = ReadBoost();
  CTndPokerSngBuyInPopup::Open(sngId, mode);
  CTndStageLock lock(m_stage);
  SelectSubVariant();
  Refresh();
  ApplySubVariantLayout();
  OfferPager(libvint::CDevice::GetInstance()->GetOrientation(), true);
}

void CTridoraBuyInPopup::OfferPager(int32_t orientation, bool rebuild) {
  SControls* c = Controls();
  auto* list = c != nullptr ? dynamic_cast<libvint::CListView*>(c->gameTypeSelector) : nullptr;
  m_pagerOffered = false;
  if (list == nullptr) return;
  if ((m_allowGameTypeChangeInLobby || !IsLobbyMode()) && m_provider) {
    if (!m_provider->SetOrientation(orientation)) m_provider->NotifyDataSetChanged();
    if (rebuild) m_provider->RebuildAvailableItems();
    list->SetDataProvider(m_provider);
    m_pagerOffered = m_provider->GetCount() >= m_minGameTypesForPager;
    if (m_pagerOffered && rebuild && m_queue) {
      const int32_t index = m_provider->SelectByGameTags(OtherTags());
      if (index >= 0) list->SetSelection(index);
    } else if (m_pagerOffered) {
      list->SetSelection(m_provider->GetSelectedIndex());
    }
    // A newly attached provider starts on its first item, whether or not the
    // queue's type is among the items; the list reports where it was put
    // once it lays out, and that report is no choice of the player's.
    m_pagerPosition = list->GetSelectedPosition();
  }
  list->SetVisible(m_pagerOffered);
}

void CTridoraBuyInPopup::SelectSubVariant() {
  auto* queues = FindTable<ITndPokerDBSNGQueuesTable>(TndGetPokerDataStore(), kSngQueuesTableGuid);
  TndSngQueueRecordPtr queue = queues != nullptr ? queues->GetQueue(m_sngId) : nullptr;
  if (!queue) return;
  m_gameFilter = CTndVariant();
  m_filterTags.clear();
  const std::vector<TTndString<char>> other = OtherTagsOf(*queue);
  for (const TndVariantPtr& entry : Elements(Member(m_configuration, "gameFilters"))) {
    if (!entry || !IsMap(*entry)) continue;
    const CTndVariant* game = MemberPointer(*entry, "game");
    if (game != nullptr && game->ToString() != queue->GetGame()) continue;
    const std::vector<TTndString<char>> tags = TndRecord::Texts(Member(*entry, "tags"));
    const bool fits = std::all_of(tags.begin(), tags.end(), [&](const TTndString<char>& tag) {
      return std::find(other.begin(), other.end(), tag) != other.end();
    });
    if (!fits) continue;
    m_gameFilter = *entry;
    m_filterTags = tags;
    return;
  }
}

void CTridoraBuyInPopup::ApplyRecords(const CTndVariant& records) {
  SControls* c = Controls();
  if (c == nullptr || m_stage == nullptr) return;
  for (const TndVariantPtr& record : Elements(records)) {
    if (!record || !IsMap(*record)) continue;
    const TTndString<char> id = Text(Member(*record, "id"));
    if (id.empty()) continue;
    if (auto* object = dynamic_cast<CDisplayObject*>(m_stage->FindObjectByNameUnder(id, c->root)))
      object->LoadDefinition(*record);
  }
}

void CTridoraBuyInPopup::ApplySubVariantLayout() {
  if (!m_queue) return;
  const bool landscape = libvint::CDevice::GetInstance()->GetOrientation() == 2;
  if (IsMap(m_gameFilter))
    ApplyRecords(Member(Member(m_gameFilter, "layoutObjectsProperties"), landscape ? "landscape" : "portrait"));
  ApplyVariantObjectsLayout(*m_queue);
}

void CTridoraBuyInPopup::ApplyVariantObjectsLayout(CTndPokerSNGQueueRecord& queue) {
  const TTndString<char> variant = queue.GetVariantTag();
  const CTndVariant* changes = nullptr;
  if (IsMap(m_gameFilter) && !variant.empty())
    changes = MemberPointer(Member(m_gameFilter, "subVariantLayoutObjectsProperties"), variant.c_str());
  if (changes == nullptr && m_defaultVariantLayout.GetType() != CTndVariant::TYPE_EMPTY)
    changes = &m_defaultVariantLayout;
  if (changes == nullptr || !IsArray(*changes) || changes->Count() == 0) return;
  const bool landscape = libvint::CDevice::GetInstance()->GetOrientation() == 2;
  const size_t index = changes->Count() > 1 && landscape ? 1 : 0;
  if (const TndVariantPtr& records = Elements(*changes)[index]) ApplyRecords(*records);
}

void CTridoraBuyInPopup::FilterDailySpecialQueues(const std::vector<TTndString<char>>& tags,
                                                  std::vector<uint32_t>& ids) {
  if (!m_excludeNonSpecials) return;
  const auto special = DailySpecial();
  if (!special || !MatchesTags(*special, tags)) return;
  ids.erase(std::remove_if(ids.begin(), ids.end(), [&](uint32_t id) { return !IsSpecialGame(*special, id); }),
            ids.end());
}

std::vector<uint32_t> CTridoraBuyInPopup::SameKindQueueIds() {
  auto* queues = FindTable<ITndPokerDBSNGQueuesTable>(TndGetPokerDataStore(), kSngQueuesTableGuid);
  if (queues == nullptr || !m_queue) return {};
  const std::vector<TTndString<char>> other = OtherTags();
  std::vector<uint32_t> ids =
      queues->GetQueueIds("JPSNG", m_queue->GetGame(), 0, TagValues(m_filterTags.empty() ? other : m_filterTags), true);
  FilterDailySpecialQueues(other, ids);
  return ids;
}

void CTridoraBuyInPopup::Refresh() {
  CTndPokerSngBuyInPopup::Refresh();
  SControls* c = Controls();
  if (c == nullptr) return;
  // A game type without a queue leaves the last queue's texts on show: Play
  // is off rather than joining nothing.
  if (!m_queue) {
    if (c->playButton != nullptr) c->playButton->SetEnabled(false);
    return;
  }
  CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
  if (formatter != nullptr && c->prizePool != nullptr) {
    libvint::CLangLocalizer* localizer = TndLobbyLocalizer(nullptr);
    const TTndString<char> upTo =
        localizer != nullptr ? localizer->GetText("jpSNGBuyInPopup.label.upTo", false) : TTndString<char>();
    const int64_t prize = CTndPokerPlayTriDoraViewPage::TopPrize(m_buyIn, m_queue->GetMaxMultiplier());
    c->prizePool->SetText(TTndString<char>::Format("%s %s", upTo.c_str(), formatter->FormatEuro(prize, 1).c_str()));
  }
  if (formatter != nullptr && c->startingStack != nullptr) {
    const int64_t low = TndClampToInteger<int64_t>(static_cast<double>(m_queue->GetMinStack()));
    const int64_t high = TndClampToInteger<int64_t>(static_cast<double>(m_queue->GetMaxStack()));
    if (low == 0) {
      c->startingStack->SetText(formatter->FormatCredits(high == 0 ? 50000 : high, 1));
    } else if (low == high) {
      c->startingStack->SetText(formatter->FormatCredits(low, 1));
    } else {
      c->startingStack->SetText(TTndString<char>::Format("%s-%s", formatter->FormatCredits(low, 1).c_str(),
                                                         formatter->FormatCredits(high, 1).c_str()));
    }
  }
  ApplyVariantObjectsLayout(*m_queue);
  bool boost = false;
  if (IPromotionsHelperService* hub = Hub(); m_boostActive && hub != nullptr) {
    if (auto* item = dynamic_cast<ITridoBoostPromotionProviderItem*>(hub->FindItem("tridoboost", true))) {
      SPromotionTableFilter filter;
      filter.gameType = kJackpotTableType;
      filter.gameId = static_cast<int32_t>(m_queue->GetSngId());
      boost = item->IsActiveForGame(&filter);
    }
  }
  for (CDisplayObject* element : c->boostElements) element->SetVisible(boost);
}

uint32_t CTridoraBuyInPopup::PickQueueForGameType(const std::vector<std::pair<uint32_t, int64_t>>& queues,
                                                  int64_t previousBuyIn) {
  uint32_t chosen = 0;
  for (size_t i = 0; i < queues.size(); ++i)
    if (i == 0 || queues[i].second <= previousBuyIn) chosen = queues[i].first;
  return chosen;
}

void CTridoraBuyInPopup::SelectGameType(const CTndVariant& data) {
  m_excludeNonSpecials = false;
  const CTndVariant* selection = MemberPointer(data, "selection");
  if (!m_provider || selection == nullptr || selection->ToInt64() < 0) return;
  m_pagerPosition = static_cast<int32_t>(std::min<int64_t>(selection->ToInt64(), INT32_MAX));
  CTndStageLock lock(m_stage);
  m_provider->SetSelectedIndex(static_cast<int32_t>(std::min<int64_t>(selection->ToInt64(), INT32_MAX)));
  m_provider->NotifyDataSetChanged();
  const int64_t previous = m_queue ? static_cast<int64_t>(std::min<uint64_t>(m_queue->GetBuyIn(), INT64_MAX)) : 0;
  m_sngId = 0;
  m_buyIn = 0;
  m_payByCash = false;
  std::vector<TTndString<char>> tags;
  if (m_provider->GetSelectedGameTags(tags)) {
    // The client configuration is read now, never kept: a new one may replace it.
    CTndVariant exclusion;
    ITndCommonDBAppConfigTable* config = TndGetAppConfigTable();
    if (config == nullptr || !config->GetValue("tridoraExcludeNonDailySpecialsGamesOnPromoDays", exclusion))
      exclusion = CTndVariant();
    const CTndVariant& fallback = Member(m_configuration, "excludeNonDailySpecialsGamesOnPromoDays");
    bool found = false;
    for (const CTndVariant* map : std::initializer_list<const CTndVariant*>{&exclusion, &fallback}) {
      for (const TTndString<char>& tag : tags) {
        if (const CTndVariant* value = MemberPointer(*map, tag.c_str())) {
          m_excludeNonSpecials = value->ToBool();
          found = true;
          break;
        }
      }
      if (found) break;
    }
    auto* table = FindTable<ITndPokerDBSNGQueuesTable>(TndGetPokerDataStore(), kSngQueuesTableGuid);
    std::vector<std::pair<uint32_t, int64_t>> queues;
    const auto special = DailySpecial();
    const bool onlySpecials = m_excludeNonSpecials && special && MatchesTags(*special, tags);
    if (table != nullptr) {
      for (uint32_t id : table->GetJackpotQueueIds("", TagValues(tags))) {
        if (onlySpecials && !IsSpecialGame(*special, id)) continue;
        if (TndSngQueueRecordPtr queue = table->GetQueue(id))
          queues.emplace_back(id, static_cast<int64_t>(std::min<uint64_t>(queue->GetBuyIn(), INT64_MAX)));
      }
    }
    std::stable_sort(queues.begin(), queues.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    m_sngId = PickQueueForGameType(queues, previous);
  }
  SelectSubVariant();
  Refresh();
  ApplySubVariantLayout();
}

bool CTridoraBuyInPopup::Show(bool show) {
  if (show || !m_shown) return CTndPokerSngBuyInPopup::Show(show);
  {
    CTndStageLock lock(m_stage);
    if (SControls* c = Controls()) {
      if (auto* list = dynamic_cast<libvint::CListView*>(c->gameTypeSelector)) {
        list->SetVisible(false);
        list->SetDataProvider(nullptr);
      }
      m_pagerPosition = -1;
    }
  }
  m_boostActive = false;
  m_gameFilter = CTndVariant();
  m_filterTags.clear();
  m_pagerOffered = false;
  return CTndPokerSngBuyInPopup::Show(false);
}

int32_t CTridoraBuyInPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown) return -1;
  SControls* c = Controls();
  if (sender != nullptr && id == kListItemSelected && c != nullptr && c->gameTypeSelector != nullptr &&
      sender == static_cast<libvint::IDisplayObject*>(c->gameTypeSelector)) {
    // The pager reporting the position the popup put it on: the queue stays.
    const CTndVariant* selection = MemberPointer(data, "selection");
    if (selection == nullptr || selection->ToInt64() != m_pagerPosition) SelectGameType(data);
    return 0;
  }
  if (sender == nullptr && id == VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED && m_provider) {
    CTndStageLock lock(m_stage);
    m_provider->RebuildAvailableItems();
    m_provider->NotifyDataSetChanged();
    return -1;
  }
  if (sender == nullptr && id == VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED) {
    if (Text(Member(data, "id")) != "tridoboost") return -1;
    m_boostActive = ReadBoost();
    CTndStageLock lock(m_stage);
    Refresh();
    return -1;
  }
  return CTndPokerSngBuyInPopup::OnMessage(sender, id, data);
}

}  // namespace tndpokerlib
