#include "tndpokerlib/data/poker_db_tridora_launch_promo_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/jackpot_prize_pool.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/ipoker_promo_eligibility_table.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

using TndRecord::Elements;
using TndRecord::IsMap;
using TndRecord::Member;

namespace {

// The prize pool: the game's guaranteed multiplier, else the queue's, else
// the default.
int64_t PrizePool(uint64_t buyIn, uint32_t guaranteedMultiplier, float queueMultiplier) {
  double multiplier = CTndPokerDBTridoraLaunchPromoTable::kDefaultMultiplier;
  if (guaranteedMultiplier != 0) {
    multiplier = guaranteedMultiplier;
  } else if (queueMultiplier != 0.0f) {
    multiplier = queueMultiplier;
  }
  const int64_t cents = static_cast<int64_t>(std::min<uint64_t>(buyIn, std::numeric_limits<int64_t>::max()));
  return TndJackpotPrizePool(cents, multiplier);
}

CTndVariant Int64Value(int64_t value) {
  CTndVariant variant;
  variant.SetInt64(value);
  return variant;
}

}  // namespace

CTndPokerDBTridoraLaunchPromoTable::CTndPokerDBTridoraLaunchPromoTable(ITndPokerAppDB* store,
                                                                       ITndNetMessagePoster* poster)
    : CTndPokerDBPromotionBaseTable(store, poster) {
  SetKind("tridorapromo");
  m_queues = FindTable<ITndPokerDBSNGQueuesTable>(store, kSngQueuesTableGuid);
}

bool CTndPokerDBTridoraLaunchPromoTable::IsRunning() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!CTndPokerDBPromotionBaseTable::IsRunning()) return false;
  if (m_mystery || m_timeBased) return true;
  const SPromotionProgress steps = GetProgress();
  return steps.done < steps.total;
}

TndTridoraPhasePtr CTndPokerDBTridoraLaunchPromoTable::GetPhase(int32_t sngId) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_timeBased) {
    TndTridoraPhasePtr window = CurrentWindowLocked();
    return window != nullptr && window->sngId == sngId ? window : nullptr;
  }
  auto found = m_phases.find(sngId);
  return found == m_phases.end() ? nullptr : found->second;
}

TndTridoraPhasePtr CTndPokerDBTridoraLaunchPromoTable::GetActivePhase() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!IsRunning()) return nullptr;
  if (m_timeBased) {
    TndTridoraPhasePtr window = CurrentWindowLocked();
    return window != nullptr && window->active ? window : nullptr;
  }
  for (const auto& [id, record] : m_phases)
    if (record->active) return record;
  return nullptr;
}

int32_t CTndPokerDBTridoraLaunchPromoTable::GetActivePhaseSngId() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!IsRunning()) return -1;
  TndTridoraPhasePtr active = GetActivePhase();
  return active != nullptr ? active->sngId : 0;
}

void CTndPokerDBTridoraLaunchPromoTable::OnJackpotQueueChanged(int32_t sngId) {
  if (!m_pendingReport || m_queues == nullptr) return;
  TndTridoraPhasePtr active = GetActivePhase();
  if (active == nullptr || active->sngId != sngId || sngId < 0) return;
  if (m_queues->GetQueue(static_cast<uint32_t>(sngId)) == nullptr) return;
  m_pendingReport = false;
  CTndVariant report;
  const bool running = IsRunning();
  report.SetKey("active", running);
  report.SetKey("mystery", m_mystery.load());
  report.SetKey("nextRoundStarts", m_nextRoundStarts.load());
  if (running && sngId > 0) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto phase = m_phases.find(sngId);
    if (phase != m_phases.end()) {
      const SActiveValues values{sngId,
                                 static_cast<int32_t>(phase->second->maxRounds - phase->second->tournamentsPlayed),
                                 active->guaranteedMultiplier};
      AddActiveData(report, values);
    }
  }
  report.SetKey("updated", false);
  report.SetKey("priority", GetPriority());
  report.SetKey("stepsCompleted", GetProgress().done);
  report.SetKey("stepsTotal", GetProgress().total);
  PostChange(GetChangeMessageId(), WrapReport(report));
}

