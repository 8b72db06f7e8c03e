#include "tndpokerlib/promotions/providers/promotion_provider_tridora_promo.h"

#include <cstdint>
#include <string>

#include "foundation/record_members.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/services/table_services_context.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr int32_t kCashGameKind = 0;
constexpr int32_t kTournamentKind = 1;
constexpr int32_t kSitAndGoKind = 2;
constexpr int32_t kJackpotSitAndGoKind = 3;

std::vector<TTndString<char>> TagTexts(const TndVariantVector& tags) {
  std::vector<TTndString<char>> texts;
  for (const TndVariantPtr& tag : tags)
    if (tag != nullptr) texts.push_back(Text(*tag));
  return texts;
}

// A rule's number without throwing: 0 for a value that is not one.
int64_t NumberOf(const CTndVariant* value) {
  int64_t number = 0;
  return ReadNumber(value, number) == ENumberRead::FOUND ? number : 0;
}

CTndVariant CopyOf(const CTndVariant* value) {
  CTndVariant copy;
  if (value != nullptr) copy.DeepCopyFrom(*value);
  return copy;
}

}  // namespace

CPromotionProviderTridoraPromo::CPromotionProviderTridoraPromo(const STndClientServicesContext& context)
    : TPromotionSingleItemProvider(context),
      m_evaluateFilters(TndDefaultTableServicesContext(nullptr).evaluateFilters) {}

CPromotionProviderTridoraPromo::~CPromotionProviderTridoraPromo() { m_levelTimer.Stop(); }

const char* CPromotionProviderTridoraPromo::KindInterfaceId() const { return kTridoraPromoItemInterfaceId; }

TTndString<char> CPromotionProviderTridoraPromo::EligibilityKey() const {
  return m_launchTable != nullptr ? m_launchTable->GetKind() : Id();
}

bool CPromotionProviderTridoraPromo::Init(const CTndVariant& entry) {
  if (!CPromotionProviderBase::Init(entry)) return false;
  ITndPokerAppDB* store = Store();
  if (store == nullptr) return false;
  CTndVariant disabled;
  auto* config = FindTable<ITndCommonDBAppConfigTable>(store, kAppConfigTableGuid);
  if (config != nullptr && config->GetValue("disableTridoraPromo", disabled) && disabled.ToBool()) return false;
  m_alternativePromoParams = CopyOf(MemberPointer(entry, "alternativePromoParams"));
  m_gamesAvailabilityFilters = CopyOf(MemberPointer(entry, "gamesAvailabilityFilters"));
  m_tableNudgesEligibility = CopyOf(MemberPointer(entry, "tableNudgesEligibility"));
  m_hub = FindHub();
  m_eligibilityTable = FindTable<ITndPokerPromoEligibilityTable>(store, kPromoEligibilityTableGuid);
  m_sngQueues = FindTable<ITndPokerDBSNGQueuesTable>(store, kSngQueuesTableGuid);
  m_tournaments = FindTable<ITndPokerDBTournamentsDataTable>(store, kTournamentsDataTableGuid);
  m_tokenData = Session();
  m_launchTable = FindTable<ITndPokerDBTridoraLaunchPromoTable>(store, kTridoraLaunchPromoTableGuid);
  m_promotionTable = m_launchTable;
  return m_launchTable != nullptr;
}

void CPromotionProviderTridoraPromo::Shutdown() {
  CPromotionProviderBase::Shutdown();
  m_levelTimer.Stop();
  m_launchTable = nullptr;
  m_promotionTable = nullptr;
}

bool CPromotionProviderTridoraPromo::Start() {
  if (CPromotionProviderBase::IsActive()) return true;
  if (Id().empty() || m_launchTable == nullptr) return false;
  if (m_eligibilityTable != nullptr) {
    m_startTime = static_cast<int64_t>(m_eligibilityTable->GetStartTime(Id()));
    m_endTime = static_cast<int64_t>(m_eligibilityTable->GetStopTime(Id()));
    const TndVariantPtr rules = m_eligibilityTable->GetRules(Id());
    const CTndVariant* timeBased = rules != nullptr && IsMap(*rules) ? MemberPointer(*rules, "timebased") : nullptr;
    if (timeBased != nullptr) {
      bool passes = timeBased->ToBool();
      if (passes && m_tokenData != nullptr)
        passes = m_eligibilityTable->IsJurisdictionAllowed(Id(), m_tokenData->GetJurisdiction()) &&
                 m_eligibilityTable->IsCountryAllowed(Id(), m_tokenData->GetCountry());
      m_timeBased = passes;
    }
  }
  SetLastReportedActive(false);
  SetActive(true);
  return true;
}

