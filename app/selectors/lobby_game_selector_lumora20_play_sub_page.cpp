#include "app/selectors/lobby_game_selector_lumora20_play_sub_page.h"

#include <cstdlib>
#include <utility>

#include "app/selectors/selector_stage_root.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/button.h"
#include "libvint/widgets/ivintaro_page_control.h"
#include "libvint/widgets/page_indicator.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_games_exclusion_by_jurisdiction_helper_table.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/info_bubble_ctrl.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"
#include "tndpokerlib/promotions/views/poker_lobby_promo_banners_carousel.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using tndpokerlib::__SCashGameDBTableRecord__;
using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;
using Page = CLobbyGameSelectorLumora20PlaySubPage;

constexpr uint32_t kTimer = 275;
constexpr uint32_t kLeftButtonUp = 514;
constexpr int32_t kCashGamesKind = 0;
constexpr const char* kAmbientGroup = "lumora20";
constexpr const char* kAmbientSound = "lumora20_lobby_ambient";

bool IsSender(libvint::IDisplayObject* sender, libvint::CDisplayObject* object) {
  return object != nullptr && sender == static_cast<libvint::IDisplayObject*>(object);
}

// The page indicator's page: integers as they are, a truth value 0 or 1,
// text through atoi, floating values truncated.
int32_t PageIndex(const CTndVariant& data) {
  if (data.GetType() == CTndVariant::TYPE_STRING) return std::atoi(data.GetStringRef().c_str());
  if (data.GetType() == CTndVariant::TYPE_BOOL) return data.ToBool() ? 1 : 0;
  return data.IsNumber() ? data.ToInt32() : 0;
}

int64_t DecimalKey(const TTndString<char>& key, bool& ok) {
  char* end = nullptr;
  const long long value = std::strtoll(key.c_str(), &end, 10);
  ok = !key.empty() && end != nullptr && *end == '\0';
  return value;
}

}  // namespace

Page::CLobbyGameSelectorLumora20PlaySubPage(STalmirSelectorServices services)
    : m_services(std::move(services)), m_dailySpecial(m_services) {
  using namespace tndpokerlib;
  m_cashGames = FindTable<ITndPokerDBCashGamesTable>(m_services.store, kCashGamesTableGuid);
  m_tickets = FindTable<ITndPokerDBCashGamesTicketsTable>(m_services.store, kCashGamesTicketsTableGuid);
  m_userSettings = FindTable<ITndCommonDBUserSettingsTable>(m_services.store, kUserSettingsTableGuid);
  m_exclusion = FindTable<ITndPokerGamesExclusionByJurisdictionHelperTable>(m_services.store, kGamesExclusionTableGuid);
}

Page::~CLobbyGameSelectorLumora20PlaySubPage() {
  if (m_infoBubble && m_infoBubbleListener) m_infoBubble->RemoveEventListener(m_infoBubbleListener);
}

bool Page::Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& config) {
  if (!container || !IsMap(config) || m_stage != nullptr) return false;
  m_containerName = container->GetName();
  if (m_containerName.empty()) return false;
  m_containerDefPrefix = Text(Member(m_pageData, "pageContainerDefPrefix"));
  m_shown = false;
  m_definitions = config;
  m_stage = container->GetStage();
  return true;
}

std::shared_ptr<libvint::IDisplayObject> Page::GetRootObject() {
  return m_currentSet != nullptr ? m_currentSet->root : nullptr;
}

libvint::IDisplayObject* Page::GetPageObject() { return m_currentSet != nullptr ? m_currentSet->root.get() : nullptr; }

std::unique_ptr<Page::__SLumora20DisplayObjectsSet__> Page::CreateDisplayObjectsSet() {
  return std::make_unique<__SLumora20DisplayObjectsSet__>();
}

