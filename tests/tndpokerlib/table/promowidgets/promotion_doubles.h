#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/null_promotions_hub.h"
#include "tests/tndpokerlib/promotions/item_stub.h"
#include "tndpokerlib/data/ipoker_bingo_promo_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"
#include "tndpokerlib/promotions/ibonus_time_promotion_provider_item.h"
#include "tndpokerlib/promotions/ipromotion_provider.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora21.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora_promo.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

namespace promotest {

// The token-wheel item as the jackpot table and its nudge ask it.
class CTridora21ItemDouble : public tndpokerlib::testing::TItemStub<tndpokerlib::IPromotionProviderItemTridora21> {
 public:
  bool QueryInterface(const char* id, void** out) override {
    if (std::string(id) != libvint::ILibVintaroUnknown::kInterfaceId &&
        std::string(id) != tndpokerlib::kTridora21ItemInterfaceId) {
      return false;
    }
    *out = static_cast<tndpokerlib::IPromotionProviderItem*>(this);
    if (std::string(id) == tndpokerlib::kTridora21ItemInterfaceId) {
      *out = static_cast<tndpokerlib::IPromotionProviderItemTridora21*>(this);
    }
    return true;
  }
  bool IsAvailable(const tndpokerlib::SPromotionTableFilter*) override { return available; }
  bool IsOptInAllowed() override { return optInAllowed; }
  bool CanOptIn(const TTndString<char>&, bool) override { return canOptIn; }
  tndpokerlib::SPromotionProgress GetDailyAttempts() override { return {}; }
  int64_t GetEndingTime() override { return 0; }
  bool HasTier(int32_t) override { return false; }
  int32_t GetTokensAvailable(int32_t) override { return 0; }
  int32_t GetTierCount() override { return 3; }
  std::vector<int32_t> GetRecentMultipliers() override { return {}; }
  int32_t GetCollectedMultiplier() override { return 0; }
  bool GetProgressUpdate(uint64_t, tndpokerlib::STridora21ProgressUpdate&) override { return false; }
  bool NotifyInstanceReady(const TTndString<char>& instance) override {
    tracked.push_back(instance.c_str());
    return true;
  }
  bool ConsumeProgressUpdate(uint64_t) override { return false; }
  bool HasAttemptsLeft() override { return attemptsLeft; }
  bool IsGameIncluded(int32_t gameId) override { return games.count(gameId) > 0; }

