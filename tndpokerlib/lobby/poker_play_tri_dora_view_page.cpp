#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/lobby/poker_play_tri_dora_view_page.h"

#include <algorithm>
#include <cmath>

#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_jpsng_auxiliary_data_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/ipoker_games_exclusion_by_jurisdiction_helper_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/data/jackpot_prize_pool.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/lobby/helpers/lobby_text_format.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"
#include "tndpokerlib/promotions/itrido_boost_promotion_provider_item.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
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

constexpr uint32_t kTimer = 275;
constexpr uint32_t kButtonDown = 513;
constexpr uint32_t kClick = 514;
constexpr uint32_t kMouseLeave = 675;
constexpr uint32_t kMouseEnter = 2304;
constexpr const char* kBoostItemId = "19c668f0-ee30-4150-a7cf-eacc3fdfa56d";
constexpr const char* kBingoItemId = "3080159d-af24-497e-aa02-a276d61999b3";
constexpr int32_t kJackpotTableType = 3;

template <class T>
T* TableOf(const char* guid) {
  return FindTable<T>(TndGetPokerDataStore(), guid);
}

template <class T>
T* ServiceOf(const char* guid) {
  T* service = nullptr;
  TndQueryPokerService(guid, &service);
  return service;
}

int32_t Orientation() { return libvint::CDevice::GetInstance()->GetOrientation(); }

const char* OrientationKey(int32_t orientation) { return orientation == 2 ? "landscape" : "portrait"; }

// A remembered buy-in: the integer types by value, floating values
// truncated, booleans 0 or 1, text in base 10, anything else 0.
int64_t StoredNumber(const CTndVariant& value) {
  switch (value.GetType()) {
    case CTndVariant::TYPE_STRING: {
      const TTndString<char> text = value.ToString();
      char* end = nullptr;
      const long long parsed = std::strtoll(text.c_str(), &end, 10);
      return end != text.c_str() ? static_cast<int64_t>(parsed) : 0;
    }
    case CTndVariant::TYPE_FLOAT:
    case CTndVariant::TYPE_DOUBLE:
      return TndClampToInteger<int64_t>(value.ToDouble());
    case CTndVariant::TYPE_CHAR:
    case CTndVariant::TYPE_INT16:
    case CTndVariant::TYPE_UINT16:
    case CTndVariant::TYPE_INT32:
    case CTndVariant::TYPE_UINT32:
    case CTndVariant::TYPE_INT64:
    case CTndVariant::TYPE_BOOL:
      return value.ToInt64();
    case CTndVariant::TYPE_UINT64:
      return static_cast<int64_t>(std::min<uint64_t>(value.ToUInt64(), INT64_MAX));
    default:
      return 0;
  }
}

TTndString<char> Money(int64_t amount) {
  CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
  return formatter != nullptr ? formatter->FormatEuro(amount, 1) : TTndString<char>();
}

void RewindAndPlay(libvint::IAnimation* animation, bool play) {
  if (animation == nullptr) return;
  if (play && !animation->IsPlaying()) animation->SetCurrentFrame(0);
  animation->SetPlaying(play);
}

}  // namespace

CTndPokerPlayTriDoraViewPage::CTndPokerPlayTriDoraViewPage() = default;

CTndPokerPlayTriDoraViewPage::~CTndPokerPlayTriDoraViewPage() {
  for (auto& [stage, layout] : m_layouts)
    if (layout->slider != nullptr && layout->sliderListener)
      layout->slider->RemoveEventListener(layout->sliderListener);
}

void CTndPokerPlayTriDoraViewPage::SetPageData(const CTndVariant& creationData) { m_creationData = creationData; }

void CTndPokerPlayTriDoraViewPage::SetPageShowData(const CTndVariant& showData) {
  if (const CTndVariant* section = MemberPointer(showData, "appThemeDataSectionId");
      section != nullptr && section->GetType() == CTndVariant::TYPE_STRING)
    m_themeSectionId = section->ToString();
  m_pageData = showData;
}

bool CTndPokerPlayTriDoraViewPage::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                          const CTndVariant& definitions) {
  if (!parent || !IsMap(definitions) || m_stage != nullptr) return false;
  m_containerName = parent->GetName();
  if (m_containerName.empty()) return false;
  m_definitionPrefix = Text(Member(m_creationData, "pageContainerDefPrefix"));
  m_boostForExcludedMarkets = Member(m_creationData, "showTridoraBoostPromoThemeForExcludedMarkets").ToBool();
  m_shown = false;
  m_definitions = definitions;
  m_stage = parent->GetStage();
  return true;
}

libvint::IDisplayObject* CTndPokerPlayTriDoraViewPage::GetPageObject() {
  return m_layout != nullptr ? m_layout->root : nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerPlayTriDoraViewPage::GetRootObject() {
  return m_layout != nullptr ? m_layout->root->GetSharedPtr() : nullptr;
}

TTndString<char> CTndPokerPlayTriDoraViewPage::GetPageTitle() {
  if (m_layout == nullptr) return m_pageTitle;
  const CTndVariant& tag = m_layout->root->GetTag();
  if (const CTndVariant* id = MemberPointer(tag, "pageTitleLangId")) {
    libvint::CLangLocalizer* localizer = TndLobbyLocalizer(nullptr);
    m_pageTitle = localizer != nullptr ? localizer->GetText(id->ToString().c_str(), false) : TTndString<char>();
  } else if (const CTndVariant* title = MemberPointer(tag, "pageTitle")) {
    m_pageTitle = title->ToString();
  }
  return m_pageTitle;
}

std::vector<STriDoraPlayPageEntry> CTndPokerPlayTriDoraViewPage::GetEntries() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_entries;
}