void CTndPokerDBTridoraLaunchPromoTable::GetPhases(std::vector<TndTridoraPhasePtr>& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_timeBased) {
    if (m_windows.empty()) return;
    out.clear();
    for (const std::shared_ptr<SRecord>& window : m_windows) out.push_back(std::make_shared<SRecord>(*window));
    return;
  }
  out.clear();
  for (const auto& [id, record] : m_phases) out.push_back(record);
}

bool CTndPokerDBTridoraLaunchPromoTable::IsTimeBased() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_timeBased;
}

uint64_t CTndPokerDBTridoraLaunchPromoTable::GetNextRoundStart() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!m_timeBased) return m_nextRoundStarts;
  TndTridoraPhasePtr window = CurrentWindowLocked();
  return window != nullptr ? window->startingTime : 0;
}

TndTridoraPhasePtr CTndPokerDBTridoraLaunchPromoTable::GetCurrentWindow() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return CurrentWindowLocked();
}

int CTndPokerDBTridoraLaunchPromoTable::Reset() {
  ResetBase();
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_phases.clear();
  m_windows.clear();
  SetProgress(SPromotionProgress{0, 0});
  m_mystery = false;
  m_timeBased = false;
  m_nextRoundStarts = 0;
  m_pendingReport = true;
  return 0;
}

void CTndPokerDBTridoraLaunchPromoTable::ApplyPromotion(const CTndVariant& payload) {
  if (payload.HasKey("mystery")) {
    m_mystery = Member(payload, "mystery").ToBool();
    if (m_mystery) {
      std::lock_guard<std::recursive_mutex> lock(m_mutex);
      m_timeBased = false;
    }
  }
  m_nextRoundStarts = payload.HasKey("nextRoundStarts") ? Member(payload, "nextRoundStarts").ToUInt64() : 0;
  if (!payload.HasKey("phases")) return;
  // Declared before the lock, so that the previous records go after it is released.
  std::map<int32_t, std::shared_ptr<SRecord>> previousPhases;
  std::vector<std::shared_ptr<SRecord>> previousWindows;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const bool first = m_phases.empty() && m_windows.empty();
  if (first) {
    LoadPriority();
    IsRunning();
    TndVariantPtr rules = GetEligibilityTable() != nullptr ? GetEligibilityTable()->GetRules(GetKind()) : nullptr;
    if (!m_mystery && rules != nullptr && IsMap(*rules) && rules->HasKey("timebased"))
      m_timeBased = Member(*rules, "timebased").ToBool();
  }
  const size_t windowsBefore = m_windows.size();
  if (m_timeBased) {
    previousWindows.swap(m_windows);
  } else {
    previousPhases.swap(m_phases);
  }
  SetProgress(SPromotionProgress{0, 0});
  SActiveValues active;
  ReadPhases(Member(payload, "phases"), active);
  if (m_mystery) AddTemplates(Member(payload, "sngTemplateIds"));
  if (m_timeBased) {
    m_phases.clear();
    SetProgress(SPromotionProgress{0, 0});
  }
  bool updated = false;
  if (!first) {
    updated = m_windows.size() != windowsBefore;
    for (const auto& [id, record] : m_phases) {
      auto before = previousPhases.find(id);
      if (before != previousPhases.end() && before->second->active != record->active) updated = true;
    }
  }
  CTndVariant report;
  report.SetKey("mystery", m_mystery.load());
  report.SetKey("nextRoundStarts", m_nextRoundStarts.load());
  const bool running = IsRunning();
  report.SetKey("active", running);
  if (running && active.sngId > 0 && AddActiveData(report, active)) m_pendingReport = false;
  report.SetKey("updated", updated);
  report.SetKey("priority", GetPriority());
  report.SetKey("stepsCompleted", GetProgress().done);
  report.SetKey("stepsTotal", GetProgress().total);
  PostChange(GetChangeMessageId(), WrapReport(report));
}

