// One server payload of a table variant (a JSON record; its "payLoad" when
// it is a whole message) read by the variants' payload readers: the cash
// table's queue counts, join error text and open ticket; the fast cash
// table's stakes felt ("stakesThemedData" by a "minbuyin"), big-pot
// threshold and trigger, seat layout ("playerSeatConfig" by a "seats"
// count). No crash, no undefined behaviour, and the readers' bounds hold:
// the missing players of a queue stay within 0 to 3, a join error always
// shows some text, a felt is the current one or one of the data's ids, and
// a chosen seat layout is a non-empty list. The jackpot table's lottery
// details (the "hello" details, an extra-feature offer and the "jpsngextra"
// notice, each as a record or its "lotteryDetails"): an accepted elimination
// order is a permutation of the modes, a drawn prize names a mode in range,
// and every mode's prize description reads without fault; the jackpot
// table's own reading of them (background, prize record, colours, the
// prize of each place) keeps its bounds. The jackpot table's queue notice:
// the awaited players of its first entry are never negative, whatever the
// entry holds. The jackpot knockout records ("eliminations" of a
// "bountyreveal", "mpko" of "bounties", "bountyData" of a badge click;
// "frameDurations" stands for a definition's frame durations): the
// elimination queue never holds more than its cap, a won amount's key list stays within its cap of keys with
// the real value last but the closing alpha keys, and every amount, level
// and level label reads without fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <exception>
#include <string>
#include <vector>

#include "foundation/record_members.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "tndpokerlib/table/formats/jackpot_sng_prize.h"
#include "tndpokerlib/table/formats/tridora_extra_feature_lottery.h"
#include "tndpokerlib/table/formats/tridora_lottery.h"
#include "tndpokerlib/table/tournament/jp_pko_values.h"
#include "tndpokerlib/table/tournament/mtt_jp_pko_elimination_animation_scene.h"
#include "tndpokerlib/table/tournament/mtt_jp_pko_elimination_scenario.h"
#include "tndpokerlib/table/tournament/poker_table_jp_pko_player_bounty_info_popup.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"
#include "tndpokerlib/table/variants/lumora20_cash_game_table_lib_base.h"
#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

