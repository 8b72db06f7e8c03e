#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/tndpokerlib/promotions/item_stub.h"
#include "tndpokerlib/data/itokens_tiers_promo_game_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"
#include "tndpokerlib/promotions/ibonus_time_promotion_provider_item.h"
#include "tndpokerlib/promotions/ipromotion_provider_days_of_promo.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora21.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora_promo.h"
#include "tndpokerlib/promotions/isports_predictor_promotion_provider_item.h"
#include "tndpokerlib/promotions/itrido_boost_promotion_provider_item.h"
#include "tndpokerlib/promotions/ivirtual_promo_promotion_provider_item.h"
#include "tndpokerlib/promotions/packages/ipromotions_package_service.h"

namespace tndpokerlib {
namespace {

using testing::SAliasRow;
using testing::TItemStub;

std::string Text(bool value) { return value ? "1" : "0"; }
std::string Text(int64_t value) { return std::to_string(value); }

void ExpectRows(const std::vector<SAliasRow>& rows) {
  for (const SAliasRow& row : rows) {
    EXPECT_EQ(row.target, row.ran) << row.alias;
    EXPECT_EQ(row.expected, row.result) << row.alias;
  }
}

// Every double answers what only its target gives: an argument-dependent
// value, recorded with the target's name.
class CTridoraPromo : public TItemStub<IPromotionProviderItemTridoraPromo> {
 public:
  bool IsMystery() override { return false; }
  bool IsTimeBased() override { return false; }
  bool IsSngQueueAvailable(uint32_t sngId) override { return Ran("IsSngQueueAvailable"), sngId == 5; }
  int64_t GetTableNudgeDelay(int32_t kind, uint64_t id) override {
    return Ran("GetTableNudgeDelay"), kind * 100 + static_cast<int64_t>(id);
  }
  int32_t GetActiveLevelId() override { return Ran("GetActiveLevelId"), 4; }
  void GetLevels(std::vector<TndTridoraPhasePtr>& out) override {
    Ran("GetLevels");
    out.assign(3, m_level);
  }
  int64_t GetNextRoundStart() override { return 0; }
  TndTridoraPhasePtr GetLevel(uint32_t sngId) override { return Ran("GetLevel " + std::to_string(sngId)), m_level; }
  TndTridoraPhasePtr GetActiveLevel() override { return Ran("GetActiveLevel"), m_level; }
  TndTridoraPhasePtr GetCurrentTimedLevel() override { return Ran("GetCurrentTimedLevel"), m_level; }
  bool HasLevelInfo() override { return Ran("HasLevelInfo"), true; }