void Page::CreateStageLayout(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  auto existing = m_layouts.find(stage);
  if (existing != m_layouts.end()) {
    m_currentSet = existing->second.get();
    return;
  }
  m_currentSet = nullptr;
  std::shared_ptr<libvint::CDisplayObject> root = TalmirCreateSelectorStageRoot(
      m_definitions, m_containerDefPrefix, orientation, stage, m_containerName, m_services.creator);
  if (!root) return;
  std::unique_ptr<__SLumora20DisplayObjectsSet__> made = CreateDisplayObjectsSet();
  if (!made) return;
  __SLumora20DisplayObjectsSet__& set = *made;
  set.root = root;
  m_layouts[stage] = std::move(made);
  if (m_layoutPrefix.empty()) m_layoutPrefix = root->GetName();
  auto under = [&](const TTndString<char>& name) {
    return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(m_layoutPrefix + name, root.get()));
  };
  set.infoButton = under("ButtonInfo");
  set.infoBubbleView = under("InfoBubbleView");
  set.gameLabButton = under("ContainerGameLab");
  set.playButton = under("ButtonPlay");
  set.previousButton = dynamic_cast<libvint::CButton*>(under("ButtonStakePrev"));
  set.nextButton = dynamic_cast<libvint::CButton*>(under("ButtonStakeNext"));
  set.previousArea = under("ButtonExtendedAreaStakePrev");
  set.nextArea = under("ButtonExtendedAreaStakeNext");
  set.gameText = dynamic_cast<libvint::CTextField*>(under("TextGameData"));
  set.buyInText = dynamic_cast<libvint::CTextField*>(under("TextBuyInValue"));
  set.playersText = dynamic_cast<libvint::CTextField*>(under("TextPlayersCount"));
  set.pageIndicator = dynamic_cast<libvint::CPageIndicator*>(under("PageIndicator"));
  set.ticketIndicator = under("TicketIndicator");
  set.highScoresContainer = under("ContainerHighScores");
  set.bingoIndicator = under("BingoPromoIndicator");
  if (!m_infoBubble && set.infoBubbleView != nullptr) {
    auto bubble = std::make_shared<tndpokerlib::CTndInfoBubbleCtrl>();
    if (bubble->Create(set.infoBubbleView->GetSharedPtr(), m_definitions)) {
      m_infoBubble = bubble;
      m_infoBubbleListener =
          libvint::CEventListener::Create(tndpokerlib::CTndInfoBubbleCtrl::kEventRequestUserDefinedText,
                                          [this](libvint::IEvent* event) { OnInfoBubbleTextRequest(event); });
      m_infoBubble->AddEventListener(m_infoBubbleListener);
    }
  }
  if (m_infoBubble) {
    if (const CTndVariant* targets = MemberPointer(m_showData, "infoBubbleTargets"))
      tndpokerlib::TndSetupInfoBubble(m_infoBubble.get(), root.get(), *targets);
  }
  // The countdown relies on its timer's 275: nothing listens to its "timer" event.
  CLobbyGameSelectorDailySpecialOverlay::BindCountdown(stage, root.get(), m_layoutPrefix, set.dailySpecial);
  set.dailySpecial.hiddenDuringCountdown = set.highScoresContainer;
  for (int32_t i = 0;; ++i) {
    auto* text = dynamic_cast<libvint::CTextField*>(under(TTndString<char>::Format("TextHighScoreValue%d", i)));
    if (text == nullptr) break;
    set.highScoreTexts.push_back(text);
  }
  m_currentSet = &set;
}

void Page::RefreshStakes() {
  if (m_cashGames == nullptr) return;
  std::vector<__SCashGameDBTableRecord__> games = m_gameTypeFilter
                                                      ? m_cashGames->GetCashGamesByFilter(*m_gameTypeFilter)
                                                      : m_cashGames->GetCashGames("HoldEm", "NL", "lumora", 0, false);
  m_stakes.clear();
  for (const __SCashGameDBTableRecord__& game : games) {
    if (m_exclusion != nullptr && !m_exclusion->IsGameIdAllowed(kCashGamesKind, static_cast<int32_t>(game.id)))
      continue;
    m_stakes.push_back(game);
  }
  m_stakeCount = static_cast<int32_t>(m_stakes.size());
  m_currentGameId = 0;
  m_currentIndex = -1;
  if (m_stakeCount > 0) {
    m_currentIndex = 0;
    CTndVariant* stored = nullptr;
    if (m_userSettings != nullptr && !m_settingsKey.empty() &&
        m_userSettings->GetValuePtr(m_settingsKey.c_str(), &stored) && stored != nullptr &&
        TndRecord::IsConvertible(*stored)) {
      const uint32_t id = TndRecord::UInt32(*stored);
      for (int32_t i = 0; i < m_stakeCount; ++i)
        if (m_stakes[static_cast<size_t>(i)].id == id) m_currentIndex = i;
    }
    m_currentGameId = m_stakes[static_cast<size_t>(m_currentIndex)].id;
  }
  if (m_currentSet != nullptr && m_currentSet->pageIndicator != nullptr)
    m_currentSet->pageIndicator->SetCount(m_stakeCount);
}

