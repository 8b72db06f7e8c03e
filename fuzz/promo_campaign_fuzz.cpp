// Two server messages as one JSON record, {"getmissions": payload,
// "campaignUpdate": payload}: the missions go to the real missions table and
// the campaigns to the real campaigns table, whose change reaches the
// promotions hub's days-of and Christmas calendar providers; then the lobby's
// days-of page and Christmas calendar page, made from the asset set's records
// on a stage without a window, are shown and refreshed, laid out, refreshed
// again after a second update of the same campaigns and hidden. No crash,
// leak or undefined behaviour, whatever the campaigns hold (missions out of
// order, days outside the calendar, ids past 32 bits, goals of any shape).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/headless_lobby_pages.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/poker_db_missions_campaigns_table.h"
#include "tndpokerlib/data/poker_db_missions_table.h"
#include "tndpokerlib/lobby/lobby_control_types.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/poker_service_container.h"
#include "tndpokerlib/promotions/details/days_of_promo_view_page.h"
#include "tndpokerlib/promotions/details/register_promotion_detail_pages.h"
#include "tndpokerlib/promotions/promotions_helper_service.h"
#include "tndpokerlib/promotions/views/days_of_christmas_promo_view_page.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

using namespace tndpokerlib;

// 2026-09-21 14:13 UTC, the seeds' today.
constexpr int64_t kNow = 1790000000;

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
  bool PostToAllWindows(uint32_t id, const CTndVariant& data) override {
    posted.push_back({id, data});
    return true;
  }
  bool PostToMainWindow(uint32_t id, const CTndVariant& data) override { return PostToAllWindows(id, data); }
  std::vector<std::pair<uint32_t, CTndVariant>> posted;
};

// The session and the two missions tables.
class CFuzzStore : public ITndPokerAppDB {
 public:
  explicit CFuzzStore(ITndNetMessagePoster* poster) : missions(this, poster), campaigns(this, poster) {}
  bool QueryTable(const char* guid, void** out) override {
    if (std::strcmp(guid, kPokerTokenDataTableGuid) == 0) {
      *out = static_cast<ITndPokerTokenData*>(&session);
      return true;
    }
    if (std::strcmp(guid, kMissionsTableGuid) == 0) {
      *out = static_cast<ITndPokerDBMissionsTable*>(&missions);
      return true;
    }
    if (std::strcmp(guid, kMissionsCampaignsTableGuid) == 0) {
      *out = static_cast<ITndPokerDBMissionsCampaignsTable*>(&campaigns);
      return true;
    }
    return false;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return {}; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 0; }

  CTndPokerTokenData session;
  CTndPokerDBMissionsTable missions;
  CTndPokerDBMissionsCampaignsTable campaigns;
};

using SScene = headless::SLobbyPagesScene;

SScene& Scene() {
  static SScene* scene = [] {
    auto* made = new SScene();
    if (!made->Load()) std::abort();
    platform::clock::UseWallSourceForTests([] { return kNow; });
    return made;
  }();
  return *scene;
}

void Deliver(CKeepingPoster& poster, CPromotionsHelperService& hub) {
  const std::vector<std::pair<uint32_t, CTndVariant>> posted = std::move(poster.posted);
  poster.posted.clear();
  for (const auto& [id, data] : posted) hub.OnMessage(nullptr, id, data);
}

// Shown, refreshed and laid out; refreshed again after `update`; hidden.
template <class TPage>
void Play(TPage& page, IPromotionProviderItem* item, const std::function<void()>& update) {
  SScene& scene = Scene();
  page.SelectItem(item);
  if (!page.Create(item, scene.parent, &scene.definitions)) return;
  page.Show(true);
  scene.stage->UpdateLayout();
  update();
  {
    const CTndStageLock lock(scene.stage.get());
    page.OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED, CTndVariant());
    page.Refresh();
  }
  scene.stage->UpdateLayout();
  page.Show(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SScene& scene = Scene();
  const CTndVariant messages = Parse(std::string(reinterpret_cast<const char*>(data), size));
  const CTndVariant& missions = TndRecord::Member(messages, "getmissions");
  const CTndVariant& campaigns = TndRecord::Member(messages, "campaignUpdate");
  CKeepingPoster poster;
  CFuzzStore store(&poster);
  std::shared_ptr<CPromotionsHelperService> hub;
  STndClientServicesContext context;
  context.store = [&store] { return static_cast<ITndPokerAppDB*>(&store); };
  context.poster = &poster;
  context.serverTimeSeconds = [] { return kNow; };
  context.findService = [&hub](const char* guid) -> ITndPokerLibService* {
    return std::strcmp(guid, kPromotionsHelperServiceGuid) == 0 ? hub.get() : nullptr;
  };
  hub = std::make_shared<CPromotionsHelperService>(context);
  if (!hub->Init(Parse(std::string(R"({"promotionsService": {"promotionProviders": [
      {"id": "daysOfChristmas", "icon": "c", "customDefData": {"containerDefPrefix": "defDaysOfChristmasPromoView"}},
      {"id": "daysofpromo", "icon": "d", "customDefData": {"containerDefPrefix": "defDaysOfPromoView"}}]}})"))) ||
      !hub->Start() || !TndGetPokerServiceContainer()->RegisterService(kPromotionsHelperServiceGuid, hub))
    __builtin_trap();
  store.missions.ApplyMissions(missions);
  store.campaigns.ApplyCampaignUpdate(campaigns);
  store.campaigns.OnMissionsUpdated();
  Deliver(poster, *hub);
  const auto update = [&] {
    store.campaigns.ApplyCampaignUpdate(campaigns);
    Deliver(poster, *hub);
  };
  if (IPromotionProviderItem* item = hub->FindItem("daysofpromo", false)) {
    CDaysOfPromoViewPage page;
    Play(page, item, update);
    scene.parent->RemoveChildren(0, -1);
  }
  if (IPromotionProviderItem* item = hub->FindItem("daysOfChristmas", false)) {
    CDaysOfChristmasPromoViewPage page(&store);
    Play(page, item, update);
    scene.parent->RemoveChildren(0, -1);
  }
  TndReleasePokerServiceContainer();
  hub->Shutdown();
  return 0;
}