 private:
  TndTridoraPhasePtr m_level = std::make_shared<STridoraLaunchPromoJackpotHitData>();
};

TEST(KindItemAliasesTest, JackpotLaunchItem) {
  CTridoraPromo item;
  std::vector<SAliasRow> rows;
  std::vector<TndTridoraPhasePtr> levels;
  rows.push_back({"IsActive (0)", Text(item.IsActive(0)), item.last, "IsAvailable null", "1"});
  rows.push_back({"GetActiveJackpot", Text(item.GetActiveJackpot() != nullptr), item.last, "GetActiveLevel", "1"});
  rows.push_back({"GetActiveRecord", Text(item.GetActiveRecord() != nullptr), item.last, "GetActiveLevel", "1"});
  rows.push_back({"GetGameData", Text(item.GetGameData(7) != nullptr), item.last, "GetLevel 7", "1"});
  rows.push_back({"GetRecord", Text(item.GetRecord(8) != nullptr), item.last, "GetLevel 8", "1"});
  item.GetRecords(levels);
  rows.push_back({"GetRecords", Text(static_cast<int64_t>(levels.size())), item.last, "GetLevels", "3"});
  rows.push_back({"GetCurrentPhase", Text(item.GetCurrentPhase() != nullptr), item.last, "GetCurrentTimedLevel", "1"});
  rows.push_back({"GetCurrentRound", Text(item.GetCurrentRound() != nullptr), item.last, "GetCurrentTimedLevel", "1"});
  rows.push_back({"GetActiveGameId", Text(int64_t{item.GetActiveGameId()}), item.last, "GetActiveLevelId", "4"});
  rows.push_back({"HasNextRound", Text(item.HasNextRound()), item.last, "HasLevelInfo", "1"});
  rows.push_back({"HasActiveOrUpcomingRound", Text(item.HasActiveOrUpcomingRound()), item.last, "HasLevelInfo", "1"});
  rows.push_back({"IsGameAvailable", Text(item.IsGameAvailable(5)), item.last, "IsSngQueueAvailable", "1"});
  rows.push_back({"GetNudgeDelay", Text(item.GetNudgeDelay(2, 9)), item.last, "GetTableNudgeDelay", "209"});
  ExpectRows(rows);
}

class CBingo : public TItemStub<IBingoPromotionProviderItem> {
 public:
  int32_t GetTierCount() override { return 0; }
  bool HasTierBoard(int32_t) override { return false; }
  bool IsJackpotSngInPromotion(int32_t id) override { return Ran("IsJackpotSngInPromotion"), id == 3; }
  bool IsCashGameInPromotion(int32_t) override { return false; }
  bool IsSngInPromotion(int32_t) override { return false; }
  bool IsTournamentInPromotion(uint64_t) override { return false; }
  bool AreTournamentTagsInPromotion(const CTndVariant&) override { return false; }
  bool IsTableInPromotion(ITndPokerTable*) override { return false; }
  int32_t FindTierForTable(ITndPokerTable* table) override { return Ran("FindTierForTable"), table ? 1 : -1; }
  bool GetTierBoard(int32_t tier, std::vector<TTndString<char>>& out) override {
    Ran("GetTierBoard");
    out.assign(tier, "As");
    return true;
  }
  int32_t GetTierCollectedCards(int32_t tier) override { return Ran("GetTierCollectedCards"), tier * 10; }
  int32_t GetTierRemainingHands(int32_t tier) override { return Ran("GetTierRemainingHands"), tier * 20; }
  SBingoPromoActiveBoard GetTierActiveBoardAndDailyCap(int32_t) override {
    return Ran("GetTierActiveBoardAndDailyCap"), SBingoPromoActiveBoard{};
  }
  int32_t GetTierPatternCount(int32_t tier) override { return Ran("GetTierPatternCount"), tier * 30; }
  int32_t GetTierPatternPrizeCount(int32_t tier, int32_t pattern) override {
    return Ran("GetTierPatternPrizeCount"), tier + pattern;
  }
  int32_t GetTierPatternNumber(int32_t tier, int32_t pattern) override {
    return Ran("GetTierPatternNumber"), tier * pattern;
  }
  bool GetTierPatternPrize(int32_t, int32_t, int32_t prize, SBingoPromoPrize&) override {
    return Ran("GetTierPatternPrize"), prize == 2;
  }
  bool IsTierExhausted(int32_t tier) override { return Ran("IsTierExhausted"), tier == 4; }
  void RequestHistory() override {}
  int32_t GetHistoryCount() override { return 0; }
  std::shared_ptr<const SHistoryRecord> GetHistoryRecord(int32_t) override { return nullptr; }
  int32_t GetTierFirstJackpotSng(int32_t tier) override { return Ran("GetTierFirstJackpotSng"), tier + 100; }
  int32_t GetTierFirstCashGame(int32_t tier) override { return Ran("GetTierFirstCashGame"), tier + 200; }
  bool GetTierFirstTournamentTag(int32_t, TTndString<char>& out) override {
    Ran("GetTierFirstTournamentTag");
    out = "mtt";
    return true;
  }
};

TEST(KindItemAliasesTest, BingoItem) {
  CBingo item;
  ITndPokerTable* table = reinterpret_cast<ITndPokerTable*>(&item);
  std::vector<SAliasRow> rows;
  std::vector<TTndString<char>> cards;
  SBingoPromoPrize prize;
  TTndString<char> tag;
  rows.push_back(
      {"GetTableBoardIndex", Text(int64_t{item.GetTableBoardIndex(table)}), item.last, "FindTierForTable", "1"});
  rows.push_back({"GetBoardIndex", Text(int64_t{item.GetBoardIndex(nullptr)}), item.last, "FindTierForTable", "-1"});
  rows.push_back({"IsBoardComplete", Text(item.IsBoardComplete(4)), item.last, "IsTierExhausted", "1"});
  rows.push_back({"IsGameInPromotion", Text(item.IsGameInPromotion(3)), item.last, "IsJackpotSngInPromotion", "1"});
  const bool gotCards = item.GetBoardCards(2, cards);
  rows.push_back(
      {"GetBoardCards", Text(gotCards) + Text(static_cast<int64_t>(cards.size())), item.last, "GetTierBoard", "12"});
  rows.push_back(
      {"GetCollectedMask", Text(int64_t{item.GetCollectedMask(2)}), item.last, "GetTierCollectedCards", "20"});
  rows.push_back({"GetHandsLeft", Text(int64_t{item.GetHandsLeft(2)}), item.last, "GetTierRemainingHands", "40"});
  rows.push_back(
      {"GetTierHandsLeft", Text(int64_t{item.GetTierHandsLeft(3)}), item.last, "GetTierRemainingHands", "60"});
  rows.push_back({"GetPatternCount", Text(int64_t{item.GetPatternCount(1)}), item.last, "GetTierPatternCount", "30"});
  rows.push_back(
      {"GetPrizeCount", Text(int64_t{item.GetPrizeCount(1, 5)}), item.last, "GetTierPatternPrizeCount", "6"});
  rows.push_back({"GetPatternMask", Text(int64_t{item.GetPatternMask(2, 5)}), item.last, "GetTierPatternNumber", "10"});
  rows.push_back(
      {"GetTierPatternMask", Text(int64_t{item.GetTierPatternMask(3, 5)}), item.last, "GetTierPatternNumber", "15"});
  rows.push_back({"GetPrize", Text(item.GetPrize(0, 0, 2, prize)), item.last, "GetTierPatternPrize", "1"});
  item.GetTierDailyCap(0);
  rows.push_back({"GetTierDailyCap", "", item.last, "GetTierActiveBoardAndDailyCap", ""});
  rows.push_back({"GetTierFirstTridoraGameId", Text(int64_t{item.GetTierFirstTridoraGameId(1)}), item.last,
                  "GetTierFirstJackpotSng", "101"});
  rows.push_back({"GetTierFirstCashGameId", Text(int64_t{item.GetTierFirstCashGameId(1)}), item.last,
                  "GetTierFirstCashGame", "201"});
  const bool gotTag = item.GetTierFirstMttTag(0, tag);
  rows.push_back({"GetTierFirstMttTag", Text(gotTag) + tag, item.last, "GetTierFirstTournamentTag", "1mtt"});
  ExpectRows(rows);
}

class CTridora21 : public TItemStub<IPromotionProviderItemTridora21> {
 public:
  SPromotionProgress GetDailyAttempts() override { return {}; }
  int64_t GetEndingTime() override { return 1; }
  bool HasTier(int32_t tier) override { return Ran("HasTier"), tier == 1; }
  int32_t GetTokensAvailable(int32_t tier) override { return Ran("GetTokensAvailable"), tier * 3; }
  int32_t GetTierCount() override { return 0; }
  std::vector<int32_t> GetRecentMultipliers() override { return {}; }
  int32_t GetCollectedMultiplier() override { return 0; }
  bool GetProgressUpdate(uint64_t id, STridora21ProgressUpdate& out) override {
    Ran("GetProgressUpdate");
    out.id = id;
    return true;
  }
  bool NotifyInstanceReady(const TTndString<char>& instance) override {
    return Ran("NotifyInstanceReady " + instance), true;
  }
  bool ConsumeProgressUpdate(uint64_t) override { return Ran("ConsumeProgressUpdate"), false; }
  bool HasAttemptsLeft() override { return Ran("HasAttemptsLeft"), true; }
  bool IsGameIncluded(int32_t gameId) override { return Ran("IsGameIncluded"), gameId == 6; }
};

TEST(KindItemAliasesTest, TokenWheelItem) {
  CTridora21 item;
  std::vector<SAliasRow> rows;
  STridora21ProgressUpdate update;
  rows.push_back({"HasOpenProgress", Text(item.HasOpenProgress()), item.last, "HasAttemptsLeft", "1"});
  rows.push_back({"CanPlayToday", Text(item.CanPlayToday()), item.last, "HasAttemptsLeft", "1"});
  rows.push_back({"IsActive", Text(item.IsActive()), item.last, "HasAttemptsLeft", "1"});
  rows.push_back({"AppliesToGame", Text(item.AppliesToGame(6)), item.last, "IsGameIncluded", "1"});
  rows.push_back({"IsGameEligible", Text(item.IsGameEligible(7)), item.last, "IsGameIncluded", "0"});
  rows.push_back(
      {"TrackTableInstance", Text(item.TrackTableInstance("sg1")), item.last, "NotifyInstanceReady sg1", "1"});
  const bool gotStep = item.GetProgressStep(12, update);
  rows.push_back({"GetProgressStep", Text(gotStep) + Text(static_cast<int64_t>(update.id)), item.last,
                  "GetProgressUpdate", "112"});
  rows.push_back({"ConsumeProgressStep", Text(item.ConsumeProgressStep(12)), item.last, "ConsumeProgressUpdate", "0"});
  rows.push_back({"IsTierUnlocked", Text(item.IsTierUnlocked(1)), item.last, "HasTier", "1"});
  rows.push_back({"GetTierTokens", Text(int64_t{item.GetTierTokens(2)}), item.last, "GetTokensAvailable", "6"});
  rows.push_back({"GetVisibleEndTime", Text(item.GetVisibleEndTime()), item.last, "GetEndTime", "86400"});
  ExpectRows(rows);
  EXPECT_EQ(109048u, VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS_UPDATE_READY);
}

class CTokenTable : public ITndTokensTiersPromoGameTable {
 public:
  bool IsRunning() override { return Ran("IsRunning"), true; }
  int32_t GetPriority() override { return 0; }
  const TTndString<char>& GetKind() override { return m_kind; }
  SPromotionProgress GetProgress() override { return {}; }
  uint64_t GetEndTime() override { return Ran("GetEndTime"), 555; }
  bool HasTier(int32_t) override { return false; }
  uint32_t GetTierCount() override { return 0; }
  int32_t FindTier(int32_t, int32_t) override { return -1; }
  int32_t GetTokensAvailable(int32_t) override { return 0; }
  SPromotionProgress GetProgressState(const SPromoGameProgressKey& key, int32_t index) override {
    return Ran("GetProgressState"), SPromotionProgress{key.tableType, index};
  }
  SPromotionProgress GetProgressStateFor(int32_t, int32_t, int32_t) override { return {}; }
  SPromotionProgress GetPaidProgress(int32_t index) override {
    return Ran("GetPaidProgress"), SPromotionProgress{index, 9};
  }
  int64_t GetEndingTime() override { return 1; }
  CTndVariant GetCustomData() override { return CTndVariant(); }