void Page::SelectStake(int32_t indexOrStep) {
  if (indexOrStep < 0) {
    m_currentIndex += indexOrStep == kNextStep ? 1 : -1;
    if (m_currentIndex < 0) m_currentIndex = m_stakeCount > 0 ? 0 : -1;
  } else {
    m_currentIndex = indexOrStep;
  }
  if (m_currentIndex >= m_stakeCount) m_currentIndex = 0;
  if (m_stakeCount == 0) {
    m_currentIndex = -1;
    m_currentGameId = 0;
    UpdateStakeButtons();
    UpdatePlayButton();
  } else {
    m_currentGameId = m_stakes[static_cast<size_t>(m_currentIndex)].id;
    ShowCurrentStake();
  }
  StoreCurrentGame();
}

void Page::StoreCurrentGame() {
  // Id 0 is "no stake": storing it would forget the player's last stake.
  if (m_userSettings == nullptr || m_settingsKey.empty() || m_currentGameId == 0) return;
  m_userSettings->SetValue(m_settingsKey.c_str(), TndRecord::UInt32Value(m_currentGameId));
}

const CTndVariant* Page::FindThemedData(const std::map<int64_t, std::shared_ptr<CTndVariant>>& themes,
                                        uint64_t minimumBuyIn) {
  if (themes.empty()) return nullptr;
  const int64_t buyIn =
      minimumBuyIn > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(minimumBuyIn);
  auto above = themes.upper_bound(buyIn);
  if (above == themes.begin()) return above->second.get();
  return std::prev(above)->second.get();
}

void Page::ApplyThemedLook(const __SCashGameDBTableRecord__& record) {
  const CTndVariant* theme = FindThemedData(m_stakesThemedData, record.minimumBuyIn);
  if (theme == nullptr || m_stage == nullptr) return;
  const CTndVariant& properties = Member(*theme, "objectsProperties");
  const CTndVariant& records =
      IsMap(properties) ? Member(properties, m_services.Orientation() == 2 ? "landscape" : "portrait") : properties;
  for (const TndVariantPtr& element : Elements(records)) {
    if (!element || !IsMap(*element)) continue;
    const CTndVariant* id = MemberPointer(*element, "id");
    if (id == nullptr || id->GetType() != CTndVariant::TYPE_STRING) continue;
    auto* object = dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(id->GetStringRef()));
    if (object == nullptr) continue;
    object->LoadDefinition(*element);
    object->RequestLayout();
  }
}

void Page::ShowCurrentStake() {
  __SCashGameDBTableRecord__ record;
  if (m_cashGames != nullptr && m_currentSet != nullptr && m_currentGameId != 0 &&
      m_cashGames->GetCashGame(m_currentGameId, record)) {
    ApplyThemedLook(record);
    const tndpokerlib::CTndPokerCurrencyFormatter* money = m_services.currencyFormatter;
    if (m_currentSet->buyInText != nullptr && money != nullptr)
      m_currentSet->buyInText->SetText(money->FormatMoney(static_cast<int64_t>(record.minimumBuyIn), 0));
    if (m_currentSet->gameText != nullptr && money != nullptr) {
      m_currentSet->gameText->SetText(
          TTndString<char>::Format("%s %s - %s (%s-%s)", m_services.LocalizedText("common.gameType.texas").c_str(),
                                   record.type.c_str(), m_services.LocalizedText("common.tableType.cash").c_str(),
                                   money->FormatMoney(static_cast<int64_t>(record.smallBlind), 0).c_str(),
                                   money->FormatMoney(static_cast<int64_t>(record.bigBlind), 0).c_str()));
    }
    UpdateTicketIndicator();
    UpdatePlayersCount(&record);
    UpdateDailySpecialState(&record);
    UpdateBingoPromoIndicator(&record);
    StoreCurrentGame();
  }
  UpdatePlayButton();
  UpdateStakeButtons();
  UpdateHighScores();
  if (m_currentSet != nullptr && m_currentSet->pageIndicator != nullptr)
    m_currentSet->pageIndicator->SetSelected(m_currentIndex);
}

