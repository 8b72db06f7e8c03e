// A "bingopromo" message as JSON text, applied by the real bingo table (its
// tiers, boards, collected masks, patterns and prizes) and then, as an
// update and as a history reply, through the real bingo provider of the
// promotions hub to the lobby's bingo page made from the asset set's records
// on a stage without a window: the page is shown and refreshed, every
// pattern of every tier hovered and left, every tier's games button pressed
// (the jackpot, cash-game, lumora and tournament routes) and the stage laid
// out, the past boards' rows with it. No crash, leak or undefined behaviour,
// whatever the tiers hold.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/headless_lobby_pages.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/folders.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/poker_db_bingo_promo_table.h"
#include "tndpokerlib/data/poker_db_cash_games_table.h"
#include "tndpokerlib/lobby/lobby_control_types.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/details/register_promotion_detail_pages.h"
#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/promotions_helper_service.h"
#include "tndpokerlib/promotions/views/bingo_promo_view_page.h"

namespace {

using namespace tndpokerlib;

constexpr uint32_t kLeftButtonUp = 514;
constexpr uint32_t kMouseEntered = 2304;
constexpr uint32_t kMouseLeave = 675;

// From a string, whose terminating zero the parser reads when the text is empty.
CTndVariant Parse(const std::string& text) {
  CTndVariant value;
  try {
    tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
    parser.ParseVariant(value);
  } catch (...) {
    value.Clear();
  }
  return value;
}

// Keeps the tables' change messages for the hub, as the window would hand them on.
class CKeepingPoster : public ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t id, const CTndVariant&) override { return posted.push_back(id), true; }
  bool PostToMainWindow(uint32_t id, const CTndVariant&) override { return posted.push_back(id), true; }
  std::vector<uint32_t> posted;
};

// The session, the bingo table and the cash games the games button looks up.
class CFuzzStore : public ITndPokerAppDB {
 public:
  explicit CFuzzStore(ITndNetMessagePoster* poster) : bingo(this, poster), cashGames(poster) {
    bingo.SetChangeMessageId(VRM_TNDPOKERLIB_DB_BINGO_PROMO_UPDATED);
    bingo.SetSecondChangeMessageId(VRM_TNDPOKERLIB_DB_BINGO_PROMO_BOARD_UPDATED);
    cashGames.ApplyCashGames(Parse(std::string(R"({"cashgames": [
        [21, "Table 21", "trad", "holdem", "NL", 1, 2, 40, 1000, 2, "x", 4],
        [22, "Table 22", "lumora", "holdem", "NL", 1, 2, 40, 1000, 2, "x", 4]]})")));
  }
  bool QueryTable(const char* guid, void** out) override {
    if (std::strcmp(guid, kPokerTokenDataTableGuid) == 0) {
      *out = static_cast<ITndPokerTokenData*>(&session);
      return true;
    }
    if (std::strcmp(guid, kBingoPromoTableGuid) == 0) {
      *out = static_cast<ITndPokerBingoPromoTable*>(&bingo);
      return true;
    }
    if (std::strcmp(guid, kCashGamesTableGuid) == 0) {
      *out = static_cast<ITndPokerDBCashGamesTable*>(&cashGames);
      return true;
    }
    return false;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return {}; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 0; }

  CTndPokerTokenData session;
  CTndPokerDBBingoPromoTable bingo;
  CTndPokerDBCashGamesTable cashGames;
};

using SScene = headless::SLobbyPagesScene;

SScene& Scene() {
  static SScene* scene = [] {
    auto* made = new SScene();
    if (!made->Load()) std::abort();
    return made;
  }();
  return *scene;
}

void Deliver(CKeepingPoster& poster, CPromotionsHelperService& hub) {
  const std::vector<uint32_t> posted = std::move(poster.posted);
  poster.posted.clear();
  for (const uint32_t id : posted) hub.OnMessage(nullptr, id, CTndVariant());
}

// Every pattern of every tier hovered and left, then every games button pressed.
void PlayWithTiers(CBingoPromoViewPage& page) {
  CBingoPromoViewPage::SParts* parts = page.GetParts();
  if (parts == nullptr) return;
  const CTndVariant none{};
  for (size_t view = 0; view < parts->tiers.size(); ++view) {
    for (const CBingoPromoViewPage::SPattern& pattern : parts->tiers[view].patterns) {
      page.OnMessage(pattern.object, kMouseEntered, none);
      page.OnMessage(pattern.object, kMouseLeave, none);
    }
    page.UpdateTierCards(static_cast<int32_t>(view), 31);
    page.UpdateTierCards(static_cast<int32_t>(view), -1);
    page.OnMessage(parts->tiers[view].showGames, kLeftButtonUp, none);
  }
  page.OnMessage(parts->historyButton, kLeftButtonUp, none);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SScene& scene = Scene();
  const CTndVariant message = Parse(std::string(reinterpret_cast<const char*>(data), size));
  CKeepingPoster poster;
  CFuzzStore store(&poster);
  std::unique_ptr<CPromotionsHelperService> hub;
  STndClientServicesContext context;
  context.store = [&store] { return static_cast<ITndPokerAppDB*>(&store); };
  context.poster = &poster;
  context.serverTimeSeconds = [] { return int64_t{1790000000}; };
  context.findService = [&hub](const char* guid) -> ITndPokerLibService* {
    return std::strcmp(guid, kPromotionsHelperServiceGuid) == 0 ? hub.get() : nullptr;
  };
  hub = std::make_unique<CPromotionsHelperService>(context);
  if (!hub->Init(Parse(std::string(R"({"promotionsService": {"promotionProviders": [{"id": "bingopromo",
      "icon": "b", "statusMessages": [108740],
      "customDefData": {"pageConfigurationDefId": "bingoPromoViewConfiguration"}}]}})"))) ||
      !hub->Start())
    __builtin_trap();
  // The promotion runs from 1970 to 2100, so that the input's own times do not end it.
  store.bingo.ApplyServerMessage(Parse(std::string(R"({"startingTime": 1, "endingTime": 4102444800})")), "bingopromo");
  store.bingo.ApplyServerMessage(message, "bingopromo");
  Deliver(poster, *hub);
  void* found = nullptr;
  if (!hub->QueryItemInterface(kBingoItemInterfaceId, false, &found)) __builtin_trap();
  auto* item = static_cast<IBingoPromotionProviderItem*>(found);
  {
    CBingoPromoViewPage page(&store, nullptr, nullptr);
    page.SelectItem(item);
    if (page.Create(item, scene.parent, &scene.definitions)) {
      page.Show(true);
      scene.stage->UpdateLayout();
      PlayWithTiers(page);
      // The same record as a later update and as the past boards.
      store.bingo.ApplyServerMessage(message, "bingopromo");
      store.bingo.ApplyServerMessage(message, "getbingopromohistory");
      Deliver(poster, *hub);
      {
        const CTndStageLock lock(scene.stage.get());
        page.OnMessage(nullptr, VRM_TNDPOKERLIB_DB_BINGO_PROMO_UPDATED, CTndVariant());
        page.OnMessage(nullptr, VRM_TNDPOKERLIB_DB_BINGO_PROMO_BOARD_UPDATED, CTndVariant());
      }
      scene.stage->UpdateLayout();
      PlayWithTiers(page);
      page.Show(false);
    }
    scene.parent->RemoveChildren(0, -1);
  }
  hub->Shutdown();
  return 0;
}