  std::string last;

 private:
  void Ran(const char* name) { last = name; }
  TTndString<char> m_kind;
};

TEST(KindItemAliasesTest, TokenTable) {
  CTokenTable table;
  std::vector<SAliasRow> rows;
  rows.push_back({"IsActive", Text(table.IsActive()), table.last, "IsRunning", "1"});
  rows.push_back(
      {"GetDailyProgress", Text(int64_t{table.GetDailyProgress(4).done}), table.last, "GetPaidProgress", "4"});
  rows.push_back({"GetGameTypeProgress", Text(int64_t{table.GetGameTypeProgress({3, 0}, 1).done}), table.last,
                  "GetProgressState", "3"});
  rows.push_back(
      {"GetVisibleEndTime", Text(static_cast<int64_t>(table.GetVisibleEndTime())), table.last, "GetEndTime", "555"});
  ExpectRows(rows);
}

class CBonusTime : public TItemStub<IBonusTimePromotionProviderItem> {
 public:
  TTndString<char> GetTheme() override { return "default"; }
  TTndString<char> GetThemeName() override { return Ran("GetThemeName"), "gold"; }
  TTndString<char> GetDefaultTheme() override { return "default"; }
  bool GetPromoData(SBonusTimePromoData& out) override {
    Ran("GetPromoData");
    out.totalGames = 5;
    return true;
  }
  bool HasVerifiedToken(const TTndString<char>& instance) override { return Ran("HasVerifiedToken " + instance), true; }
  bool TakeVerifiedToken(const TTndString<char>& instance, TTndString<char>& token) override {
    Ran("TakeVerifiedToken " + instance);
    token = "t";
    return true;
  }
  int32_t FindEligibleQueueId(int32_t tableType) override { return Ran("FindEligibleQueueId"), tableType * 11; }
  bool IsEligibleGame(int32_t) override { return false; }
  bool RequestTokenVerification(const TTndString<char>& instance, int32_t sngId, uint64_t tournamentId) override {
    Ran("RequestTokenVerification " + instance + " " + std::to_string(sngId) + " " + std::to_string(tournamentId));
    return true;
  }
};

class CBoost : public TItemStub<ITridoBoostPromotionProviderItem> {
 public:
  bool IsRunningNow() override { return false; }
  const TTndString<char>& GetThemeId() override { return m_theme; }
  bool AreAssetsLoaded() override { return false; }