void CTndPokerPlayTriDoraViewPage::BuildLayout(libvint::IStage* stage, int32_t orientation) {
  auto found = m_layouts.find(stage);
  if (found != m_layouts.end()) {
    m_layout = found->second.get();
    OnLayoutActivated();
    return;
  }
  m_layout = nullptr;
  const TTndString<char> name = m_definitionPrefix + (orientation == 2 ? "Landscape" : "Portrait");
  const CTndVariant* definition = MemberPointer(m_definitions, name.c_str());
  if (stage == nullptr || definition == nullptr || !IsMap(*definition) || definition->Count() == 0) return;
  auto* container = dynamic_cast<CDisplayObject*>(stage->FindObjectByName(m_containerName));
  libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (container == nullptr || creator == nullptr) return;
  std::shared_ptr<CDisplayObject> root = creator->CreateFromDefinition(*definition);
  if (!root) return;
  if (m_rootPrefix.empty()) m_rootPrefix = root->GetName();
  root->SetVisible(false);
  container->AddChild(root);
  auto layout = std::make_unique<SLayout>();
  SLayout& l = *layout;
  l.root = root.get();
  auto find = [&](const char* suffix) {
    return dynamic_cast<CDisplayObject*>(stage->FindObjectByNameUnder(m_rootPrefix + suffix, l.root));
  };
  auto text = [&](const char* suffix) { return dynamic_cast<libvint::CTextField*>(find(suffix)); };
  auto numbered = [&]<class T>(const char* infix, std::vector<T*>& out) {
    for (int32_t i = 0;; ++i) {
      auto* object = dynamic_cast<T*>(
          stage->FindObjectByNameUnder(TTndString<char>::Format("%s%s%d", m_rootPrefix.c_str(), infix, i), l.root));
      if (object == nullptr) break;
      out.push_back(object);
    }
  };
  l.buttonInfo = find("ButtonInfo");
  l.selectorContainer = find("SelectorContainer");
  l.prizePool = text("PrizePoolValueText");
  l.buyIn = text("BuyInValueText");
  l.minBuyIn = text("MinBuyInValueText");
  l.maxBuyIn = text("MaxBuyInValueText");
  l.slider = dynamic_cast<CSlider*>(find("BuyInSlider"));
  l.buyInChanged = dynamic_cast<libvint::IAnimation*>(find("BuyInChangedAnimation"));
  l.extraFeature = find("TridoraExtraFeatureIndicator");
  l.bingo = find("BingoPromoIndicator");
  l.gameData = find("GameDataContainer");
  numbered.operator()<libvint::CTextField>("WinnerDataText", l.winners);
  l.bigWins = find("BigWinsLayout");
  l.winnersData = find("WinnersDataSublayout");
  l.countdownLayout = find("GameStartCountdownLayout");
  numbered.operator()<CDigitalDigitCell>("GameStartCountdownDigit", l.countdownDigits);
  l.ticketsData = find("TicketsDataSublayout");
  l.startingLabel = find("StartingLabelLayout");
  l.play = find("ButtonPlay");
  l.gameType = text("GameTypeText");
  l.playingPlayers = text("PlayingPlayersText");
  l.gameInfo = find("GameInfoLayout");
  l.counterLayout = find("TridoraCounterLayout");
  l.counterBubble = find("TridoraCounterBubbleButton");
  numbered.operator()<CDigitalDigitCell>("TridoraPromoDigit", l.counterDigits);
  l.warningAnimationObject = find("PageSelectGameWarningTextAnimation");
  l.warningAnimation = dynamic_cast<libvint::IAnimation*>(l.warningAnimationObject);
  l.warning = text("PageSelectGameWarningText");
  l.infoBubble = find("InfoBubbleView");
  numbered.operator()<CDisplayObject>("BoostPromoElement", l.boostElements);
  if (l.startingLabel != nullptr) {
    for (int32_t i = 0; i < l.startingLabel->GetNumChildren(); ++i) {
      if (auto* animation = dynamic_cast<libvint::IAnimation*>(l.startingLabel->GetChildAt(i).get())) {
        animation->SetCurrentFrame(0);
        l.startingLabelAnimations.push_back(animation);
      }
    }
  }
  for (CDigitalDigitCell* cell : l.countdownDigits) cell->SetChar(0, true);
  for (CDisplayObject* touchable : {l.buttonInfo, static_cast<CDisplayObject*>(l.minBuyIn),
                                    static_cast<CDisplayObject*>(l.maxBuyIn), l.play, l.counterLayout, l.counterBubble})
    if (touchable != nullptr) touchable->SetTouchable(true);
  if (l.slider != nullptr) {
    l.sliderListener = libvint::CEventListener::Create("event_slider_change",
                                                       [this](libvint::IEvent* event) { OnBuyInSliderChanged(event); });
    l.slider->AddEventListener(l.sliderListener);
  }
  for (CDisplayObject* element : l.boostElements) element->SetVisible(false);
  m_listedCount = 0;
  m_layout = layout.get();
  m_layouts[stage] = std::move(layout);
  OnLayoutActivated();
}

void CTndPokerPlayTriDoraViewPage::PostFromStage(uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr) return;
  if (auto* stageObject = dynamic_cast<CDisplayObject*>(&m_stage->GetStageObject())) stageObject->PostMessage(id, data);
}

