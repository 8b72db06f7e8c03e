#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libvint/core/event_dispatcher.h"
#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/promotions/promotions_helper_service.h"
#include "tndpokerlib/services/client_services_context.h"
#include "tndpokerlib/services/deeplink_service.h"

namespace tndpokerlib::testing {

// A hub over a real session, eligibility and configuration table, a real
// HTTP pool and deep-link service, the juggler and server clock the test
// drives, and senders that record the commands. `MakeHub` builds a hub
// (or a subclass) with this context; the hub is found by its GUID, as in
// the container, before and during its Init.
class CPromotionsHubHarness {
 public:
  CPromotionsHubHarness() : config(&store, data.Context()) {
    store.tables[kAppConfigTableGuid] = static_cast<ITndCommonDBAppConfigTable*>(&config);
    pool.Init(CTndVariant());
    deeplinks = std::make_unique<CTndDeeplinkService>(Context());
  }
  ~CPromotionsHubHarness() {
    if (hub) hub->Shutdown();
    deeplinks->Shutdown();
    pool.Shutdown();
  }

  STndClientServicesContext Context() {
    STndClientServicesContext context;
    context.store = [this] { return static_cast<ITndPokerAppDB*>(&store); };
    context.poster = &data.poster;
    context.serverMessages = [this] { return &registry; };
    context.juggler = [this]() -> libvint::IJuggler* { return &data.juggler; };
    context.serverTimeSeconds = [this] { return now.load(); };
    context.mainWindow = mainWindow;
    context.engineEvents = [this]() -> libvint::IEventDispatcher* { return &engineEvents; };
    context.findService = [this](const char* guid) -> ITndPokerLibService* {
      const std::string name = guid;
      if (name == kPromotionsHelperServiceGuid) return hub.get();
      if (name == kHttpListenerPoolServiceGuid) return &pool;
      if (name == kTndDeeplinkServiceGuid && withDeeplinks) return deeplinks.get();
      return findOther ? findOther(guid) : nullptr;
    };
    context.sendGetOptIns = [this] { return Record("getoptins"); };
    context.sendSelectOptIn = [this](const TTndString<char>& category, bool choice) {
      return Record(std::string("selectoptin ") + category.c_str() + (choice ? " true" : " false"));
    };
    context.sendGetDeeplink = [this](const TTndString<char>& view) {
      return Record(std::string("getdeeplink ") + view.c_str());
    };
    context.sendGetBingoPromoHistory = [this] { return Record("getbingopromohistory"); };
    context.sendVerifyTokenStatus = [this](const TTndString<char>& gameId, const TTndString<char>& instance,
                                           uint32_t sngId, uint64_t tournamentId) {
      return sendSucceeds.load() && Record(std::string("verifytokenstatus ") + gameId.c_str() + " " + instance.c_str() +
                                           " " + std::to_string(sngId) + " " + std::to_string(tournamentId));
    };
    context.sendGetCampaigns = [this](const TTndString<char>& gameId) {
      return sendSucceeds.load() && Record(std::string("getcampaigns ") + gameId.c_str());
    };
    context.sendGetLeg = [this](const TTndString<char>& gameId, const TTndString<char>& campaignId, int32_t leg) {
      return sendSucceeds.load() &&
             Record(std::string("getLeg ") + gameId.c_str() + " " + campaignId.c_str() + " " + std::to_string(leg));
    };
    context.sendSetLeg = [this](const TTndString<char>& gameId, const TTndString<char>& campaignId, int32_t leg,
                                const CTndVariant& predictions) {
      CTndVariant wrapped(TndVariantMap{});
      wrapped.SetKey("predictions", predictions);
      return sendSucceeds.load() && Record(std::string("setLeg ") + gameId.c_str() + " " + campaignId.c_str() + " " +
                                           std::to_string(leg) + " " + ToJson(wrapped));
    };
    if (adjustContext) adjustContext(context);
    return context;
  }

  template <class THub = CPromotionsHelperService>
  THub* MakeHub() {
    auto made = std::make_shared<THub>(Context());
    THub* raw = made.get();
    hub = made;
    return raw;
  }

  // The configuration's "promotionsService" around `providers` (a JSON list).
  static CTndVariant Configuration(const std::string& providers, const std::string& extra = "") {
    return ParseJson(R"({"promotionsService": {"promotionProviders": )" + providers + extra + "}}");
  }

  // Starts the deep-link service the intervention goes through.
  void StartDeeplinks() {
    deeplinks->Init(ParseJson(R"({"deeplinkService": {}})"));
    deeplinks->Start();
  }

  // A server message through the registry, as the container hands it on.
  void Push(const std::string& body) { registry.Dispatch(ServerMessage(body)); }

  // Advances the server clock and the juggler by whole seconds, one at a time.
  void Pass(int64_t seconds) {
    for (int64_t i = 0; i < seconds; ++i) {
      ++now;
      data.juggler.AdvanceTime(1000);
    }
  }

  std::vector<std::string> TakeSent() {
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> sent;
    sent.swap(m_sent);
    return sent;
  }
  // Waits, without sleeping, until `count` commands were recorded since the last TakeSent.
  bool WaitForSent(size_t count) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_sent.size() >= count; });
  }

  // The payloads posted with `id` since the last Mark, as JSON texts.
  std::vector<std::string> Posts(uint32_t id) {
    std::vector<std::string> texts;
    const std::vector<SPosted> posted = data.poster.Posted();
    for (size_t i = m_seenPosts; i < posted.size(); ++i)
      if (posted[i].id == id) texts.push_back(ToJson(posted[i].data));
    return texts;
  }
  void Mark() { m_seenPosts = data.poster.Posted().size(); }

  CDataStoreHarness data;
  CPromotionStore store;
  CTndCommonDBAppConfigTable config;
  CTndServerMessageRegistry registry;
  CHttpListenerPoolService pool;
  std::unique_ptr<CTndDeeplinkService> deeplinks;
  std::atomic<bool> withDeeplinks{true};
  // False: "verifytokenstatus" and the sports predictor's commands are not sent (no connection).
  std::atomic<bool> sendSucceeds{true};
  // Where "app_resume" is raised.
  libvint::CEventDispatcher engineEvents;
  std::atomic<int64_t> now{1000};
  std::function<ITndPokerLibService*(const char*)> findOther;
  // Changes the context the hub gets (senders that go to a real server).
  std::function<void(STndClientServicesContext&)> adjustContext;
  std::shared_ptr<CPromotionsHelperService> hub;
  // The window whose stage the services' loaders report through; none by default.
  std::function<libvint::IWindow*()> mainWindow;

 private:
  bool Record(const std::string& line) {
    {
      const std::lock_guard lock(m_mutex);
      m_sent.push_back(line);
    }
    m_changed.notify_all();
    return true;
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::string> m_sent;
  size_t m_seenPosts = 0;
};

}  // namespace tndpokerlib::testing