 private:
  TTndString<char> m_theme;
};

class CVirtual : public TItemStub<IVirtualPromoPromotionProviderItem> {
 public:
  bool GetTimeWindow(int64_t& start, int64_t& end) override {
    Ran("GetTimeWindow");
    start = 10;
    end = 20;
    return true;
  }
  bool GetEntryValue(const TTndString<char>& key, const CTndVariant*& out) override {
    Ran("GetEntryValue " + key);
    out = &m_value;
    return true;
  }

 private:
  CTndVariant m_value;
};

class CDaysOfPromo : public IPromotionProviderDaysOfPromo {
 public:
  SPromotionProgress GetProgress() override { return {}; }
  bool IsMonetary() override { return true; }
  std::shared_ptr<const CTndVariant> GetCampaignData() override { return Ran("GetCampaignData"), m_value; }
  int32_t GetCurrentMissionId() override { return 0; }
  int32_t GetCompletedMissionsCount() override { return 0; }
  std::shared_ptr<const CTndVariant> GetCurrentStepProgress() override {
    return Ran("GetCurrentStepProgress"), m_value;
  }
  int64_t GetCampaignEndTime() override { return Ran("GetCampaignEndTime"), 99; }

  std::string last;

 private:
  void Ran(const char* name) { last = name; }
  std::shared_ptr<const CTndVariant> m_value = std::make_shared<CTndVariant>();
};

TEST(KindItemAliasesTest, BonusTimeBoostVirtualAndDaysOfPromoItems) {
  std::vector<SAliasRow> rows;
  CBonusTime bonus;
  SBonusTimePromoData data;
  TTndString<char> token;
  rows.push_back(
      {"VerifyToken", Text(bonus.VerifyToken("sg1", 4, 77)), bonus.last, "RequestTokenVerification sg1 4 77", "1"});
  rows.push_back(
      {"HasTokenForInstance", Text(bonus.HasTokenForInstance("sg2")), bonus.last, "HasVerifiedToken sg2", "1"});
  const bool took = bonus.TakeToken("sg3", token);
  rows.push_back({"TakeToken", Text(took) + token, bonus.last, "TakeVerifiedToken sg3", "1t"});
  const bool gotData = bonus.GetTokenData(data);
  rows.push_back({"GetTokenData", Text(gotData) + Text(int64_t{data.totalGames}), bonus.last, "GetPromoData", "15"});
  rows.push_back({"GetEligibleGame", Text(int64_t{bonus.GetEligibleGame(3)}), bonus.last, "FindEligibleQueueId", "33"});
  rows.push_back({"GetThemeKey", bonus.GetThemeKey(), bonus.last, "GetThemeName", "gold"});

  CBoost boost;
  const SPromotionTableFilter filter{0, 1};
  rows.push_back({"IsActiveForGame", Text(boost.IsActiveForGame(&filter)), boost.last, "IsAvailable filter", "1"});

  CVirtual promo;
  int64_t start = 0;
  int64_t end = 0;
  const CTndVariant* value = nullptr;
  const bool gotPeriod = promo.GetPeriod(start, end);
  rows.push_back({"GetPeriod", Text(gotPeriod) + Text(start) + Text(end), promo.last, "GetTimeWindow", "11020"});
  rows.push_back(
      {"GetPromotionDataValue", Text(promo.GetPromotionDataValue("k", value)), promo.last, "GetEntryValue k", "1"});

  CDaysOfPromo days;
  rows.push_back({"GetCampaign", Text(days.GetCampaign() != nullptr), days.last, "GetCampaignData", "1"});
  rows.push_back({"GetCurrentMissionProgress", Text(days.GetCurrentMissionProgress() != nullptr), days.last,
                  "GetCurrentStepProgress", "1"});
  rows.push_back({"GetCampaignEnd", Text(days.GetCampaignEnd()), days.last, "GetCampaignEndTime", "99"});
  ExpectRows(rows);
}

class CSportsPredictor : public TItemStub<ISportsPredictorPromotionProviderItem> {
 public:
  TTndString<char> GetThemedText(const TTndString<char>& prefix, const TTndString<char>& key) override {
    return Ran("GetThemedText"), prefix + "." + key;
  }
  const TTndString<char>& PeekCampaignId() override { return m_text; }
  TTndString<char> GetCampaignId() override { return m_text; }
  TTndString<char> GetTheme() override { return Ran("GetTheme"), "football"; }
  int32_t GetLegCount() override { return 0; }
  int32_t GetCampaignType() override { return 0; }
  const std::vector<std::pair<int32_t, int32_t>>& PeekLegPrizes(int32_t) override { return m_prizes; }
  std::vector<std::pair<int32_t, int32_t>> GetLegPrizes(int32_t) override { return {}; }
  const std::pair<int32_t, int32_t>& PeekLegCorrectPredictions(int32_t) override { return m_pair; }
  std::pair<int32_t, int32_t> GetLegCorrectPredictions(int32_t) override { return m_pair; }
  int32_t GetLegEventCount(int32_t leg) override { return Ran("GetLegEventCount"), leg + 10; }
  bool GetLegEvents(int32_t, std::vector<SSportsPredictorEvent>&) override { return false; }
  uint64_t GetLegStartTime(int32_t) override { return 0; }
  uint64_t GetLegEndTime(int32_t) override { return 0; }
  uint64_t GetLegLastEventTime(int32_t leg) override { return Ran("GetLegLastEventTime"), 1000 + leg; }
  bool IsLegSettled(int32_t) override { return false; }
  bool HasUnsettledLegs() override { return Ran("HasUnsettledLegs"), true; }
  bool GetMissionState(SSportsPredictorMissionState& out) override {
    Ran("GetMissionState");
    out.missionId = 8;
    return true;
  }
  int64_t GetMissionExpiry() override { return Ran("GetMissionExpiry"), 4444; }
  bool IsLegMissionExpired(int32_t leg) override { return Ran("IsLegMissionExpired"), leg == 2; }
  bool RequestCampaigns() override { return false; }
  bool RequestLeg(int32_t) override { return false; }
  bool SendPredictions(int32_t leg, const std::vector<std::pair<int32_t, int32_t>>& predictions) override {
    return Ran("SendPredictions " + std::to_string(leg) + " " + std::to_string(predictions.size())), true;
  }
  void LockShared() override {}
  void UnlockShared() override {}