void CTndPokerPlayTriDoraViewPage::PostGameId(uint32_t id, uint32_t gameId) {
  CTndVariant value;
  value.SetUInt32(gameId);
  PostFromStage(id, value);
}

bool CTndPokerPlayTriDoraViewPage::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  CTndStageLock lock(m_stage);
  if (!show) {
    if (m_layout != nullptr) m_layout->root->SetVisible(false);
    m_shown = false;
    m_dailySpecial.reset();
    m_dailySpecialMode = m_selectedIsDailySpecial = m_excludeNonDailySpecials = false;
    ShowSelectGameWarning(false);
    ShowInfoBubble(false);
    OnHidden();
    m_boostActive = false;
    return true;
  }
  if (const CTndVariant* key = MemberPointer(m_pageData, "settingsStoreKey")) m_settingsKey = key->ToString();
  const int32_t o = Orientation();
  BuildLayout(m_stage, o);
  ApplyLayoutObjectsProperties(o);
  m_boostActive = IsBoostPromoActive();
  ApplyBoostPromoObjectsProperties(o);
  if (!IsMap(m_promoBannersData)) {
    m_promoBannersData = Member(m_pageData, "promoBannersData");
    m_pristinePromoBannersData.DeepCopyFrom(m_promoBannersData);
  }
  if (!IsArray(m_startingLabelBuyIns)) m_startingLabelBuyIns = Member(m_pageData, "startingLabelActiveBuyIns");
  auto* tickets = TableOf<ITndPokerDBTournamentTicketsTable>(kTournamentTicketsTableGuid);
  if (tickets != nullptr && !tickets->HasTickets()) TndSendGetTourTickets();
  const CTndVariant& filter = Member(m_pageData, "gameTypeFilter");
  const TTndString<char> game = Text(Member(filter, "gameType"));
  TndVariantVector tags;
  for (const TndVariantPtr& tag : Elements(Member(filter, "tags")))
    if (tag && tag->GetType() == CTndVariant::TYPE_STRING) tags.push_back(tag);
  void* found = nullptr;
  auto* hub = ServiceOf<IPromotionsHelperService>(kPromotionsHelperServiceGuid);
  IDailySpecialsPromotionProviderItem* daily = nullptr;
  if (hub != nullptr && hub->QueryItemInterface(kDailySpecialsPromotionProviderItemId, true, &found))
    daily = static_cast<IDailySpecialsPromotionProviderItem*>(found);
  if (daily != nullptr && m_pageData.HasKey("dailySpecialsPromoPage"))
    m_dailySpecialMode = Member(m_pageData, "dailySpecialsPromoPage").ToBool();
  if (m_dailySpecialMode) {
    const std::shared_ptr<STndPokerDBDailySpecialsPromoEventRecord>& event = daily->GetCurrentEvent();
    auto inFilter = [&](const TTndString<char>& tag) {
      return std::any_of(tags.begin(), tags.end(), [&](const TndVariantPtr& t) { return t->ToString() == tag; });
    };
    if (event && event->tableType == kJackpotTableType && !event->gameTags.empty() &&
        std::all_of(event->gameTags.begin(), event->gameTags.end(), inFilter))
      m_dailySpecial = event;
    // The configuration is read now, never kept: a new one may replace it.
    bool fromConfiguration = false;
    CTndVariant exclusion;
    if (ITndCommonDBAppConfigTable* config = TndGetAppConfigTable();
        config != nullptr && config->GetValue("tridoraExcludeNonDailySpecialsGamesOnPromoDays", exclusion) &&
        IsMap(exclusion)) {
      for (const TndVariantPtr& tag : tags) {
        if (const CTndVariant* value = MemberPointer(exclusion, tag->ToString().c_str())) {
          m_excludeNonDailySpecials = value->ToBool();
          fromConfiguration = true;
          break;
        }
      }
    }
    if (!fromConfiguration && m_pageData.HasKey("excludeNonDailySpecialsGamesOnPromoDays"))
      m_excludeNonDailySpecials = Member(m_pageData, "excludeNonDailySpecialsGamesOnPromoDays").ToBool();
  }
  const bool changedFilter = !m_filterStored || game != m_filterGame || tags.size() != m_filterTags.size() ||
                             !std::equal(tags.begin(), tags.end(), m_filterTags.begin(),
                                         [](const auto& a, const auto& b) { return a->ToString() == b->ToString(); });
  if (changedFilter) {
    m_filterGame = game;
    m_filterTags = tags;
    m_listedCount = -1;
  }
  const bool rebuilt = RefreshGameList();
  ApplyAppTheme(o);
  bool showSelected = !rebuilt;
  const CTndVariant& external = Member(m_pageData, "externalParams");
  auto* queues = TableOf<ITndPokerDBSNGQueuesTable>(kSngQueuesTableGuid);
  if (const CTndVariant* gameId = MemberPointer(external, "gameId");
      gameId != nullptr && queues != nullptr && queues->HasQueue(static_cast<uint32_t>(StoredNumber(*gameId)))) {
    const uint32_t wanted = static_cast<uint32_t>(StoredNumber(*gameId));
    if (m_layout == nullptr || m_layout->slider == nullptr) {
      m_selectedGameId = wanted;
      showSelected = true;
    } else if (MoveSliderToGame(wanted)) {
      showSelected = false;
    }
  }
  if (showSelected) ShowGame(m_selectedGameId);
  RefreshSelectedGame();
  UpdatePlayButtonState();
  OnShown();
  if (m_layout != nullptr) m_layout->root->SetVisible(true);
  m_shown = true;
  return true;
}