void CTndPokerDBTridoraLaunchPromoTable::ReadPhases(const CTndVariant& phases, SActiveValues& active) {
  const uint64_t now = static_cast<uint64_t>(TndGetServerTime());
  SPromotionProgress steps{0, 0};
  for (const TndVariantPtr& element : Elements(phases)) {
    if (element == nullptr || !element->HasKey("sngId")) continue;
    const CTndVariant& phase = *element;
    const int32_t id = Member(phase, "sngId").ToInt32();
    std::shared_ptr<SRecord> record;
    if (phase.HasKey("startingTime") && phase.HasKey("endingTime")) {
      m_timeBased = true;
      if (phase.HasKey("hitTime")) continue;
      record = std::make_shared<SRecord>();
      record->startingTime = Member(phase, "startingTime").ToUInt64();
      record->endingTime = Member(phase, "endingTime").ToUInt64();
      m_windows.push_back(record);
    } else {
      if (m_timeBased) continue;
      ++steps.total;
      std::shared_ptr<SRecord>& entry = m_phases[id];
      if (entry == nullptr) entry = std::make_shared<SRecord>();
      record = entry;
    }
    record->sngId = id;
    if (phase.HasKey("guaranteedMultiplier"))
      record->guaranteedMultiplier = TndRecord::UInt32(Member(phase, "guaranteedMultiplier"));
    if (phase.HasKey("active") && Member(phase, "active").ToBool()) {
      record->active = true;
      if (phase.HasKey("tournamentsPlayed"))
        record->tournamentsPlayed = TndRecord::UInt32(Member(phase, "tournamentsPlayed"));
      if (phase.HasKey("maxRounds")) record->maxRounds = TndRecord::UInt32(Member(phase, "maxRounds"));
      if (!m_timeBased || record->endingTime > now)
        active = SActiveValues{id, static_cast<int32_t>(record->maxRounds - record->tournamentsPlayed),
                               record->guaranteedMultiplier};
    }
    if (!m_timeBased && phase.HasKey("hitTime")) {
      ++steps.done;
      const uint64_t hitTime = Member(phase, "hitTime").ToUInt64();
      if (hitTime > record->lastHitTime) {
        record->lastHitTime = hitTime;
        if (phase.HasKey("hitTournamentId")) record->hitTournamentId = Member(phase, "hitTournamentId").ToUInt64();
      }
      ++record->hits;
    }
    ++record->entries;
  }
  SetProgress(steps);
}

void CTndPokerDBTridoraLaunchPromoTable::AddTemplates(const CTndVariant& templateIds) {
  for (const TndVariantPtr& element : Elements(templateIds)) {
    if (element == nullptr) continue;
    const int32_t id = element->ToInt32();
    if (m_phases.find(id) != m_phases.end()) continue;
    auto record = std::make_shared<SRecord>();
    record->sngId = id;
    m_phases[id] = std::move(record);
  }
}

bool CTndPokerDBTridoraLaunchPromoTable::AddActiveData(CTndVariant& report, const SActiveValues& active) {
  if (m_queues == nullptr || active.sngId <= 0) return false;
  TndSngQueueRecordPtr queue = m_queues->GetQueue(static_cast<uint32_t>(active.sngId));
  if (queue == nullptr) return false;
  const uint64_t buyIn = queue->GetBuyIn();
  CTndVariant data;
  data.SetKey("sngId", active.sngId);
  data.SetKey("gamesLeft", active.gamesLeft);
  data.SetKey("buyInValue", Int64Value(static_cast<int64_t>(buyIn)));
  data.SetKey("prizepoolValue", Int64Value(PrizePool(buyIn, active.multiplier, queue->GetMaxMultiplier())));
  report.SetKey("activeData", std::move(data));
  return true;
}

CTndVariant CTndPokerDBTridoraLaunchPromoTable::WrapReport(const CTndVariant& report) {
  CTndVariant wrapped;
  wrapped.SetKey(GetKind().c_str(), report);
  return wrapped;
}

TndTridoraPhasePtr CTndPokerDBTridoraLaunchPromoTable::CurrentWindowLocked() const {
  const uint64_t now = static_cast<uint64_t>(TndGetServerTime());
  for (const std::shared_ptr<SRecord>& window : m_windows)
    if (window->endingTime > now) return window;
  return nullptr;
}

void CTndPokerDBTridoraLaunchPromoTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  routes.OnServerMessage("tridorapromo", nullptr, [this](const STndServerMessage& m) { ApplyPromotion(m.payload); });
}

}  // namespace tndpokerlib