void Page::UpdatePlayersCount(const __SCashGameDBTableRecord__* record) {
  if (m_currentGameId == 0 || m_cashGames == nullptr || m_currentSet == nullptr || m_currentSet->playersText == nullptr)
    return;
  __SCashGameDBTableRecord__ read;
  if (record == nullptr && m_cashGames->GetCashGame(m_currentGameId, read)) record = &read;
  // The first two pool values are the seated and the waiting players.
  const int64_t players = record != nullptr ? int64_t{record->pools[0]} + record->pools[1] : 0;
  m_currentSet->playersText->SetText(TTndString<char>::Format("%lld", static_cast<long long>(players)));
}

void Page::UpdateTicketIndicator() {
  if (m_currentSet == nullptr || m_currentSet->ticketIndicator == nullptr) return;
  bool visible = false;
  if (m_currentGameId != 0 && m_currentIndex >= 0 && m_currentIndex < m_stakeCount && m_tickets != nullptr &&
      m_gameTypeFilter) {
    const int64_t buyIn = static_cast<int64_t>(m_stakes[static_cast<size_t>(m_currentIndex)].minimumBuyIn);
    visible = m_tickets->CountTicketsByFilter(buyIn, *m_gameTypeFilter) > 0;
  }
  m_currentSet->ticketIndicator->SetVisible(visible);
}

void Page::UpdateHighScores() {
  if (m_currentSet == nullptr) return;
  std::vector<int64_t> values;
  if (m_services.tablesManager != nullptr && m_currentGameId != 0)
    m_services.tablesManager->GetTopStackList(m_currentGameId, values);
  for (size_t i = 0; i < m_currentSet->highScoreTexts.size(); ++i) {
    libvint::CTextField* text = m_currentSet->highScoreTexts[i];
    const bool shown = i < values.size();
    if (shown && m_services.currencyFormatter != nullptr) {
      text->SetText(TTndString<char>::Format("%d. %s", static_cast<int32_t>(i + 1),
                                             m_services.currencyFormatter->FormatMoney(values[i], 0).c_str()));
    }
    text->SetVisible(shown);
  }
}

void Page::UpdateBingoPromoIndicator(const __SCashGameDBTableRecord__* record) {
  if (m_currentSet == nullptr || m_currentSet->bingoIndicator == nullptr) return;
  const uint32_t id = record != nullptr ? record->id : m_currentGameId;
  m_currentSet->bingoIndicator->SetVisible(m_services.bingoItem != nullptr &&
                                           m_services.bingoItem->IsCashGameInPromotion(static_cast<int32_t>(id)));
}

void Page::UpdatePlayButton() {
  if (m_currentSet == nullptr || m_currentSet->playButton == nullptr) return;
  bool enabled = m_currentGameId != 0;
  if (enabled && m_services.tablesManager != nullptr) {
    tndpokerlib::ITndPokerTablesManager* tables = m_services.tablesManager;
    enabled = static_cast<int64_t>(tables->GetMaxTablesCount()) > tables->GetOpenedTablesCount(false, false) &&
              tables->CheckSpecificTablesLimit(1);
  }
  if (enabled && m_services.jurisdiction != nullptr)
    enabled = m_services.jurisdiction->GetBuyInRealityCheckState(0) != -1;
  if (enabled) enabled = IsPlayAllowed();
  m_currentSet->playButton->SetEnabled(enabled);
}