void CTndPokerPlayTriDoraViewPage::SetSliderToPosition(int64_t position) {
  if (m_layout == nullptr || m_layout->slider == nullptr) return;
  if (m_layout->slider->GetValue() == position) {
    // Unchanged: the slider reports nothing, so the entry is shown here.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (position >= 0 && position < static_cast<int64_t>(m_entries.size()))
      ShowGame(m_entries[static_cast<size_t>(position)].gameId);
    return;
  }
  m_layout->slider->SetValue(position);
}

bool CTndPokerPlayTriDoraViewPage::MoveSliderToGame(uint32_t gameId) {
  CTndStageLock stageLock(m_stage);
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_layout == nullptr || m_layout->slider == nullptr) return false;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].gameId != gameId) continue;
    SetSliderToPosition(static_cast<int64_t>(i));
    return true;
  }
  return false;
}

bool CTndPokerPlayTriDoraViewPage::RefreshGameList() {
  auto* queues = TableOf<ITndPokerDBSNGQueuesTable>(kSngQueuesTableGuid);
  if (queues == nullptr) return false;
  const int64_t count = queues->CountJackpotQueues(m_filterGame, m_filterTags);
  if (m_filterStored && count == m_listedCount) return false;
  m_filterStored = true;
  const std::vector<uint32_t> ids = queues->GetJackpotQueueIds(m_filterGame, m_filterTags);
  auto* exclusion = TableOf<ITndPokerGamesExclusionByJurisdictionHelperTable>(kGamesExclusionTableGuid);
  const std::shared_ptr<STndPokerDBDailySpecialsPromoEventRecord> daily = DailySpecial();
  SLayout* l = m_layout;
  CTndStageLock stageLock(m_stage);
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_entries.clear();
  for (uint32_t id : ids) {
    if (exclusion != nullptr && !exclusion->IsGameIdAllowed(kJackpotTableType, static_cast<int32_t>(id))) continue;
    if (m_dailySpecialMode && m_excludeNonDailySpecials && daily && !daily->games.empty() &&
        std::find(daily->games.begin(), daily->games.end(), static_cast<int32_t>(id)) == daily->games.end())
      continue;
    if (TndSngQueueRecordPtr record = queues->GetQueue(id))
      m_entries.push_back({id, static_cast<int64_t>(std::min<uint64_t>(record->GetBuyIn(), INT64_MAX))});
  }
  m_listedCount = static_cast<int64_t>(m_entries.size());
  std::stable_sort(m_entries.begin(), m_entries.end(),
                   [](const STriDoraPlayPageEntry& a, const STriDoraPlayPageEntry& b) { return a.buyIn < b.buyIn; });
  if (l == nullptr) return true;
  if (m_entries.empty()) {
    for (CDisplayObject* object : {static_cast<CDisplayObject*>(l->slider), l->play, l->gameInfo, l->counterLayout,
                                   l->selectorContainer, l->gameData})
      TndSetShown(object, false);
    return true;
  }
  SetBuyInRangeTexts(m_entries.front().buyIn, m_entries.back().buyIn);
  if (l->slider != nullptr) {
    l->slider->SetRange(0, static_cast<int64_t>(m_entries.size()) - 1, 1);
    const int64_t position = l->slider->GetValue();
    CTndVariant stored;
    int64_t target = 0;
    auto* settings = TableOf<ITndCommonDBUserSettingsTable>(kUserSettingsTableGuid);
    if (settings != nullptr && !m_settingsKey.empty() && settings->GetValue(m_settingsKey.c_str(), stored)) {
      const int64_t remembered = StoredNumber(stored);
      for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].buyIn != remembered) continue;
        target = static_cast<int64_t>(i);
        break;
      }
    }
    SetSliderToPosition(target == position ? position : target);
    l->slider->SetVisible(m_entries.size() >= 2);
  } else {
    ShowGame(m_selectedGameId);
  }
  for (CDisplayObject* object : {l->play, l->selectorContainer, l->gameData}) TndSetShown(object, true);
  return true;
}

void CTndPokerPlayTriDoraViewPage::OnBuyInSliderChanged(libvint::IEvent* event) {
  auto* slider = event != nullptr ? dynamic_cast<CSlider*>(event->GetTarget()) : nullptr;
  if (slider == nullptr) return;
  // The stage lock before the page mutex, as everywhere on this page.
  CTndStageLock stageLock(m_stage);
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const int64_t position = slider->GetValue();
    if (position >= 0 && position < static_cast<int64_t>(m_entries.size())) {
      const STriDoraPlayPageEntry entry = m_entries[static_cast<size_t>(position)];
      ShowGame(entry.gameId);
      UpdateCountdownState();
      if (m_layout != nullptr && m_layout->buyInChanged != nullptr && !m_layout->buyInChanged->IsPlaying()) {
        m_layout->buyInChanged->SetCurrentFrame(0);
        m_layout->buyInChanged->SetPlaying(true);
      }
      auto* settings = TableOf<ITndCommonDBUserSettingsTable>(kUserSettingsTableGuid);
      if (settings != nullptr && !m_settingsKey.empty()) {
        CTndVariant value;
        value.SetInt64(entry.buyIn);
        settings->SetValue(m_settingsKey.c_str(), value);
      }
    }
  }
  UpdatePlayButtonState();
}

int64_t CTndPokerPlayTriDoraViewPage::TopPrize(int64_t buyIn, float multiplier) {
  const double m = multiplier == 0.0f ? 1000.0 : multiplier;
  // A multiplier from the server below 0 wins nothing.
  return std::max<int64_t>(TndJackpotPrizePool(buyIn, m), 0);
}