bool CPromotionProviderTridoraPromo::Stop() {
  m_queueMissing = false;
  m_timeBased = false;
  m_levelTimer.Stop();
  m_startTime = 0;
  m_endTime = 0;
  return CPromotionProviderBase::Stop();
}

bool CPromotionProviderTridoraPromo::IsInTimeWindow() {
  if (m_eligibilityTable == nullptr) return true;
  const int64_t now = ServerNow();
  const int64_t start = m_startTime.load();
  const int64_t end = m_endTime.load();
  if (start != 0 && now < start) return false;
  return end == 0 || now < end;
}

bool CPromotionProviderTridoraPromo::IsSngQueueAvailable(uint32_t sngId) {
  TndSngQueueRecordPtr queue = m_sngQueues != nullptr ? m_sngQueues->GetQueue(sngId) : nullptr;
  if (queue == nullptr) {
    m_queueMissing = true;
    return false;
  }
  m_queueMissing = false;
  if (!IsMap(m_gamesAvailabilityFilters)) return true;
  for (const TTndString<char>& tag : TagTexts(queue->GetTournamentTags())) {
    const CTndVariant* filter = MemberPointer(m_gamesAvailabilityFilters, tag.c_str());
    if (filter == nullptr) continue;
    return !m_evaluateFilters || m_evaluateFilters(*filter, true) != 0;
  }
  return true;
}

bool CPromotionProviderTridoraPromo::CheckActiveLevelAvailable() {
  if (!IsMap(m_gamesAvailabilityFilters) || m_sngQueues == nullptr || m_launchTable == nullptr) return true;
  const int32_t levelId = m_launchTable->GetActiveLevelId();
  if (levelId > 0) return IsSngQueueAvailable(static_cast<uint32_t>(levelId));
  return m_launchTable->IsMystery() || IsTimeBased();
}

bool CPromotionProviderTridoraPromo::IsAvailable(const SPromotionTableFilter* filter) {
  if (!CPromotionProviderBase::IsActive() || m_launchTable == nullptr) return false;
  if (filter != nullptr && m_eligibilityTable != nullptr &&
      !m_eligibilityTable->IsGameEligible(m_launchTable->GetKind(), filter->gameType, filter->gameId))
    return false;
  if (m_launchTable->IsRunning()) return CheckActiveLevelAvailable();
  if (!m_timeBased.load() || !IsInTimeWindow()) return false;
  return CheckActiveLevelAvailable();
}

bool CPromotionProviderTridoraPromo::GetAlternativeParam(const TTndString<char>& key, const CTndVariant*& out) {
  if (!IsTimeBased()) return false;
  const CTndVariant* timeBased = MemberPointer(m_alternativePromoParams, "timebased");
  if (timeBased == nullptr || !IsMap(*timeBased)) return false;
  const CTndVariant* value = MemberPointer(*timeBased, key.c_str());
  if (value == nullptr) return false;
  out = value;
  return true;
}

bool CPromotionProviderTridoraPromo::GetTitle(TTndString<char>& out) {
  const CTndVariant* alternative = nullptr;
  TTndString<char> langId;
  if (GetAlternativeParam("langIdPromoTitle", alternative)) langId = Text(*alternative);
  if (langId.empty()) langId = LangIdPromoTitle();
  if (!langId.empty()) return TitleOf(langId, TTndString<char>(), out);
  TTndString<char> plain;
  if (GetAlternativeParam("promoTitle", alternative)) plain = Text(*alternative);
  if (plain.empty()) plain = PromoTitle();
  if (plain.empty()) return false;
  out = plain;
  return true;
}

const CTndVariant& CPromotionProviderTridoraPromo::GetCustomDefData() {
  const CTndVariant* alternative = nullptr;
  if (GetAlternativeParam("customDefData", alternative)) return *alternative;
  return CustomDefData();
}