void Page::UpdateStakeButtons() {
  if (m_currentSet == nullptr) return;
  const bool previous = m_stakeCount > 0 && m_currentIndex >= 1;
  const bool next = m_currentIndex < m_stakeCount - 1;
  if (m_currentSet->previousButton != nullptr) m_currentSet->previousButton->SetEnabled(previous);
  if (m_currentSet->previousArea != nullptr) m_currentSet->previousArea->SetEnabled(previous);
  if (m_currentSet->nextButton != nullptr) m_currentSet->nextButton->SetEnabled(next);
  if (m_currentSet->nextArea != nullptr) m_currentSet->nextArea->SetEnabled(next);
}

void Page::UpdateDailySpecialState(const __SCashGameDBTableRecord__* record) {
  if (m_currentSet != nullptr) {
    m_dailySpecial.Update(record, m_currentSet->dailySpecial);
    m_specialGameId = m_dailySpecial.GetSpecialGameId();
  } else {
    m_specialGameId = 0;
  }
  if (record == nullptr) UpdatePlayButton();
}

void Page::UpdateGameStartCountdown() {
  if (m_currentSet != nullptr && m_dailySpecial.UpdateCountdown(m_currentSet->dailySpecial))
    UpdateDailySpecialState(nullptr);
}

void Page::OnInfoBubbleTextRequest(libvint::IEvent* event) {
  auto* request =
      event != nullptr ? static_cast<tndpokerlib::STndInfoBubbleUserTextRequest*>(event->GetData()) : nullptr;
  if (request == nullptr || request->id != 1 || request->params == nullptr || m_currentGameId == 0) return;
  tndpokerlib::IDailySpecialsPromotionProviderItem* item = m_dailySpecial.GetItem();
  if (item != nullptr && item->IsGameInCurrentEvent(static_cast<int32_t>(m_currentGameId), kCashGamesKind)) {
    const CTndVariant& promo = Member(*request->params, "dailySpecialsPromo");
    const CTndVariant* nonMonetary = MemberPointer(promo, "textNonMonetaryLangId");
    const TTndString<char> nonMonetaryId = nonMonetary != nullptr ? Text(*nonMonetary) : TTndString<char>();
    request->text = m_dailySpecial.EventTimesText(Text(Member(promo, "textLangId")),
                                                  nonMonetary != nullptr ? &nonMonetaryId : nullptr);
    return;
  }
  request->text = m_services.LocalizedText(Text(Member(*request->params, "textLangId")));
}

void Page::StartAmbientSound() {
  if (m_services.sounds == nullptr || m_ambientSoundId > 0 || m_stage == nullptr) return;
  m_ambientSoundId = m_services.sounds->PlayGroupSound(kAmbientGroup, kAmbientSound, &m_stage->GetStageObject(), true,
                                                       -1, 1.0f, false);
}

void Page::StopAmbientSound() {
  if (m_ambientSoundId <= 0 || m_services.sounds == nullptr) return;
  m_services.sounds->StopSound(m_ambientSoundId);
  m_ambientSoundId = -1;
}

void Page::PlayCurrentGame() {
  if (m_currentGameId == 0 || m_playMessageId <= 0 || m_stage == nullptr) return;
  CTndVariant payload;
  if (IsMap(m_playMessageParam) && m_playMessageParam.Count() > 0) {
    payload.DeepCopyFrom(m_playMessageParam);
    payload.SetKey("id", TndRecord::UInt32Value(m_currentGameId));
  } else {
    payload = TndRecord::UInt32Value(m_currentGameId);
  }
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()))
    stage->PostMessage(static_cast<uint32_t>(m_playMessageId), payload);
}