 private:
  TTndString<char> m_text;
  std::vector<std::pair<int32_t, int32_t>> m_prizes;
  std::pair<int32_t, int32_t> m_pair{-1, -1};
};

TEST(KindItemAliasesTest, SportsPredictorItem) {
  CSportsPredictor item;
  std::vector<SAliasRow> rows;
  SSportsPredictorMissionState state;
  rows.push_back({"GetCampaignText", item.GetCampaignText("sp", "title"), item.last, "GetThemedText", "sp.title"});
  rows.push_back({"GetLangText", item.GetLangText("sp", "x"), item.last, "GetThemedText", "sp.x"});
  rows.push_back({"GetCampaignTheme", item.GetCampaignTheme(), item.last, "GetTheme", "football"});
  rows.push_back({"GetEventCount", Text(int64_t{item.GetEventCount(2)}), item.last, "GetLegEventCount", "12"});
  rows.push_back(
      {"GetLegDeadline", Text(static_cast<int64_t>(item.GetLegDeadline(3))), item.last, "GetLegLastEventTime", "1003"});
  rows.push_back(
      {"IsLegMissionIncomplete", Text(item.IsLegMissionIncomplete(2)), item.last, "IsLegMissionExpired", "1"});
  rows.push_back(
      {"SetLegPredictions", Text(item.SetLegPredictions(1, {{0, 1}, {1, 2}})), item.last, "SendPredictions 1 2", "1"});
  rows.push_back({"HasUnsettledLeg", Text(item.HasUnsettledLeg()), item.last, "HasUnsettledLegs", "1"});
  const bool gotMission = item.GetMission(state);
  rows.push_back({"GetMission", Text(gotMission) + Text(int64_t{state.missionId}), item.last, "GetMissionState", "18"});
  rows.push_back({"GetMissionEndTime", Text(item.GetMissionEndTime()), item.last, "GetMissionExpiry", "4444"});
  ExpectRows(rows);
}

class CPackages : public IPromotionsPackageService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool IsPackageActive() override { return true; }
  bool GetPackageTimes(uint64_t&, uint64_t&) override { return false; }
  bool GetItemsTimeSpan(uint64_t& start, uint64_t& end) override {
    Ran("GetItemsTimeSpan");
    start = 5;
    end = 6;
    return true;
  }
  bool GetPackageValue(const TTndString<char>& key, const CTndVariant*& out) override {
    Ran("GetPackageValue " + key);
    out = &m_value;
    return true;
  }
  uint32_t GetItemCount() override { return 0; }
  bool GetItemTimes(int32_t index, uint64_t& start, uint64_t& end) override {
    Ran("GetItemTimes");
    start = static_cast<uint64_t>(index);
    end = 9;
    return true;
  }
  bool GetItemValue(int32_t, const TTndString<char>&, const CTndVariant*&) override { return false; }