  bool available = true;
  bool optInAllowed = true;
  bool canOptIn = false;
  bool attemptsLeft = true;
  std::set<int32_t> games;
  std::vector<std::string> tracked;
};

// The launch promotion's item: its mode, active jackpot, the tables' nudge
// delay and the time-based round.
class CTridoraPromoItemDouble
    : public tndpokerlib::testing::TItemStub<tndpokerlib::IPromotionProviderItemTridoraPromo> {
 public:
  bool QueryInterface(const char* id, void** out) override {
    if (std::string(id) != tndpokerlib::kTridoraPromoItemInterfaceId) return false;
    *out = static_cast<tndpokerlib::IPromotionProviderItemTridoraPromo*>(this);
    return true;
  }
  bool IsAvailable(const tndpokerlib::SPromotionTableFilter*) override { return available; }
  bool IsMystery() override { return mystery; }
  bool IsTimeBased() override { return timeBased; }
  bool IsSngQueueAvailable(uint32_t) override { return false; }
  int64_t GetTableNudgeDelay(int32_t kind, uint64_t id) override {
    askedKind = kind;
    askedId = id;
    return delay;
  }
  int32_t GetActiveLevelId() override { return active ? active->sngId : 0; }
  void GetLevels(std::vector<tndpokerlib::TndTridoraPhasePtr>&) override {}
  int64_t GetNextRoundStart() override { return 0; }
  tndpokerlib::TndTridoraPhasePtr GetLevel(uint32_t) override { return nullptr; }
  tndpokerlib::TndTridoraPhasePtr GetActiveLevel() override { return active; }
  tndpokerlib::TndTridoraPhasePtr GetCurrentTimedLevel() override { return round; }
  bool HasLevelInfo() override { return nextRound; }

  bool available = true;
  bool mystery = false;
  bool timeBased = false;
  bool nextRound = false;
  tndpokerlib::TndTridoraPhasePtr active;
  int64_t delay = -1;
  int32_t askedKind = -1;
  uint64_t askedId = 0;
  tndpokerlib::TndTridoraPhasePtr round;
};

// The bonus-time item: one token per instance, handed out once.
class CBonusTimeItemDouble : public tndpokerlib::testing::TItemStub<tndpokerlib::IBonusTimePromotionProviderItem> {
 public:
  bool QueryInterface(const char* id, void** out) override {
    if (std::string(id) != tndpokerlib::kBonusTimeItemInterfaceId) return false;
    *out = static_cast<tndpokerlib::IBonusTimePromotionProviderItem*>(this);
    return true;
  }
  bool IsAvailable(const tndpokerlib::SPromotionTableFilter*) override { return available; }
  TTndString<char> GetTheme() override { return "default"; }
  TTndString<char> GetThemeName() override { return ""; }
  TTndString<char> GetDefaultTheme() override { return "default"; }
  bool GetPromoData(tndpokerlib::SBonusTimePromoData&) override { return false; }
  bool HasVerifiedToken(const TTndString<char>& instance) override {
    const std::lock_guard lock(mutex);
    return tokens.count(instance.c_str()) > 0;
  }
  bool TakeVerifiedToken(const TTndString<char>& instance, TTndString<char>& token) override {
    const std::lock_guard lock(mutex);
    const auto found = tokens.find(instance.c_str());
    if (found == tokens.end()) return false;
    token = found->second.c_str();
    tokens.erase(found);
    return true;
  }
  int32_t FindEligibleQueueId(int32_t) override { return 0; }
  bool IsEligibleGame(int32_t) override { return false; }
  bool RequestTokenVerification(const TTndString<char>&, int32_t, uint64_t) override { return false; }

  bool available = true;
  std::mutex mutex;
  std::map<std::string, std::string> tokens;
};

// A provider the hub answers by id ("tridoboost").
class CProviderDouble : public tndpokerlib::IPromotionProvider {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool GetId(TTndString<char>& out) override {
    out = "tridoboost";
    return true;
  }
  bool GetIcon(TTndString<char>&) override { return false; }
  bool HasItems(const tndpokerlib::SPromotionTableFilter*) override { return false; }
  bool GetItems(const tndpokerlib::SPromotionTableFilter*, bool,
                std::vector<tndpokerlib::IPromotionProviderItem*>&) override {
    return false;
  }
  tndpokerlib::IPromotionProviderItem* FindItem(const TTndString<char>&) override { return nullptr; }
  bool HasActivatedItems() override { return false; }
  bool GetAllItems(std::vector<tndpokerlib::IPromotionProviderItem*>&) override { return false; }
};

// The promotions hub: the items it answers by interface id, in the order
// given, and the active providers by id.
class CPromotionsHubDouble : public tndtest::CNullPromotionsHub {
 public:
  bool QueryItemInterface(const char* interfaceId, bool availableOnly, void** out) override {
    for (tndpokerlib::IPromotionProviderItem* item : items) {
      if (availableOnly && !item->IsAvailable(nullptr)) continue;
      if (item->QueryInterface(interfaceId, out)) return true;
    }
    return false;
  }
  bool HasAvailableItems(const tndpokerlib::SPromotionTableFilter*) override { return !items.empty(); }
  std::vector<tndpokerlib::IPromotionProviderItem*> CollectItems(const tndpokerlib::SPromotionTableFilter*,
                                                                 bool) override {
    return items;
  }
  tndpokerlib::IPromotionProvider* GetProvider(const TTndString<char>& providerId, bool) override {
    const auto found = providers.find(providerId.c_str());
    return found == providers.end() ? nullptr : found->second;
  }
  bool AreOptInsKnown() override { return true; }