ITndAppGlobalThemeService* CPromotionProviderTridoraPromo::Theme() {
  if (!m_themeLookedUp.exchange(true))
    m_theme = dynamic_cast<ITndAppGlobalThemeService*>(FindService(kAppGlobalThemeServiceGuid));
  return m_theme.load();
}

bool CPromotionProviderTridoraPromo::GetIcon(TTndString<char>& out) {
  ITndAppGlobalThemeService* theme = Theme();
  CTndVariant* icons = nullptr;
  if (theme != nullptr && theme->GetThemeProperty("promoProviderIcons", &icons) && icons != nullptr && IsMap(*icons)) {
    const CTndVariant* own = MemberPointer(*icons, "tridopromoCPIcons");
    if (own != nullptr && IsMap(*own)) {
      const CTndVariant* icon = nullptr;
      if (IsTimeBased()) icon = MemberPointer(*own, "timeBased");
      if (icon == nullptr && IsMystery()) icon = MemberPointer(*own, "mystery");
      if (icon == nullptr) icon = MemberPointer(*own, "default");
      if (icon != nullptr) {
        out = Text(*icon);
        return true;
      }
    }
  }
  const CTndVariant* alternative = nullptr;
  if (GetAlternativeParam("icon", alternative) && !Text(*alternative).empty()) {
    out = Text(*alternative);
    return true;
  }
  return CPromotionProviderBase::GetIcon(out);
}

SPromotionProgress CPromotionProviderTridoraPromo::GetProgress() {
  if (IsMystery() || IsTimeBased()) return SPromotionProgress{-1, 0};
  SPromotionProgress progress{0, 0};
  std::vector<TndTridoraPhasePtr> levels;
  GetLevels(levels);
  for (const TndTridoraPhasePtr& level : levels) {
    if (level == nullptr || !IsSngQueueAvailable(static_cast<uint32_t>(level->sngId))) continue;
    progress.done += level->hits;
    progress.total += level->entries;
  }
  return progress;
}

bool CPromotionProviderTridoraPromo::IsMystery() { return m_launchTable != nullptr && m_launchTable->IsMystery(); }

bool CPromotionProviderTridoraPromo::IsTimeBased() {
  return m_timeBased.load() || (m_launchTable != nullptr && m_launchTable->IsTimeBased());
}

int32_t CPromotionProviderTridoraPromo::GetActiveLevelId() {
  return m_launchTable != nullptr ? m_launchTable->GetActiveLevelId() : -1;
}

void CPromotionProviderTridoraPromo::GetLevels(std::vector<TndTridoraPhasePtr>& out) {
  if (m_launchTable != nullptr) m_launchTable->GetLevels(out);
}

int64_t CPromotionProviderTridoraPromo::GetNextRoundStart() {
  return m_launchTable != nullptr ? static_cast<int64_t>(m_launchTable->GetNextRoundStart()) : 0;
}

TndTridoraPhasePtr CPromotionProviderTridoraPromo::GetLevel(uint32_t sngId) {
  return m_launchTable != nullptr ? m_launchTable->GetLevel(static_cast<int32_t>(sngId)) : nullptr;
}

TndTridoraPhasePtr CPromotionProviderTridoraPromo::GetActiveLevel() {
  return m_launchTable != nullptr ? m_launchTable->GetActiveLevel() : nullptr;
}

TndTridoraPhasePtr CPromotionProviderTridoraPromo::GetCurrentTimedLevel() {
  if (m_launchTable == nullptr || !m_launchTable->IsTimeBased()) return nullptr;
  return m_launchTable->GetCurrentTimedLevel();
}

bool CPromotionProviderTridoraPromo::HasLevelInfo() { return GetNextRoundStart() != 0 || GetActiveLevel() != nullptr; }

int32_t CPromotionProviderTridoraPromo::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (sender != nullptr) return -1;
  if (m_launchTable != nullptr && !Id().empty() && id != 0 && id == StatusMessageId()) {
    bool running = m_launchTable->IsRunning();
    if (running != LastReportedActive()) {
      if (running) running = CheckActiveLevelAvailable();
      ReportRunning(running);
    }
    if (m_launchTable->IsTimeBased()) ArmLevelTimer();
    return -1;
  }
  if (m_queueMissing.load() &&
      (id == VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_UPDATED || id == VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_LIST_LOADED))
    ReportRunning(CheckActiveLevelAvailable());
  return -1;
}