int32_t Page::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (id == tndpokerlib::VRM_TNDPOKERLIB_SELECT_LUMORA_GAME && sender == nullptr && m_shown) {
    const CTndVariant* select = IsMap(data) ? MemberPointer(data, "selectGameId") : nullptr;
    if (select != nullptr) {
      const uint32_t wanted = TndRecord::UInt32(*select);
      int32_t found = -1;
      for (int32_t i = 0; i < m_stakeCount && found < 0; ++i)
        if (m_stakes[static_cast<size_t>(i)].id == wanted) found = i;
      if (found < 0) return -1;
      const tndpokerlib::CTndStageLock lock(m_stage);
      m_currentIndex = found;
      m_currentGameId = wanted;
      ShowCurrentStake();
    }
    StartAmbientSound();
    return -1;
  }
  if (!m_shown || m_stage == nullptr || m_currentSet == nullptr) return -1;
  if (m_infoBubble && m_infoBubble->OnMessage(sender, id, data) >= 0) return 0;
  if (sender != nullptr) {
    __SLumora20DisplayObjectsSet__& set = *m_currentSet;
    if (id == kTimer && IsSender(sender, set.dailySpecial.countdownLayout)) {
      const tndpokerlib::CTndStageLock lock(m_stage);
      UpdateGameStartCountdown();
      return 0;
    }
    if (id == kLeftButtonUp && IsSender(sender, set.gameLabButton)) {
      if (libvint::CBoss* boss = libvint::CBoss::FindInstance())
        boss->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_OPEN_GAME_LAB_SECTION,
                          Member(m_showData, "msgParamOpenGameLab"));
      return 0;
    }
    if (id == kLeftButtonUp && IsSender(sender, set.playButton)) {
      PlayCurrentGame();
      return 0;
    }
    if (id == kLeftButtonUp && (IsSender(sender, set.previousButton) || IsSender(sender, set.previousArea))) {
      const tndpokerlib::CTndStageLock lock(m_stage);
      SelectStake(kPreviousStep);
      return 0;
    }
    if (id == kLeftButtonUp && (IsSender(sender, set.nextButton) || IsSender(sender, set.nextArea))) {
      const tndpokerlib::CTndStageLock lock(m_stage);
      SelectStake(kNextStep);
      return 0;
    }
    if (id == libvint::VRM_LIBVINT_PAGEINDICATOR_PAGE_CHANGED && IsSender(sender, set.pageIndicator)) {
      const tndpokerlib::CTndStageLock lock(m_stage);
      SelectStake(PageIndex(data));
      return 0;
    }
    return -1;
  }
  switch (id) {
    case tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED: {
      const tndpokerlib::CTndStageLock lock(m_stage);
      RefreshStakes();
      ShowCurrentStake();
      break;
    }
    case tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAMES_DETAILS_UPDATED: {
      bool names = false;
      for (const TndVariantPtr& element : Elements(data))
        names = names || (element && element->IsNumber() && element->ToInt64() == int64_t{m_currentGameId});
      if (m_currentGameId == 0 || !names) break;
      const tndpokerlib::CTndStageLock lock(m_stage);
      UpdatePlayersCount(nullptr);
      break;
    }
    case tndpokerlib::VRM_TNDPOKERLIB_DB_BINGO_PROMO_UPDATED: {
      const tndpokerlib::CTndStageLock lock(m_stage);
      UpdateBingoPromoIndicator(nullptr);
      break;
    }
    case tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED: {
      const tndpokerlib::CTndStageLock lock(m_stage);
      ShowCurrentStake();
      break;
    }
    case tndpokerlib::VRM_TNDPOKERLIB_TOP_STACK_LIST_UPDATED: {
      const tndpokerlib::CTndStageLock lock(m_stage);
      UpdateHighScores();
      break;
    }
    case tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED: {
      const tndpokerlib::CTndStageLock lock(m_stage);
      UpdateTicketIndicator();
      break;
    }
    case tndpokerlib::VRM_TNDPOKERLIB_LUMORA_SOUNDS_CHANGED:
      if (data.ToBool()) {
        StartAmbientSound();
      } else {
        StopAmbientSound();
      }
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_LOBBY_SHOWN:
      StartAmbientSound();
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_SHOWN:
      StopAmbientSound();
      break;
    default:
      break;
  }
  return m_shown && m_carousel && m_carousel->OnMessage(sender, id, data) == 0 ? 0 : -1;
}

void Page::CreatePromoBannersCarousel() {
  if (m_carousel || !m_services.makeCarousel || m_currentSet == nullptr || !m_currentSet->root) return;
  const std::shared_ptr<libvint::IDisplayObject> container =
      m_stage->FindObjectByNameUnderShared("lobbyPromoBannersCarouselContainer", m_currentSet->root.get());
  if (!container) return;
  std::shared_ptr<tndpokerlib::CTndPokerLobbyPromoBannersCarousel> carousel = m_services.makeCarousel();
  if (!carousel) return;
  carousel->SetParentObject(m_currentSet->root.get());
  if (carousel->Create(container, m_definitions)) m_carousel = std::move(carousel);
}