  std::vector<tndpokerlib::IPromotionProviderItem*> items;
  std::map<std::string, tndpokerlib::IPromotionProvider*> providers;
};

// The bingo item over the store's real bingo table, as the hub's bingo
// provider answers it; the table plays cash game `cashGame`.
class CBingoItemDouble : public tndpokerlib::testing::TItemStub<tndpokerlib::IBingoPromotionProviderItem> {
 public:
  explicit CBingoItemDouble(tndpokerlib::ITndPokerBingoPromoTable* bingo) : m_bingo(bingo) {}
  bool QueryInterface(const char* id, void** out) override {
    if (std::string(id) != tndpokerlib::kBingoItemInterfaceId) return false;
    *out = static_cast<tndpokerlib::IBingoPromotionProviderItem*>(this);
    return true;
  }
  int32_t GetTierCount() override { return m_bingo->GetTierCount(); }
  bool HasTierBoard(int32_t tier) override { return m_bingo->HasTier(tier); }
  bool IsJackpotSngInPromotion(int32_t id) override { return m_bingo->IsTridoraInPromo(id); }
  bool IsCashGameInPromotion(int32_t id) override { return m_bingo->IsCashGameInPromo(id); }
  bool IsSngInPromotion(int32_t id) override { return m_bingo->IsSngInPromo(id); }
  bool IsTournamentInPromotion(uint64_t) override { return false; }
  bool AreTournamentTagsInPromotion(const CTndVariant&) override { return false; }
  bool IsTableInPromotion(tndpokerlib::ITndPokerTable* table) override { return FindTierForTable(table) >= 0; }
  int32_t FindTierForTable(tndpokerlib::ITndPokerTable*) override { return m_bingo->FindTierByCashGame(cashGame); }
  bool GetTierBoard(int32_t tier, std::vector<TTndString<char>>& out) override {
    return m_bingo->GetTierBoard(tier, out);
  }
  int32_t GetTierCollectedCards(int32_t tier) override { return m_bingo->GetTierCollectedCards(tier); }
  int32_t GetTierRemainingHands(int32_t tier) override { return m_bingo->GetTierHandsLeft(tier); }
  tndpokerlib::SBingoPromoActiveBoard GetTierActiveBoardAndDailyCap(int32_t tier) override {
    return m_bingo->GetTierActiveBoard(tier);
  }
  int32_t GetTierPatternCount(int32_t tier) override { return m_bingo->GetTierPatternCount(tier); }
  int32_t GetTierPatternPrizeCount(int32_t tier, int32_t pattern) override {
    return m_bingo->GetPatternPrizeCount(tier, pattern);
  }
  int32_t GetTierPatternNumber(int32_t tier, int32_t pattern) override { return m_bingo->GetPatternId(tier, pattern); }
  bool GetTierPatternPrize(int32_t tier, int32_t pattern, int32_t prize, tndpokerlib::SBingoPromoPrize& out) override {
    return m_bingo->GetPatternPrize(tier, pattern, prize, out);
  }
  bool IsTierExhausted(int32_t) override { return false; }
  void RequestHistory() override {}
  int32_t GetHistoryCount() override { return m_bingo->GetHistoryCount(); }
  std::shared_ptr<const SHistoryRecord> GetHistoryRecord(int32_t index) override {
    return m_bingo->GetHistoryRecord(index);
  }
  int32_t GetTierFirstJackpotSng(int32_t tier) override { return m_bingo->GetTierFirstTridora(tier); }
  int32_t GetTierFirstCashGame(int32_t tier) override { return m_bingo->GetTierFirstCashGame(tier); }
  bool GetTierFirstTournamentTag(int32_t tier, TTndString<char>& out) override {
    return m_bingo->GetTierFirstMttTag(tier, out);
  }

  int32_t cashGame = 101;

 private:
  tndpokerlib::ITndPokerBingoPromoTable* m_bingo;
};

}  // namespace promotest