  std::string last;

 private:
  void Ran(const std::string& name) { last = name; }
  CTndVariant m_value;
};

TEST(KindItemAliasesTest, PackageService) {
  CPackages packages;
  std::vector<SAliasRow> rows;
  uint64_t start = 0;
  uint64_t end = 0;
  const CTndVariant* value = nullptr;
  const bool gotPeriod = packages.GetPeriod(start, end);
  rows.push_back({"GetPeriod", Text(gotPeriod) + std::to_string(start) + std::to_string(end), packages.last,
                  "GetItemsTimeSpan", "156"});
  rows.push_back({"GetProperties", Text(packages.GetProperties("a", value)), packages.last, "GetPackageValue a", "1"});
  rows.push_back(
      {"GetPackageProperty", Text(packages.GetPackageProperty("b", value)), packages.last, "GetPackageValue b", "1"});
  const bool gotItem = packages.GetItemPeriod(3, start, end);
  rows.push_back({"GetItemPeriod", Text(gotItem) + std::to_string(start) + std::to_string(end), packages.last,
                  "GetItemTimes", "139"});
  ExpectRows(rows);
  EXPECT_EQ(109045u, VRM_TNDPOKERLIB_PROMO_PACKAGE_CHANGED);
}

}  // namespace
}  // namespace tndpokerlib