const char* CTndPokerPlayTriDoraViewPage::PlayersBucket(int64_t n) {
  if (n <= 4) return "<5";
  if (n <= 10) return "5-10";
  if (n <= 25) return "11-25";
  if (n <= 50) return "26-50";
  if (n <= 100) return "51-100";
  return ">100";
}

void CTndPokerPlayTriDoraViewPage::ShowGame(uint32_t gameId) {
  CTndStageLock lock(m_stage);
  auto* queues = TableOf<ITndPokerDBSNGQueuesTable>(kSngQueuesTableGuid);
  TndSngQueueRecordPtr record = queues != nullptr ? queues->GetQueue(gameId) : nullptr;
  SLayout* l = m_layout;
  if (record && l != nullptr) {
    const int64_t buyIn = static_cast<int64_t>(std::min<uint64_t>(record->GetBuyIn(), INT64_MAX));
    const int64_t minimum = record->GetMinimumPlayers();
    const bool startingLabel =
        IsStartingLabelBuyIn(buyIn) && minimum >= 2 && static_cast<int64_t>(record->GetQueued()) == minimum - 1;
    if (l->buyIn != nullptr) l->buyIn->SetText(Money(buyIn));
    if (l->prizePool != nullptr) l->prizePool->SetText(Money(TopPrize(buyIn, record->GetMaxMultiplier())));
    if (l->gameType != nullptr)
      l->gameType->SetLangIdText(TndGetLimitTypeTextId(record->GetType(), Orientation() == 1));
    TndSetShown(l->extraFeature, record->GetMaximumExtraTimes() > 0);
    if (l->bingo != nullptr) {
      void* found = nullptr;
      auto* hub = ServiceOf<IPromotionsHelperService>(kPromotionsHelperServiceGuid);
      const bool inBingo =
          hub != nullptr && hub->QueryItemInterface(kBingoItemId, true, &found) &&
          static_cast<IBingoPromotionProviderItem*>(found)->IsGameInPromotion(static_cast<int32_t>(gameId));
      l->bingo->SetVisible(inBingo);
    }
    SetPlayingPlayersText(record->GetPlaying());
    auto* aux = TableOf<ITndPokerDBJPSNGAuxiliaryDataTable>(kJPSNGAuxiliaryDataTableGuid);
    auto data = aux != nullptr ? aux->GetAuxiliaryData(gameId) : nullptr;
    for (size_t i = 0; i < l->winners.size(); ++i) {
      const bool has = data && i < data->leaderboard.size();
      if (has)
        l->winners[i]->SetText(TTndString<char>::Format("%s - %s", Money(data->leaderboard[i].amount).c_str(),
                                                        data->leaderboard[i].name.c_str()));
      l->winners[i]->SetVisible(has);
    }
    const std::shared_ptr<STndPokerDBDailySpecialsPromoEventRecord> daily = DailySpecial();
    m_selectedIsDailySpecial = daily && std::find(daily->games.begin(), daily->games.end(),
                                                  static_cast<int32_t>(gameId)) != daily->games.end();
    m_selectedGameId = gameId;
    const bool pending = IsDailySpecialPending();
    const bool label = startingLabel && !pending;
    bool tickets = false;
    if (auto* ticketTable = TableOf<ITndPokerDBTournamentTicketsTable>(kTournamentTicketsTableGuid)) {
      CTndVariant tags;
      tags.SetVector(record->GetTournamentTags());
      tickets = ticketTable->CountTickets(0, buyIn, tags, true, false, true) > 0;
    }
    TndSetShown(l->bigWins, (!tickets || !label) && !pending);
    TndSetShown(l->winnersData, !tickets && !label && !pending);
    TndSetShown(l->ticketsData, tickets && !pending);
    if (tickets && !pending && l->ticketsData != nullptr) {
      const TTndString<char> margin =
          Text(Member(l->ticketsData->GetTag(), label ? "marginTopWithStartingLabel" : "marginTopNormal"));
      if (!margin.empty()) {
        CTndVariant definition;
        definition.SetKey("layout_marginTop", margin);
        l->ticketsData->LoadDefinition(definition);
      }
    }
    TndSetShown(l->startingLabel, label);
    for (libvint::IAnimation* animation : l->startingLabelAnimations) RewindAndPlay(animation, label);
    // No launch promotion counts without its item's game data.
    TndSetShown(l->counterLayout, false);
    TndSetShown(l->gameInfo, true);
    ApplySubVariantLayout(*record, Orientation());
  }
  m_selectedGameId = gameId;
  PostGameId(VRM_TNDPOKERLIB_TRIDORA_PLAY_GAME_DISPLAYED, gameId);
}

void CTndPokerPlayTriDoraViewPage::RefreshSelectedGame() {
  ShowGame(m_selectedGameId);
  UpdateCountdownState();
}