void CPromotionProviderTridoraPromo::ArmLevelTimer() {
  const std::lock_guard lock(*m_timerMutex);
  m_levelTimer.Stop();
  TndTridoraPhasePtr level = m_launchTable->GetActiveLevel();
  if (level == nullptr) return;
  libvint::IJuggler* juggler = Context().juggler ? Context().juggler() : nullptr;
  // A server end beyond int64 stays far in the future instead of wrapping to the past.
  const int64_t end =
      level->endingTime > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(level->endingTime);
  const int64_t delay = CTndGuardedDelayedCall::DelayUntilMs(end, ServerNow());
  m_levelTimer.Arm(juggler, delay, [this] { OnLevelEnded(); });
}

void CPromotionProviderTridoraPromo::OnLevelEnded() {
  if (Context().poster == nullptr || StatusMessageId() == 0) return;
  CTndVariant state(TndVariantMap{});
  state.SetKey("mystery", false);
  state.SetKey("active", IsInTimeWindow());
  state.SetKey("updated", true);
  CTndVariant report(TndVariantMap{});
  report.SetKey(Id().c_str(), state);
  Context().poster->PostToAllWindows(StatusMessageId(), report);
}

bool CPromotionProviderTridoraPromo::MatchesNudgeCriterion(const CTndVariant* criterion, int64_t buyIn,
                                                           const std::vector<TTndString<char>>& tags) {
  if (criterion == nullptr) return false;
  const CTndVariant* minBuyIn = MemberPointer(*criterion, "minBuyIn");
  const CTndVariant* maxBuyIn = MemberPointer(*criterion, "maxBuyIn");
  if (minBuyIn != nullptr && buyIn < NumberOf(minBuyIn)) return false;
  if (maxBuyIn != nullptr && buyIn > NumberOf(maxBuyIn)) return false;
  const CTndVariant* wanted = MemberPointer(*criterion, "tags");
  if (tags.empty() || wanted == nullptr) return true;
  const TndVariantVector& wantedTags = Elements(*wanted);
  if (wantedTags.empty()) return false;
  for (const TndVariantPtr& tag : wantedTags) {
    if (tag == nullptr) return false;
    bool found = false;
    for (const TTndString<char>& have : tags) found = found || have == Text(*tag);
    if (!found) return false;
  }
  return true;
}

bool CPromotionProviderTridoraPromo::CashGameMatches(const CTndVariant& criterion, uint64_t gameId) {
  ITndPokerAppDB* store = Store();
  auto* cashGames = store != nullptr ? FindTable<ITndPokerDBCashGamesTable>(store, kCashGamesTableGuid) : nullptr;
  __SCashGameDBTableRecord__ game;
  if (cashGames == nullptr || gameId > UINT32_MAX || !cashGames->GetCashGame(static_cast<uint32_t>(gameId), game))
    return false;
  const std::pair<const char*, const TTndString<char>*> texts[] = {
      {"game", &game.game}, {"potType", &game.type}, {"variant", &game.variant}};
  for (const auto& [key, value] : texts) {
    const CTndVariant* wanted = MemberPointer(criterion, key);
    if (wanted != nullptr && Text(*wanted) != *value) return false;
  }
  const CTndVariant* flags = MemberPointer(criterion, "flags");
  if (flags != nullptr && NumberOf(flags) != 0 && (static_cast<uint64_t>(NumberOf(flags)) & game.flags) == 0)
    return false;
  const CTndVariant* minBB = MemberPointer(criterion, "minBB");
  const CTndVariant* maxBB = MemberPointer(criterion, "maxBB");
  const auto bigBlind = static_cast<int64_t>(game.bigBlind);
  if (minBB != nullptr && bigBlind < NumberOf(minBB)) return false;
  return maxBB == nullptr || bigBlind < NumberOf(maxBB);
}