bool Page::HasPromoBannersCarousel() { return m_carousel && m_carousel->IsCreated(); }

void Page::ShowPromoBannersCarousel(bool show) {
  if (!m_carousel) return;
  if (m_currentSet != nullptr) m_carousel->SetParentObject(m_currentSet->root.get());
  m_carousel->Show(show);
}

void Page::ReadShowData() {
  m_settingsKey = Text(Member(m_showData, "settingsStoreKey"));
  m_stakesThemedData.clear();
  const CTndVariant& themes = Member(m_showData, "stakesThemedData");
  if (IsMap(themes)) {
    for (const auto& [key, value] : themes.GetMap()) {
      bool ok = false;
      const int64_t buyIn = DecimalKey(key, ok);
      if (ok && value) m_stakesThemedData[buyIn] = std::make_shared<CTndVariant>(*value);
    }
  }
  const CTndVariant& message = Member(m_showData, "playButtonMessage");
  m_playMessageId = message.IsNumber() ? message.ToInt32() : static_cast<int32_t>(TndRecord::UInt32(message));
  m_playMessageParam = Member(m_showData, "playButtonMessageParam");
  m_gameTypeFilter.reset();
  if (const CTndVariant* filter = MemberPointer(m_showData, "gameTypeFilter")) {
    auto copy = std::make_shared<CTndVariant>();
    copy->DeepCopyFrom(*filter);
    m_gameTypeFilter = std::move(copy);
  }
}

bool Page::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    ReadShowData();
    CreateStageLayout(m_stage, m_services.Orientation());
    CreatePromoBannersCarousel();
    if (m_infoBubble && m_currentSet != nullptr) {
      m_infoBubble->SetSearchRoot(m_currentSet->root.get());
      m_infoBubble->SetActive(true, true);
    }
    StartAmbientSound();
    RefreshStakes();
    ShowCurrentStake();
  } else {
    if (m_infoBubble) {
      m_infoBubble->Show(false);
      m_infoBubble->SetActive(false, true);
    }
    if (m_currentSet != nullptr) CLobbyGameSelectorDailySpecialOverlay::StopTimer(m_currentSet->dailySpecial);
    StopAmbientSound();
  }
  if (m_currentSet != nullptr && m_currentSet->root) m_currentSet->root->SetVisible(show);
  ShowPromoBannersCarousel(show);
  m_shown = show;
  return true;
}

void Page::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_infoBubble) m_infoBubble->SetOrientation(orientation, extra);
  if (m_carousel) m_carousel->SetOrientation(orientation, extra);
  if (!m_shown || m_currentSet == nullptr) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  CLobbyGameSelectorDailySpecialOverlay::StopTimer(m_currentSet->dailySpecial);
  if (m_currentSet->root) m_currentSet->root->SetVisible(false);
}

void Page::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (m_infoBubble) m_infoBubble->Resize(orientation, stage);
  if (!m_shown || stage == nullptr) {
    if (m_carousel) m_carousel->Resize(orientation, stage);
    return;
  }
  const tndpokerlib::CTndStageLock lock(stage);
  CreateStageLayout(stage, orientation);
  if (m_currentSet == nullptr) return;
  if (m_currentSet->pageIndicator != nullptr) m_currentSet->pageIndicator->SetCount(m_stakeCount);
  ShowCurrentStake();
  CreatePromoBannersCarousel();
  if (m_carousel) {
    m_carousel->SetParentObject(m_currentSet->root.get());
    m_carousel->Resize(orientation, stage);
    m_carousel->Show(true);
  }
  if (m_infoBubble) m_infoBubble->SetSearchRoot(m_currentSet->root.get());
  if (m_services.sounds != nullptr && m_ambientSoundId > 0) m_services.sounds->SetSoundStage(m_ambientSoundId, stage);
  if (m_currentSet->root) m_currentSet->root->SetVisible(true);
}