void CTndPokerPlayTriDoraViewPage::UpdatePlayButtonState() {
  CTndStageLock lock(m_stage);
  SLayout* l = m_layout;
  if (l == nullptr) return;
  auto* manager = ServiceOf<ITndPokerTablesManager>(kTablesManagerGuid);
  const int64_t limit =
      manager != nullptr ? static_cast<int64_t>(std::min<uint64_t>(manager->GetMaxTablesCount(), INT64_MAX)) : 0;
  const int64_t open = manager != nullptr ? manager->GetOpenedTablesCount(false, false) : 0;
  bool canPlay = manager != nullptr && open < limit && manager->CheckSpecificTablesLimit(1);
  const bool tableLimit = !canPlay;
  if (canPlay) {
    auto* jurisdiction = ServiceOf<ITndPokerJurisdictionService>(kJurisdictionServiceGuid);
    if (jurisdiction != nullptr && jurisdiction->CheckBuyInRealityCheck(0) < 0) {
      canPlay = false;
    } else if (m_dailySpecialMode && m_selectedIsDailySpecial) {
      if (const auto daily = DailySpecial()) {
        const int64_t now = TndGetServerTime();
        canPlay = static_cast<int64_t>(daily->start) <= now && now <= static_cast<int64_t>(daily->end);
      }
    }
  }
  if (l->play != nullptr) l->play->SetEnabled(canPlay);
  if (tableLimit) {
    if (l->warning != nullptr) {
      libvint::CLangLocalizer* localizer = TndLobbyLocalizer(nullptr);
      const TTndString<char> text = localizer != nullptr
                                        ? localizer->GetText("commom.notification.max_table_reached", false)
                                        : TTndString<char>();
      // The lobby's table-limit notice fills the same text: open tables, then the limit.
      l->warning->SetText(TndFormatDataText(text, {open, limit}));
    }
    ShowSelectGameWarning(true);
  } else {
    ShowSelectGameWarning(false);
  }
}

void CTndPokerPlayTriDoraViewPage::ShowSelectGameWarning(bool show) {
  SLayout* l = m_layout;
  if (l == nullptr) return;
  RewindAndPlay(l->warningAnimation, show);
  TndSetShown(l->warningAnimationObject, show);
}

void CTndPokerPlayTriDoraViewPage::SetPlayingPlayersText(int64_t count) {
  if (m_layout != nullptr && m_layout->playingPlayers != nullptr)
    m_layout->playingPlayers->SetText(PlayersBucket(count));
}

void CTndPokerPlayTriDoraViewPage::SetBuyInRangeTexts(int64_t lowest, int64_t highest) {
  SLayout* l = m_layout;
  if (l == nullptr) return;
  const bool both = lowest != highest;
  if (both && l->minBuyIn != nullptr) l->minBuyIn->SetText(Money(lowest));
  if (both && l->maxBuyIn != nullptr) l->maxBuyIn->SetText(Money(highest));
  TndSetShown(l->minBuyIn, both);
  TndSetShown(l->maxBuyIn, both);
}

bool CTndPokerPlayTriDoraViewPage::IsStartingLabelBuyIn(int64_t buyIn) {
  if (!IsArray(m_startingLabelBuyIns)) return false;
  for (const TndVariantPtr& value : Elements(m_startingLabelBuyIns))
    if (value && StoredNumber(*value) == buyIn) return true;
  return false;
}

TTndString<char> CTndPokerPlayTriDoraViewPage::CounterText(int64_t value, int32_t cells) {
  if (cells <= 0) return {};
  // The width is an argument, never part of a format built from data.
  TTndString<char> text =
      TTndString<char>::Format("%*lld", static_cast<int>(std::min(cells, 64)), static_cast<long long>(value));
  return text.size() > static_cast<size_t>(cells) ? TTndString<char>(text.substr(0, static_cast<size_t>(cells))) : text;
}

void CTndPokerPlayTriDoraViewPage::SetCounterDigits(int64_t value) {
  if (m_layout == nullptr) return;
  const std::vector<CDigitalDigitCell*>& cells = m_layout->counterDigits;
  const TTndString<char> text = CounterText(value, static_cast<int32_t>(cells.size()));
  TndSetDigitCells(cells, text, 0, false);
}

bool CTndPokerPlayTriDoraViewPage::IsSelectedDailySpecial() const { return m_selectedIsDailySpecial; }

bool CTndPokerPlayTriDoraViewPage::IsDailySpecialPending() {
  if (!m_dailySpecialMode || !m_selectedIsDailySpecial) return false;
  const auto daily = DailySpecial();
  return daily && static_cast<int64_t>(std::min<uint64_t>(daily->start, INT64_MAX)) > TndGetServerTime();
}

void CTndPokerPlayTriDoraViewPage::UpdateCountdownState() {
  SLayout* l = m_layout;
  if (l == nullptr || l->countdownLayout == nullptr) return;
  if (IsDailySpecialPending()) {
    l->countdownLayout->SetVisible(true);
    UpdateCountdownDigits();
    if (IsDailySpecialPending()) l->countdownLayout->SetTimer(kCountdownPeriodMs, true);
  } else {
    l->countdownLayout->SetVisible(false);
    l->countdownLayout->SetTimer(0, false);
  }
}

void CTndPokerPlayTriDoraViewPage::UpdateCountdownDigits() {
  if (!m_dailySpecialMode || m_layout == nullptr) return;
  const auto daily = DailySpecial();
  const int64_t left =
      daily ? static_cast<int64_t>(std::min<uint64_t>(daily->start, INT64_MAX)) - TndGetServerTime() : 0;
  const TTndString<char> text = TndCountdownHoursMinutes(left);
  const std::vector<CDigitalDigitCell*>& cells = m_layout->countdownDigits;
  TndSetDigitCells(cells, text, 0, false);
  if (left > 0) return;
  RefreshSelectedGame();
  UpdatePlayButtonState();
}