bool CPromotionProviderTridoraPromo::TableMatchesCriteria(const TndVariantVector& criteria, int32_t gameKind,
                                                          uint64_t gameId) {
  if (gameKind == kCashGameKind) {
    for (const TndVariantPtr& criterion : criteria)
      if (criterion != nullptr && IsMap(*criterion) && CashGameMatches(*criterion, gameId)) return true;
    return false;
  }
  int64_t buyIn = 0;
  std::vector<TTndString<char>> tags;
  if (gameKind == kTournamentKind) {
    CTndVariant tournament;
    if (m_tournaments == nullptr || !m_tournaments->GetTournament(gameId, tournament)) return false;
    buyIn = Int64Member(tournament, "buyIn");
    tags = TagTexts(ListMember(tournament, "tournamentTags"));
  } else if (gameKind == kSitAndGoKind || gameKind == kJackpotSitAndGoKind) {
    TndSngQueueRecordPtr queue =
        m_sngQueues != nullptr && gameId <= UINT32_MAX ? m_sngQueues->GetQueue(static_cast<uint32_t>(gameId)) : nullptr;
    if (queue == nullptr) return false;
    buyIn = static_cast<int64_t>(queue->GetBuyIn());
    tags = TagTexts(queue->GetTournamentTags());
  } else {
    return false;
  }
  for (const TndVariantPtr& criterion : criteria)
    if (MatchesNudgeCriterion(criterion.get(), buyIn, tags)) return true;
  return false;
}

bool CPromotionProviderTridoraPromo::RuleMatches(const CTndVariant& rule, int64_t queueBuyIn, int32_t gameKind,
                                                 uint64_t gameId, int64_t now, bool& decided) {
  const CTndVariant* start = MemberPointer(rule, "start");
  const CTndVariant* end = MemberPointer(rule, "end");
  if ((start != nullptr && now < NumberOf(start)) || (end != nullptr && now >= NumberOf(end))) return false;
  const CTndVariant* levels = MemberPointer(rule, "levels");
  if (levels == nullptr) return true;
  const CTndVariant* match = nullptr;
  for (const TndVariantPtr& level : Elements(*levels)) {
    const CTndVariant* buyIn = level != nullptr ? MemberPointer(*level, "buyIn") : nullptr;
    if (buyIn == nullptr) continue;
    if (NumberOf(buyIn) > queueBuyIn) break;
    match = level.get();
  }
  if (match == nullptr) {
    decided = true;
    return false;
  }
  const CTndVariant* criteria = MemberPointer(*match, std::to_string(gameKind).c_str());
  if (criteria == nullptr) return true;
  return TableMatchesCriteria(Elements(*criteria), gameKind, gameId);
}

int64_t CPromotionProviderTridoraPromo::GetTableNudgeDelay(int32_t gameKind, uint64_t gameId) {
  if ((m_hub != nullptr && !m_hub->IsMonetary(TTndString<char>())) || !IsMap(m_tableNudgesEligibility)) return -1;
  const char* mode = IsTimeBased() ? "timebased" : (IsMystery() ? "mystery" : "normal");
  const CTndVariant* rules = MemberPointer(m_tableNudgesEligibility, mode);
  if (rules == nullptr || m_launchTable == nullptr || !m_launchTable->IsTimeBased()) return -1;
  TndTridoraPhasePtr level = GetCurrentTimedLevel();
  if (level == nullptr || !level->active || m_sngQueues == nullptr) return -1;
  TndSngQueueRecordPtr queue = m_sngQueues->GetQueue(static_cast<uint32_t>(level->sngId));
  if (queue == nullptr) return -1;
  const int64_t queueBuyIn = static_cast<int64_t>(queue->GetBuyIn());
  const int64_t now = ServerNow();
  for (const TndVariantPtr& rule : Elements(*rules)) {
    if (rule == nullptr || !IsMap(*rule)) continue;
    bool decided = false;
    const bool matches = RuleMatches(*rule, queueBuyIn, gameKind, gameId, now, decided);
    if (decided) return -1;
    if (!matches) continue;
    const CTndVariant* showBeforeEnd = MemberPointer(*rule, "showBeforeEnd");
    if (showBeforeEnd == nullptr) return 0;
    const auto levelEnd = static_cast<int64_t>(level->endingTime);
    if (levelEnd == now) return -1;
    const int64_t left = levelEnd - now;
    return NumberOf(showBeforeEnd) >= left ? 0 : left - NumberOf(showBeforeEnd);
  }
  return -1;
}

}  // namespace tndpokerlib
