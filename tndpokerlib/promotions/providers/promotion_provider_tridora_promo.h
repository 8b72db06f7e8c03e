#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora_promo.h"
#include "tndpokerlib/promotions/providers/promotion_single_item_provider.h"
#include "tndpokerlib/services/guarded_delayed_call.h"

namespace tndpokerlib {

class ITndAppGlobalThemeService;
class ITndPokerDBSNGQueuesTable;
class ITndPokerDBTournamentsDataTable;

// The launch promotion of the jackpot sit-and-go format ("tridorapromo"):
// one item over the launch table, available while the promotion runs and
// its active level's queue passes the configured lobby filters, with the
// nudge delay tables ask for in time-based mode. Made and owned by the hub,
// which calls Start, Stop and OnMessage under its provider lock; the item is
// read from view threads. The level timer runs on the main window's render
// thread under m_timerMutex and only posts the change message again.
class CPromotionProviderTridoraPromo : public TPromotionSingleItemProvider<IPromotionProviderItemTridoraPromo> {
 public:
  explicit CPromotionProviderTridoraPromo(const STndClientServicesContext& context);
  ~CPromotionProviderTridoraPromo() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& entry) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;

  virtual bool CheckActiveLevelAvailable();
  virtual bool GetAlternativeParam(const TTndString<char>& key, const CTndVariant*& out);
  virtual bool IsInTimeWindow();
  virtual bool MatchesNudgeCriterion(const CTndVariant* criterion, int64_t buyIn,
                                     const std::vector<TTndString<char>>& tags);

  bool IsAvailable(const SPromotionTableFilter* filter) override;
  bool GetIcon(TTndString<char>& out) override;
  bool GetTitle(TTndString<char>& out) override;
  SPromotionProgress GetProgress() override;
  const CTndVariant& GetCustomDefData() override;
  bool CanOptIn(const TTndString<char>&, bool) override { return false; }
  bool OptIn(const TTndString<char>&) override { return false; }
  bool UsesOptIn() override { return false; }

  bool IsMystery() override;
  bool IsTimeBased() override;
  bool IsSngQueueAvailable(uint32_t sngId) override;
  int64_t GetTableNudgeDelay(int32_t gameKind, uint64_t gameId) override;
  int32_t GetActiveLevelId() override;
  void GetLevels(std::vector<TndTridoraPhasePtr>& out) override;
  int64_t GetNextRoundStart() override;
  TndTridoraPhasePtr GetLevel(uint32_t sngId) override;
  TndTridoraPhasePtr GetActiveLevel() override;
  TndTridoraPhasePtr GetCurrentTimedLevel() override;
  bool HasLevelInfo() override;

 protected:
  const char* KindInterfaceId() const override;
  TTndString<char> EligibilityKey() const override;
  TTndString<char> OptInKey() const override { return EligibilityKey(); }

 private:
  // Whether one rule of the nudge list matches the table; `decided` is
  // raised when the rule ends the evaluation with no nudge.
  bool RuleMatches(const CTndVariant& rule, int64_t queueBuyIn, int32_t gameKind, uint64_t gameId, int64_t now,
                   bool& decided);
  bool TableMatchesCriteria(const TndVariantVector& criteria, int32_t gameKind, uint64_t gameId);
  bool CashGameMatches(const CTndVariant& criterion, uint64_t gameId);
  void ArmLevelTimer();
  void OnLevelEnded();
  ITndAppGlobalThemeService* Theme();

  ITndPokerDBTridoraLaunchPromoTable* m_launchTable = nullptr;
  ITndPokerDBSNGQueuesTable* m_sngQueues = nullptr;
  ITndPokerDBTournamentsDataTable* m_tournaments = nullptr;
  ITndPokerTokenData* m_tokenData = nullptr;
  // Copies of the entry's values: the configuration may be replaced while
  // views read them.
  CTndVariant m_alternativePromoParams;
  CTndVariant m_gamesAvailabilityFilters;
  CTndVariant m_tableNudgesEligibility;
  std::function<int32_t(const CTndVariant& filters, bool all)> m_evaluateFilters;
  std::atomic<bool> m_timeBased{false};
  std::atomic<int64_t> m_startTime{0};
  std::atomic<int64_t> m_endTime{0};
  // Read and written from view threads and the message thread at once.
  std::atomic<bool> m_queueMissing{false};
  std::atomic<ITndAppGlobalThemeService*> m_theme{nullptr};
  std::atomic<bool> m_themeLookedUp{false};
  std::shared_ptr<std::recursive_mutex> m_timerMutex = std::make_shared<std::recursive_mutex>();
  CTndGuardedDelayedCall m_levelTimer{m_timerMutex};
};

}  // namespace tndpokerlib