void CTndPokerPlayTriDoraViewPage::ApplyObjectsProperties(const CTndVariant& records) {
  if (m_layout == nullptr || m_stage == nullptr || !IsArray(records)) return;
  for (const TndVariantPtr& record : Elements(records)) {
    if (!record || !IsMap(*record)) continue;
    const CTndVariant* id = MemberPointer(*record, "id");
    if (id == nullptr || id->GetType() != CTndVariant::TYPE_STRING) continue;
    auto* object = dynamic_cast<CDisplayObject*>(m_stage->FindObjectByNameUnder(id->ToString(), m_layout->root));
    if (object == nullptr) continue;
    object->LoadDefinition(*record);
    object->RequestLayout();
  }
}

void CTndPokerPlayTriDoraViewPage::ApplyLayoutObjectsProperties(int32_t orientation) {
  ApplyObjectsProperties(Member(Member(m_pageData, "layoutObjectsProperties"), OrientationKey(orientation)));
}

bool CTndPokerPlayTriDoraViewPage::IsBoostPromoActive() {
  auto* hub = ServiceOf<IPromotionsHelperService>(kPromotionsHelperServiceGuid);
  if (hub == nullptr) return false;
  auto* item = dynamic_cast<ITridoBoostPromotionProviderItem*>(hub->FindItem(kBoostItemId, !m_boostForExcludedMarkets));
  return item != nullptr && item->IsRunningNow() && item->IsAvailable(nullptr);
}

void CTndPokerPlayTriDoraViewPage::ApplyBoostPromoObjectsProperties(int32_t orientation) {
  if (m_layout == nullptr) return;
  for (CDisplayObject* element : m_layout->boostElements) element->SetVisible(m_boostActive);
  auto* hub = ServiceOf<IPromotionsHelperService>(kPromotionsHelperServiceGuid);
  const CTndVariant* properties = MemberPointer(m_pageData, "tridoraBoostPromoObjectsProperties");
  if (hub == nullptr || properties == nullptr) return;
  TTndString<char> key = "nopromo";
  if (m_boostActive)
    if (auto* item =
            dynamic_cast<ITridoBoostPromotionProviderItem*>(hub->FindItem(kBoostItemId, !m_boostForExcludedMarkets)))
      if (!item->GetThemeId().empty()) key = item->GetThemeId();
  ApplyObjectsProperties(Member(Member(*properties, key.c_str()), OrientationKey(orientation)));
}

void CTndPokerPlayTriDoraViewPage::ApplySubVariantLayout(CTndPokerSNGQueueRecord& record, int32_t orientation) {
  const CTndVariant& variants = Member(m_pageData, "subVariantLayoutObjectsProperties");
  if (!IsMap(variants)) return;
  const TTndString<char> name = record.GetVariantTag();
  const CTndVariant* entry = MemberPointer(variants, name.empty() ? "default" : name.c_str());
  if (entry == nullptr) entry = MemberPointer(variants, "default");
  if (entry == nullptr || !IsArray(*entry) || entry->Count() == 0) return;
  const size_t index = orientation == 2 && entry->Count() > 1 ? 1 : 0;
  if (const TndVariantPtr& element = Elements(*entry)[index]) ApplyObjectsProperties(*element);
}

void CTndPokerPlayTriDoraViewPage::ApplyAppTheme(int32_t orientation) {
  auto* themes = ServiceOf<ITndAppGlobalThemeService>(kAppGlobalThemeServiceGuid);
  if (themes == nullptr || m_themeSectionId.empty() || m_layout == nullptr) return;
  TTndString<char>& remembered = m_themeNames[orientation == 2 ? 1 : 0];
  TTndString<char> active;
  const bool answered = themes->GetActiveThemeName(active);
  if (answered) remembered = active;
  CTndVariant* section = nullptr;
  if (!remembered.empty() && themes->GetThemePropertyById(remembered, m_themeSectionId, &section) &&
      section != nullptr && IsMap(*section) && section->HasKey("availablePages") && !m_filterTags.empty()) {
    bool applies = false;
    for (const TndVariantPtr& page : Elements(Member(*section, "availablePages")))
      for (const TndVariantPtr& tag : m_filterTags) applies = applies || (page && page->ToString() == tag->ToString());
    const CTndVariant& objects = Member(*section, applies ? "objectsProperties" : "objectsPropertiesNoTheme");
    ApplyObjectsProperties(Member(objects, OrientationKey(orientation)));
    m_promoBannersData.DeepCopyFrom(m_pristinePromoBannersData);
    if (applies && IsMap(Member(*section, "promoBannersData")))
      for (const auto& [key, value] : Member(*section, "promoBannersData").GetMap())
        if (value) m_promoBannersData.SetKey(key.c_str(), *value);
  }
  if (!answered) remembered.clear();
}

void CTndPokerPlayTriDoraViewPage::ShowInfoBubble(bool show) {
  if (m_layout != nullptr) TndSetShown(m_layout->infoBubble, show);
}