namespace {

using tndpokerlib::CCashGameTableLibBase;
using tndpokerlib::CLumora20CashGameTableLibBase;
using tndpokerlib::CTridoraExtraFeatureLottery;
using tndpokerlib::CTridoraLottery;

bool ParseRecord(const std::string& text, CTndVariant& record) {
  try {
    tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
    parser.ParseVariant(record);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void ReadCashPayload(const CTndVariant& payload) {
  int32_t queued = -7;
  int32_t missing = -7;
  if (CCashGameTableLibBase::ReadQueueCounts(payload, queued, missing) && (missing < 0 || missing > 3)) std::abort();
  CTndVariant* code = nullptr;
  const TTndString<char> errorCode =
      payload.GetType() == CTndVariant::TYPE_MAP && payload.TryGet("errorcode", &code) && code != nullptr
          ? code->ToString()
          : TTndString<char>("CODE");
  if (!errorCode.empty() && CCashGameTableLibBase::JoinErrorText(payload, errorCode).empty()) std::abort();
  CTndVariant* specific = nullptr;
  if (payload.GetType() == CTndVariant::TYPE_MAP && payload.TryGet("specific", &specific) && specific != nullptr) {
    (void)CCashGameTableLibBase::ReadOpenTicketId(*specific);
  }
  (void)CCashGameTableLibBase::ReadOpenTicketId(payload);
}

int64_t Number(const CTndVariant& record, const char* key) {
  CTndVariant* value = nullptr;
  return record.GetType() == CTndVariant::TYPE_MAP && record.TryGet(key, &value) && value != nullptr ? value->ToInt64()
                                                                                                     : 0;
}

// Whether some entry of the stakes data names the felt.
bool NamesFelt(const CTndVariant& themes, int32_t felt) {
  for (const auto& [key, entry] : themes.GetMap()) {
    CTndVariant* id = nullptr;
    if (entry && entry->TryGet("backgroundId", &id) && id != nullptr && id->ToInt64() == felt) return true;
  }
  return false;
}

void ReadFastCashPayload(const CTndVariant& payload) {
  constexpr int32_t kCurrent = -12345;
  CTndVariant* themes = nullptr;
  if (payload.GetType() == CTndVariant::TYPE_MAP && payload.TryGet("stakesThemedData", &themes) && themes != nullptr) {
    const int32_t felt =
        CLumora20CashGameTableLibBase::ChooseThemedBackground(*themes, Number(payload, "minbuyin"), kCurrent);
    if (felt != kCurrent && (themes->GetType() != CTndVariant::TYPE_MAP || !NamesFelt(*themes, felt))) std::abort();
  }
  CTndVariant* configured = nullptr;
  const bool hasConfigured =
      payload.GetType() == CTndVariant::TYPE_MAP && payload.TryGet("configured", &configured) && configured != nullptr;
  CLumora20CashGameTableLibBase::SBigPotState bigPot;
  bigPot.threshold =
      CLumora20CashGameTableLibBase::ChooseBigPotThreshold(hasConfigured ? configured : nullptr, payload, 0);
  bigPot.street = static_cast<int32_t>(Number(payload, "street"));
  bigPot.bigBlind = Number(payload, "bigblind");
  bigPot.totalPot = Number(payload, "pot");
  (void)CLumora20CashGameTableLibBase::ShouldStartBigPot(bigPot);
  CTndVariant* seatConfig = nullptr;
  if (payload.GetType() == CTndVariant::TYPE_MAP && payload.TryGet("playerSeatConfig", &seatConfig) &&
      seatConfig != nullptr) {
    const CTndVariant* positions =
        CLumora20CashGameTableLibBase::ChooseSeatPositions(*seatConfig, static_cast<int32_t>(Number(payload, "seats")));
    if (positions != nullptr && (positions->GetType() != CTndVariant::TYPE_VECTOR || positions->Count() == 0)) {
      std::abort();
    }
  }
}

const CTndVariant* ModeList(const CTndVariant& details) {
  CTndVariant* modes = nullptr;
  return details.GetType() == CTndVariant::TYPE_MAP && details.TryGet("modeList", &modes) ? modes : nullptr;
}

void ReadLotteryDetails(const CTndVariant& details) {
  const CTndVariant* modes = ModeList(details);
  std::vector<int32_t> order;
  if (CTridoraLottery::ReadEliminationOrder(details, order)) {
    if (modes == nullptr || order.size() < 2 || order.size() != modes->Count()) std::abort();
    std::vector<bool> seen(order.size(), false);
    for (const int32_t index : order) {
      if (index < 0 || static_cast<size_t>(index) >= order.size() || seen[static_cast<size_t>(index)]) std::abort();
      seen[static_cast<size_t>(index)] = true;
    }
  }
  int64_t value = 0;
  if (CTridoraExtraFeatureLottery::ReadDrawnPrize(details, order, value)) {
    if (modes == nullptr || order.empty() || order.size() != modes->Count()) std::abort();
    for (const int32_t index : order) {
      if (index < -1 || index >= static_cast<int64_t>(order.size())) std::abort();
    }
    if (order.back() < 0) std::abort();
  }
  if (modes == nullptr || modes->GetType() != CTndVariant::TYPE_VECTOR) return;
  for (const TndVariantPtr& mode : modes->GetVector()) {
    tndpokerlib::SJackpotSngPrize prize;
    (void)tndpokerlib::TndParseJackpotSngPrizes(mode.get(), prize);
  }
}

// The jackpot table's reading of the same details, with the record's
// "theme" as the theme's jackpot data and its "buyIn": the background is
// 9000 or read, the record holds its four prize keys, and every place's
// prize is one of the entries' non-negative prizes.
void ReadTableLotteryDetails(const CTndVariant& details) {
  CTndVariant* theme = nullptr;
  if (details.GetType() == CTndVariant::TYPE_MAP) details.TryGet("theme", &theme);
  const tndpokerlib::CTridoraTableLibBase::SLotteryReading reading =
      tndpokerlib::CTridoraTableLibBase::ReadLotteryDetails(details, theme, Number(details, "buyIn"));
  // Details that are no record give an empty reading.
  if (details.GetType() != CTndVariant::TYPE_MAP) {
    if (reading.tableData.Count() != 0 || reading.prizeEntries != nullptr) std::abort();
    return;
  }
  for (const char* key : {"prizePoolValue", "prizetype", "mainprizeCount"}) {
    if (!reading.tableData.HasKey(key)) std::abort();
  }
  if (reading.backgroundId != 9000 && !details.HasKey("background")) std::abort();
  if (reading.prizeEntries == nullptr) return;
  std::vector<int64_t> places;
  for (const TndVariantPtr& entry : reading.prizeEntries->GetVector()) {
    if (!entry) continue;
    const size_t before = places.size();
    tndpokerlib::CTridoraTableLibBase::AddPrizeRangeTo(*entry, places);
    for (size_t i = before; i < places.size(); ++i) {
      if (places[i] < 0 || places[i] != places[before]) std::abort();
    }
    if (places.size() - before > 10000) std::abort();
  }
}

void ReadJackpotPayload(const CTndVariant& payload) {
  ReadLotteryDetails(payload);
  ReadTableLotteryDetails(payload);
  CTndVariant* details = nullptr;
  if (payload.GetType() == CTndVariant::TYPE_MAP && payload.TryGet("lotteryDetails", &details) && details != nullptr) {
    ReadLotteryDetails(*details);
    ReadTableLotteryDetails(*details);
  }
}

void ReadJackpotQueueNotice(const CTndVariant& payload) {
  int32_t sngId = 0;
  int32_t awaited = -1;
  if (tndpokerlib::CTridoraTableLibBase::ReadAwaitedPlayers(payload, sngId, awaited) && awaited < 0) std::abort();
}

using tndpokerlib::CMttJpPkoEliminationAnimationScene;
using tndpokerlib::TndJpPkoReadInt64;
using TndRecord::MemberPointer;

void ReadEliminationKeys(const CTndVariant& record, const CTndVariant* durations) {
  CMttJpPkoEliminationAnimationScene::SWinAmountPlan plan;
  if (const CTndVariant* draws = MemberPointer(record, "draw"); draws && draws->GetType() == CTndVariant::TYPE_VECTOR) {
    for (const TndVariantPtr& draw : draws->GetVector()) plan.draws.push_back(TndJpPkoReadInt64(draw.get()));
  }
  plan.frameDurations = {100.0f, 200.0f};
  if (durations != nullptr && durations->GetType() == CTndVariant::TYPE_VECTOR && durations->Count() > 0) {
    plan.frameDurations.clear();
    for (const TndVariantPtr& duration : durations->GetVector()) {
      plan.frameDurations.push_back(duration ? duration->ToFloat() : 0.0f);
    }
  }
  plan.value = TndJpPkoReadInt64(MemberPointer(record, "value"));
  std::mt19937 random(7);
  const CTndVariant keys = CMttJpPkoEliminationAnimationScene::BuildWinAmountKeys(
      plan, random, [](int64_t amount) { return TTndString<char>::Format("%lld", static_cast<long long>(amount)); });
  if (keys.Count() > CMttJpPkoEliminationAnimationScene::kMaxGeneratedKeys || keys.Count() < 4) std::abort();
  const CTndVariant& settled = *keys.GetVector()[keys.Count() - 2];
  CTndVariant* text = nullptr;
  if (!settled.TryGet("text", &text) ||
      text->ToString() != TTndString<char>::Format("%lld", static_cast<long long>(plan.value))) {
    std::abort();
  }
}

void ReadBountyRecord(const CTndVariant& record) {
  for (const char* key : {"level", "min", "avg", "max"}) (void)TndJpPkoReadInt64(MemberPointer(record, key));
  tndpokerlib::CTndPokerTableJpPkoPlayerBountyInfoPopup popup(nullptr);
  for (const TTndString<char>& id :
       popup.LevelLabelIds(tndpokerlib::TndJpPkoReadInt32(MemberPointer(record, "level")), "en")) {
    if (id.empty()) std::abort();
  }
}

void ReadKnockoutPayload(const CTndVariant& payload) {
  if (const CTndVariant* eliminations = MemberPointer(payload, "eliminations")) {
    tndpokerlib::CMttJpPkoEliminationScenario scenario(nullptr);
    (void)scenario.Start(*eliminations);
    (void)scenario.Start(*eliminations);
    if (scenario.GetQueuedCount() > tndpokerlib::CMttJpPkoEliminationScenario::kMaxQueued) std::abort();
    if (eliminations->GetType() == CTndVariant::TYPE_VECTOR) {
      for (const TndVariantPtr& record : eliminations->GetVector()) {
        if (!record) continue;
        scenario.CollectWinners(*record);
        ReadEliminationKeys(*record, MemberPointer(payload, "frameDurations"));
      }
    }
  }
  for (const char* key : {"mpko", "bountyData"}) {
    const CTndVariant* records = MemberPointer(payload, key);
    if (records == nullptr) continue;
    if (records->GetType() != CTndVariant::TYPE_VECTOR) {
      ReadBountyRecord(*records);
      continue;
    }
    for (const TndVariantPtr& record : records->GetVector()) {
      if (record) ReadBountyRecord(*record);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CTndVariant record;
  if (!ParseRecord(std::string(reinterpret_cast<const char*>(data), size), record)) return 0;
  ReadCashPayload(record);
  ReadFastCashPayload(record);
  ReadJackpotPayload(record);
  ReadJackpotQueueNotice(record);
  ReadKnockoutPayload(record);
  CTndVariant* payload = nullptr;
  if (record.GetType() == CTndVariant::TYPE_MAP && record.TryGet("payLoad", &payload) && payload != nullptr) {
    ReadCashPayload(*payload);
    ReadFastCashPayload(*payload);
    ReadJackpotPayload(*payload);
    ReadJackpotQueueNotice(*payload);
    ReadKnockoutPayload(*payload);
  }
  return 0;
}