int32_t CTndPokerPlayTriDoraViewPage::OnSenderMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                      const CTndVariant&) {
  SLayout* l = m_layout;
  switch (id) {
    case kButtonDown: {
      CTndStageLock lock(m_stage);
      if (l->infoBubble != nullptr && l->infoBubble->IsVisible() && !TndIsSender(sender, l->buttonInfo))
        ShowInfoBubble(false);
      if (TndIsSender(sender, l->minBuyIn) || TndIsSender(sender, l->maxBuyIn)) {
        std::lock_guard<std::recursive_mutex> entries(m_mutex);
        if (!m_entries.empty() && l->slider != nullptr)
          SetSliderToPosition(TndIsSender(sender, l->minBuyIn) ? 0 : static_cast<int64_t>(m_entries.size()) - 1);
        return 0;
      }
      if (TndIsSender(sender, l->buttonInfo)) {
        ShowInfoBubble(true);
        PostFromStage(VRM_TNDPOKERLIB_TRIDORA_PLAY_INFO_SHOWN, CTndVariant());
        return 0;
      }
      return -1;
    }
    case kMouseEnter:
    case kMouseLeave:
      if (!TndIsSender(sender, l->buttonInfo)) return -1;
      {
        CTndStageLock lock(m_stage);
        ShowInfoBubble(id == kMouseEnter);
      }
      if (id == kMouseEnter) PostFromStage(VRM_TNDPOKERLIB_TRIDORA_PLAY_INFO_SHOWN, CTndVariant());
      return 0;
    case kClick:
      if (TndIsSender(sender, l->play)) {
        PostGameId(VRM_TNDPOKERLIB_TRIDORA_PLAY_REQUEST, m_selectedGameId);
        return 0;
      }
      if (TndIsSender(sender, l->counterLayout) || TndIsSender(sender, l->counterBubble)) {
        PostFromStage(VRM_TNDPOKERLIB_TRIDORA_PLAY_COUNTER_CLICKED, CTndVariant());
        return 0;
      }
      return -1;
    case kTimer:
      if (!TndIsSender(sender, l->countdownLayout)) return -1;
      {
        CTndStageLock lock(m_stage);
        UpdateCountdownDigits();
      }
      return 0;
    case VRM_TNDPOKERLIB_TOKEN_PROMO_BANNER_CLICKED:
      PostGameId(VRM_TNDPOKERLIB_TRIDORA_PLAY_VIEW_TO_BANNER, m_selectedGameId);
      return 0;
    default:
      return -1;
  }
}

void CTndPokerPlayTriDoraViewPage::OnBroadcast(uint32_t id, const CTndVariant& data) {
  switch (id) {
    case VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_UPDATED:
    case VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_LIST_LOADED: {
      CTndStageLock lock(m_stage);
      RefreshGameList();
      const int64_t game = StoredNumber(data);
      if (game == 0 || game == static_cast<int64_t>(m_selectedGameId)) {
        RefreshSelectedGame();
        UpdatePlayButtonState();
      }
      return;
    }
    case VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED: {
      CTndStageLock lock(m_stage);
      RefreshGameList();
      if (StoredNumber(data) == static_cast<int64_t>(m_selectedGameId)) ShowGame(m_selectedGameId);
      return;
    }
    case VRM_TNDPOKERLIB_DB_JPSNG_AUX_DATA_UPDATED:
    case VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED:
    case VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED:
    case VRM_TNDPOKERLIB_DB_BINGO_PROMO_UPDATED: {
      CTndStageLock lock(m_stage);
      ShowGame(m_selectedGameId);
      return;
    }
    case VRM_TNDPOKERLIB_GLOBAL_THEME_CHANGED:
    case VRM_TNDPOKERLIB_GLOBAL_THEME_ENDED: {
      CTndStageLock lock(m_stage);
      ApplyAppTheme(Orientation());
      ShowGame(m_selectedGameId);
      UpdatePlayButtonState();
      return;
    }
    case VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ERROR:
    case VRM_TNDPOKERLIB_TABLE_OPENED:
    case VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED: {
      CTndStageLock lock(m_stage);
      UpdatePlayButtonState();
      return;
    }
    case VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED:
      if (!IsMap(data) || Text(Member(data, "id")) != "tridoboost") return;
      [[fallthrough]];
    case VRM_TNDPOKERLIB_TRIDO_BOOST_PROMO_UPDATED: {
      const bool active = IsBoostPromoActive();
      if (active == m_boostActive) return;
      m_boostActive = active;
      CTndStageLock lock(m_stage);
      ApplyBoostPromoObjectsProperties(Orientation());
      return;
    }
    default:
      return;
  }
}

int32_t CTndPokerPlayTriDoraViewPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown || m_stage == nullptr || m_layout == nullptr) return -1;
  if (sender != nullptr) return OnSenderMessage(sender, id, data);
  OnBroadcast(id, data);
  return -1;
}

void CTndPokerPlayTriDoraViewPage::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_layout == nullptr) return;
  CTndStageLock lock(m_stage);
  m_layout->root->SetVisible(false);
  if (m_layout->countdownLayout != nullptr) m_layout->countdownLayout->SetTimer(0, false);
  ShowInfoBubble(false);
}

void CTndPokerPlayTriDoraViewPage::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  CTndStageLock lock(stage);
  const int64_t position = m_layout != nullptr && m_layout->slider != nullptr ? m_layout->slider->GetValue() : 0;
  BuildLayout(stage, orientation);
  ApplyLayoutObjectsProperties(orientation);
  ApplyBoostPromoObjectsProperties(orientation);
  ApplyAppTheme(orientation);
  SLayout* l = m_layout;
  if (l == nullptr) return;
  {
    std::lock_guard<std::recursive_mutex> entries(m_mutex);
    const bool any = !m_entries.empty();
    if (any) SetBuyInRangeTexts(m_entries.front().buyIn, m_entries.back().buyIn);
    TndSetShown(l->selectorContainer, any);
    TndSetShown(l->gameData, any);
    if (any && l->slider != nullptr) {
      l->slider->SetRange(0, static_cast<int64_t>(m_entries.size()) - 1, 1);
      l->slider->SetValue(position);
    }
  }
  ShowGame(m_selectedGameId);
  UpdatePlayButtonState();
  l->root->SetVisible(m_shown);
}

}  // namespace tndpokerlib
