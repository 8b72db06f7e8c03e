#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/client_log.h"
#include "foundation/path_resolver.h"
#include "foundation/record_members.h"
#include "libvint/core/libvint_logger.h"
#include "tests/support/null_promotions_hub.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/banners/ipoker_promo_banners_service.h"
#include "tndpokerlib/promotions/banners/poker_promo_banners_provider_poker_bo_defined_banners.h"
#include "tndpokerlib/promotions/banners/poker_promo_banners_service.h"
#include "tndpokerlib/shell/poker_lib_app.h"

namespace tndpokerlib {
namespace {

using testing::HttpCall;
using testing::ParseJson;
using testing::SPosted;

// 2024-05-31, a Friday, 11:30:00 UTC.
constexpr int64_t kFriday1130 = 1717155000;

std::string ReplyFile(const std::string& name) {
  std::ifstream file(std::string(TND_TEST_DATA_DIR) + "/promotions/banners/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The hub as far as the banners ask it: the player's global bonus state.
class CBonusStateHub : public tndtest::CNullPromotionsHub {
 public:
  int32_t GetOptInState(const TTndString<char>& category) override { return category.empty() ? state.load() : 0; }
  std::atomic<int32_t> state{0};
};

// The jackpot banner provider, active or not.
class CJackpotBanner : public ITndPokerPromoBannersProvider {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool IsActive() override { return active.load(); }
  const TTndString<char>& GetId() override { return m_id; }
  int32_t GetType() override { return kPromoBannerTypeTridoraPromo; }
  bool CollectBanners(const TTndString<char>&, bool, std::vector<SPromoBannerEntry>& out) override {
    return !out.empty();
  }
  std::atomic<bool> active{false};

 private:
  TTndString<char> m_id = "tridoraPromo";
};

// The banner service as the provider looks its jackpot neighbour up.
class CNeighbourService : public ITndPokerPromoBannersService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  ITndPokerPromoBannersProvider* GetProvider(const TTndString<char>& id) override {
    return id == jackpot.GetId() ? &jackpot : nullptr;
  }
  bool GetBanners(const TTndString<char>&, bool, std::vector<SPromoBannerEntry>&) override { return false; }
  ITndPokerPromoBannersProvider* CreateProvider(const TTndString<char>&, const CTndVariant&) override {
    return nullptr;
  }
  CJackpotBanner jackpot;
};

class CBrandedApp : public CTndPokerLibApp {
 public:
  bool Initialize() override { return true; }
  void GetVersion(TTndString<char>& out) override { out = "3.59.2"; }
};

class CReplyFedProvider : public CTndPokerPromoBannersProviderPokerBODefinedBanners {
 public:
  using CTndPokerPromoBannersProviderPokerBODefinedBanners::CTndPokerPromoBannersProviderPokerBODefinedBanners;
  using CTndPokerPromoBannersProviderPokerBODefinedBanners::SetResponseBody;
};

// The provider over a real session, configuration table, HTTP pool and the
// loopback server, the server clock and juggler the test drives, and the
// posts recorded with counts that can be waited for.
class BOBannersProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.IsRunning());
    m_store.tables[kAppConfigTableGuid] = static_cast<ITndCommonDBAppConfigTable*>(&m_config);
    m_pool.Init(CTndVariant());
    m_h.poster.onPost = [this](const SPosted& post) {
      const std::lock_guard lock(m_countMutex);
      ++m_counts[post.id];
      m_countChanged.notify_all();
    };
    m_app.SetBrandCode("morvikdk");
    Login(R"({"locale": "da_DK", "newplayer": true})");
  }
  void TearDown() override {
    if (m_provider) m_provider->Shutdown();
    m_pool.Shutdown();
  }

  void Login(const std::string& tokendata, const std::string& jurisdiction = "DK") {
    m_store.Login(R"({"jurisdiction": ")" + jurisdiction + R"(", "tokendata": )" + tokendata + "}");
  }

  STndClientServicesContext Context() {
    STndClientServicesContext context;
    context.store = [this] { return static_cast<ITndPokerAppDB*>(&m_store); };
    context.poster = &m_h.poster;
    context.juggler = [this]() -> libvint::IJuggler* { return &m_h.juggler; };
    context.serverTimeSeconds = [this] { return m_now.load(); };
    context.findService = [this](const char* guid) -> ITndPokerLibService* {
      const std::string name = guid;
      if (name == kHttpListenerPoolServiceGuid) return &m_pool;
      if (name == kPromotionsHelperServiceGuid) return &m_hub;
      if (name == kPokerPromoBannersServiceGuid) return &m_service;
      return nullptr;
    };
    return context;
  }

  // A provider of the entry, its banner server the canned path "bo".
  CReplyFedProvider* Make(const std::string& entry = R"({"id": "pokerBODefined"})", const std::string& url = "") {
    const std::string server = url.empty() ? m_server.Url("/canned/bo") : url;
    EXPECT_TRUE(m_config.Update(R"({"bannerserver": ")" + server + R"("})"));
    m_provider = std::make_unique<CReplyFedProvider>(Context());
    return m_provider->Init(ParseJson(entry)) ? m_provider.get() : nullptr;
  }

  void Reply(const std::string& body, int status = 200, const std::string& hold = "") {
    std::string url = m_server.Url("/canned-reply/bo?status=" + std::to_string(status));
    if (!hold.empty()) url += "&hold=" + hold;
    ASSERT_EQ("set\n", HttpCall(url, body, true));
  }

  // The queries the server received so far, once it has `count` of them.
  std::vector<std::string> Queries(size_t count) {
    const CTndVariant requests =
        ParseJson(HttpCall(m_server.Url("/canned-requests/bo?count=" + std::to_string(count))));
    std::vector<std::string> queries;
    for (const TndVariantPtr& request : TndRecord::Elements(requests))
      queries.push_back(TndRecord::TextMember(*request, "query").c_str());
    return queries;
  }

  size_t Count(uint32_t id) {
    const std::lock_guard lock(m_countMutex);
    return m_counts[id];
  }
  bool WaitCount(uint32_t id, size_t count) {
    std::unique_lock lock(m_countMutex);
    return m_countChanged.wait_for(lock, std::chrono::seconds(30), [&] { return m_counts[id] >= count; });
  }
  // Waits for the request's end and hands its message to the provider, as the main window does.
  uint32_t Deliver(size_t requestsEnded) {
    std::unique_lock lock(m_countMutex);
    const bool ended = m_countChanged.wait_for(lock, std::chrono::seconds(30), [&] {
      return m_counts[VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE] +
                 m_counts[VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_FAILED] >=
             requestsEnded;
    });
    if (!ended) return 0;
    const uint32_t id = m_counts[VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_FAILED] > m_failedSeen
                            ? VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_FAILED
                            : VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE;
    m_failedSeen = m_counts[VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_FAILED];
    lock.unlock();
    m_provider->OnMessage(nullptr, id, CTndVariant());
    return id;
  }

  // The names CollectBanners gives, in order.
  std::string Names(const char* category = "", bool includeNonCategorized = true) {
    std::vector<SPromoBannerEntry> out;
    m_provider->CollectBanners(category, includeNonCategorized, out);
    std::string names;
    for (const SPromoBannerEntry& banner : out) names += (names.empty() ? "" : " ") + std::string(banner.name.c_str());
    return names;
  }

  // Advances the server clock and the juggler together, one second at a time.
  void Pass(int64_t seconds) {
    for (int64_t i = 0; i < seconds; ++i) {
      ++m_now;
      m_h.juggler.AdvanceTime(1000);
    }
  }

  testing::CDataStoreHarness m_h;
  testing::CPromotionStore m_store;
  CTndCommonDBAppConfigTable m_config{&m_store, m_h.Context()};
  CHttpListenerPoolService m_pool;
  CBonusStateHub m_hub;
  CNeighbourService m_service;
  CBrandedApp m_app;
  CTestHttpServer m_server;
  std::atomic<int64_t> m_now{kFriday1130};
  std::unique_ptr<CReplyFedProvider> m_provider;

 private:
  std::mutex m_countMutex;
  std::condition_variable m_countChanged;
  std::map<uint32_t, size_t> m_counts;
  size_t m_failedSeen = 0;
};

TEST_F(BOBannersProviderTest, InitRefusesWhatCannotBeFetched) {
  struct SCase {
    const char* name;
    std::string entry;
    std::string url;
    bool initialised;
  };
  const SCase cases[] = {
      {"the default key", R"({"id": "pokerBODefined"})", m_server.Url("/canned/bo"), true},
      {"disabled", R"({"id": "pokerBODefined", "enabled": false})", m_server.Url("/canned/bo"), false},
      {"no id", R"({"enabled": true})", m_server.Url("/canned/bo"), false},
      {"an empty key", R"({"id": "pokerBODefined", "configKeyUrl": ""})", m_server.Url("/canned/bo"), false},
      {"a key the configuration lacks", R"({"id": "pokerBODefined", "configKeyUrl": "other"})",
       m_server.Url("/canned/bo"), false},
      {"shorter than 10 characters", R"({"id": "pokerBODefined"})", "http://a/", false},
      {"another scheme", R"({"id": "pokerBODefined"})", "file:///etc/passwd", false},
      {"plain http beyond this machine", R"({"id": "pokerBODefined"})", "http://banners.example.org/list", false},
      {"https anywhere", R"({"id": "pokerBODefined"})", "https://banners.example.org/list", true},
  };
  for (const SCase& c : cases) EXPECT_EQ(c.initialised, Make(c.entry, c.url) != nullptr) << c.name;
}

TEST_F(BOBannersProviderTest, TheQueryCarriesTheSessionPlatformBrandAndExtrasThatReplaceNothing) {
  struct SCase {
    const char* name;
    std::string tokendata;
    std::string query;
  };
  const SCase cases[] = {
      {"the session's locale, a new player", R"({"locale": "da_DK", "newplayer": true})",
       "brand=morvikdk&lane=7&locale=da_DK&newplayer=1&platform=windows&zone=north"},
      {"no locale falls back", R"({"newplayer": false})",
       "brand=morvikdk&lane=7&locale=en_US&newplayer=0&platform=windows&zone=north"},
      {"an empty locale falls back", R"({"locale": ""})",
       "brand=morvikdk&lane=7&locale=en_US&newplayer=0&platform=windows&zone=north"},
  };
  size_t sent = 0;
  for (const SCase& c : cases) {
    Login(c.tokendata);
    Reply(ReplyFile("empty.json"));
    auto* provider =
        Make(R"({"id": "pokerBODefined", "bannersHttpRequestExtraParams": {"locale": "xx_XX", "platform": "ios",
             "newplayer": 5, "brand": "other", "zone": "north", "lane": 7}})");
    ASSERT_NE(nullptr, provider) << c.name;
    ASSERT_TRUE(provider->Start()) << c.name;
    const std::vector<std::string> queries = Queries(++sent);
    ASSERT_EQ(sent, queries.size()) << c.name;
    EXPECT_EQ(c.query, queries.back()) << c.name;
    EXPECT_EQ(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, Deliver(sent)) << c.name;
    m_provider->Shutdown();
  }
}

TEST_F(BOBannersProviderTest, TheCommittedReplyIsScheduledByDateWeekdayHourAndJurisdiction) {
  Reply(ReplyFile("schedule.json"));
  auto* provider = Make();
  ASSERT_NE(nullptr, provider);
  ASSERT_TRUE(provider->Start());
  ASSERT_EQ(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, Deliver(1));
  EXPECT_EQ("may hours always both sng", Names());
  EXPECT_EQ(1u, Count(VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED));

  struct SCase {
    const char* when;
    int64_t now;
    const char* shown;
  };
  const SCase cases[] = {
      {"Friday 11:30, the end date's day", kFriday1130, "may hours always both sng"},
      {"Friday 12:59:59, the last hour is inclusive", 1717160399, "may hours always both sng"},
      {"Friday 13:00", 1717160400, "may always both sng"},
      {"Friday 23:59:59, a text end date ends the day; a null end hour is 23", 1717199999,
       "may always both sng endhournull"},
      {"Saturday 00:00, a number start date", 1717200000, "secs always both sng"},
      {"Sunday 10:00, weekday bit 6", 1717322400, "secs hours always monsun both sng"},
      {"Monday 22:00, weekday bit 0", 1717452000, "secs always monsun both sng endhournull"},
      {"the first second of the start date", 1714521600, "may always both sng"},
      {"the second before it", 1714521599, "always both sng endhournull"},
  };
  for (const SCase& c : cases) {
    m_now = c.now;
    provider->UpdateActiveBanners();
    EXPECT_EQ(c.shown, Names()) << c.when;
  }

  Login(R"({})", "SE");
  provider->Stop();
  ASSERT_TRUE(provider->Start());
  ASSERT_EQ(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, Deliver(2));
  m_now = kFriday1130;
  provider->UpdateActiveBanners();
  EXPECT_EQ("may hours always notdk onlyse sng", Names()) << "a player of another jurisdiction";
}

TEST_F(BOBannersProviderTest, CategoriesPickTheirBannersAndTheJackpotBannerKeepsItsOwn) {
  struct SCase {
    const char* name;
    std::string extra;
    bool jackpotActive;
    const char* category;
    bool includeNonCategorized;
    const char* shown;
  };
  const SCase cases[] = {
      {"all", "", false, "", true, "may hours always both sng"},
      {"all but an excluded game type; uncategorised stay", R"(, "excludeCategoriesFromAll": ["sngs", "cash"])", false,
       "", false, "hours always both"},
      {"a category with the uncategorised", "", false, "cash", true, "may always both"},
      {"a category alone", "", false, "cash", false, "may"},
      {"the jackpot category while its banner is off", "", false, "tridora", false, "hours"},
      {"the jackpot category while its banner shows", "", true, "tridora", true, ""},
      {"the same, allowed by the entry", R"(, "enableBannersInTridoraCategory": true)", true, "tridora", true,
       "hours always both"},
  };
  size_t requests = 0;
  for (const SCase& c : cases) {
    m_service.jackpot.active = c.jackpotActive;
    Reply(ReplyFile("schedule.json"));
    auto* provider = Make(R"({"id": "pokerBODefined", "tridoraPromoBannerProviderId": "tridoraPromo")" + c.extra + "}");
    ASSERT_NE(nullptr, provider) << c.name;
    ASSERT_TRUE(provider->Start()) << c.name;
    ASSERT_EQ(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, Deliver(++requests)) << c.name;
    EXPECT_EQ(c.shown, Names(c.category, c.includeNonCategorized)) << c.name;
    m_provider->Shutdown();
  }
}

TEST_F(BOBannersProviderTest, TheClientConfigurationDecidesTheJackpotCategoryBeforeTheEntry) {
  m_service.jackpot.active = true;
  Reply(ReplyFile("schedule.json"));
  ASSERT_TRUE(m_config.Update(R"({"bannerserver": ")" + m_server.Url("/canned/bo") +
                              R"(", "enableBOBannersInTridoraCategory": false})"));
  m_provider = std::make_unique<CReplyFedProvider>(Context());
  ASSERT_TRUE(m_provider->Init(ParseJson(
      R"({"id": "pokerBODefined", "tridoraPromoBannerProviderId": "tridoraPromo", "enableBannersInTridoraCategory": true})")));
  ASSERT_TRUE(m_provider->Start());
  ASSERT_EQ(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, Deliver(1));
  EXPECT_EQ("", Names("tridora"));
  EXPECT_EQ("may hours always both sng", Names());
}

TEST_F(BOBannersProviderTest, EntriesCarryTheBannerObjectPriorityAndPosition) {
  Reply(ReplyFile("schedule.json"));
  auto* provider = Make(R"({"id": "pokerBODefined", "priority": 40})");
  ASSERT_NE(nullptr, provider);
  ASSERT_TRUE(provider->Start());
  ASSERT_EQ(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, Deliver(1));
  std::vector<SPromoBannerEntry> out;
  ASSERT_TRUE(provider->CollectBanners("", true, out));
  ASSERT_EQ(5u, out.size());
  EXPECT_EQ("always", std::string(out[2].name.c_str()));
  EXPECT_EQ(kPromoBannerTypeBackOffice, out[2].type);
  EXPECT_EQ(40, out[2].priority);
  EXPECT_EQ(5, out[2].order);
  EXPECT_EQ("https://example.org/always", std::string(TndRecord::TextMember(out[2].data, "link").c_str()));
  EXPECT_EQ(12, out[4].order) << "a text position by its number";
}

TEST_F(BOBannersProviderTest, ABadReplyKeepsTheListAndAnEmptyOneClearsItOnce) {
  Reply(ReplyFile("schedule.json"));
  auto* provider = Make();
  ASSERT_TRUE(provider->Start());
  ASSERT_EQ(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, Deliver(1));
  ASSERT_EQ(1u, Count(VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED));
  for (const char* body : {R"({"banners": {"a": 1}})", R"({"banners": [)", "[1, 2]", R"({"other": []})", ""}) {
    provider->SetResponseBody(body);
    EXPECT_FALSE(provider->ParseReply()) << body;
    EXPECT_FALSE(provider->UpdateActiveBanners()) << body;
    EXPECT_EQ("may hours always both sng", Names()) << body;
  }
  provider->SetResponseBody(ReplyFile("empty.json"));
  provider->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, CTndVariant());
  EXPECT_EQ("", Names());
  EXPECT_FALSE(provider->IsActive());
  EXPECT_EQ(2u, Count(VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED));
  provider->SetResponseBody(ReplyFile("empty.json"));
  provider->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, CTndVariant());
  EXPECT_EQ(2u, Count(VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED)) << "nothing changed, nothing posted";
}

TEST_F(BOBannersProviderTest, AtMostFiveHundredBannersAreKept) {
  std::string body = R"({"banners": [)";
  for (int i = 0; i < 600; ++i)
    body += std::string(i ? "," : "") + R"({"banner_name": "b)" + std::to_string(i) + R"("})";
  body += "]}";
  auto* provider = Make();
  provider->SetResponseBody(body);
  ASSERT_TRUE(provider->ParseReply());
  ASSERT_TRUE(provider->UpdateActiveBanners());
  std::vector<SPromoBannerEntry> out;
  provider->CollectBanners("", true, out);
  ASSERT_EQ(CTndPokerPromoBannersProviderPokerBODefinedBanners::kMaxBanners, out.size());
  EXPECT_EQ("b499", std::string(out.back().name.c_str()));
}

TEST_F(BOBannersProviderTest, EveryFullHourTheScheduleIsEvaluatedAgain) {
  m_now = 1717149570;  // Friday 09:59:30
  Reply(ReplyFile("schedule.json"));
  auto* provider = Make();
  ASSERT_TRUE(provider->Start());
  ASSERT_EQ(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, Deliver(1));
  EXPECT_EQ("may always both sng", Names());
  const size_t changes = Count(VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED);
  // The call comes an hour after the start of the minute it was armed in, late by the seconds then passed.
  Pass(59);
  EXPECT_EQ(changes, Count(VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED));
  EXPECT_EQ("may always both sng", Names()) << "10:00:29, not evaluated yet";
  Pass(1);
  EXPECT_EQ("may hours always both sng", Names()) << "10:00:30";
  EXPECT_EQ(changes + 1, Count(VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED));
  Pass(3600);
  EXPECT_EQ(changes + 1, Count(VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED)) << "11:00, nothing changed";
  Pass(7200);
  EXPECT_EQ("may always both sng", Names()) << "13:00:30";
  EXPECT_EQ(changes + 2, Count(VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED));
  provider->Stop();
  Pass(3600);
  EXPECT_EQ(changes + 2, Count(VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED)) << "no hourly check after Stop";
}

TEST_F(BOBannersProviderTest, AFailedRequestIsRetriedAfterFiveMinutes) {
  struct SCase {
    const char* name;
    int status;
    std::string body;
    std::string url;
  };
  const SCase cases[] = {
      {"status 500", 500, R"({"banners": []})", ""},
      {"status 304", 304, "", ""},
      {"a 200 without a body", 200, "", ""},
      {"a reply over 1 MiB", 200, std::string(1024 * 1024 + 1, ' '), ""},
      {"no server", 200, "", "http://127.0.0.1:9/banners"},
  };
  size_t ended = 0;
  for (const SCase& c : cases) {
    Reply(c.body, c.status);
    auto* provider = Make(R"({"id": "pokerBODefined"})", c.url);
    ASSERT_NE(nullptr, provider) << c.name;
    ASSERT_TRUE(provider->Start()) << c.name;
    ASSERT_EQ(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_FAILED, Deliver(++ended)) << c.name;
    Reply(ReplyFile("schedule.json"));
    if (!c.url.empty()) {
      ASSERT_TRUE(m_config.Update(R"({"bannerserver": ")" + m_server.Url("/canned/bo") + R"("})"));
    }
    Pass(299);
    EXPECT_EQ(ended,
              Count(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE) + Count(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_FAILED))
        << c.name;
    Pass(1);
    const uint32_t retried = Deliver(++ended);
    if (c.url.empty()) {
      EXPECT_EQ(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, retried) << c.name;
      EXPECT_EQ("may hours always both sng", Names()) << c.name;
    } else {
      EXPECT_EQ(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_FAILED, retried) << c.name << ": the URL was read at Init";
    }
    m_provider->Shutdown();
  }
}

// The provider's own log lines, from the bracket on.
std::vector<std::string> ProviderLogLines(std::string& log) {
  CClientLog::GetInstance()->Flush();
  std::ifstream in(std::string(CTndPathResolver::GetInstance()->GetDocRoot()) + "/Poker_log.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    log += line + "\n";
    for (const char* own : {"[BO Promo Banners Provider]", "[CTndPokerPromoBannersProviderPokerBODefinedBanners::"}) {
      const size_t at = line.find(own);
      if (at != std::string::npos) lines.push_back(line.substr(at));
    }
  }
  return lines;
}

// Banners shown, then hidden by the bonus state: its return fetches them
// again, and a server that answers 500 or 304 leaves the last reply's
// banners on show at once, each answer logged with its status alone.
TEST_F(BOBannersProviderTest, A500OrA304KeepsTheLastBannersAndIsLogged) {
  const libvint::CLibVintaroLogger logger;
  struct SCase {
    int status;
    const char* logged;
  };
  const SCase cases[] = {
      {500, "server answered 500: last banners kept"},
      {304, "not modified 304: last banners kept"},
  };
  Reply(ReplyFile("schedule.json"));
  auto* provider = Make();
  ASSERT_NE(nullptr, provider);
  ASSERT_TRUE(provider->Start());
  size_t ended = 0;
  ASSERT_EQ(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, Deliver(++ended));
  ASSERT_EQ("may hours always both sng", Names());
  std::vector<std::string> expected;
  for (const SCase& c : cases) {
    Reply(c.status == 304 ? "" : R"({"banners": []})", c.status);
    m_hub.state = 3;
    provider->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
    ASSERT_EQ("", Names()) << c.status;
    const size_t changes = Count(VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED);
    m_hub.state = 0;
    provider->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
    ASSERT_EQ(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_FAILED, Deliver(++ended)) << c.status;
    EXPECT_EQ("may hours always both sng", Names()) << c.status << ": the last reply's banners";
    EXPECT_EQ(changes + 1, Count(VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED)) << c.status << ": the carousel hears of them";
    expected.push_back(std::string("[CTndPokerPromoBannersProviderPokerBODefinedBanners::OnHttpOperationCompleted] ") +
                       c.logged);
  }
  std::string log;
  EXPECT_EQ(ProviderLogLines(log), expected);
  for (const char* secret : {"da_DK", "morvikdk", "newplayer", "locale="})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

// A transfer that fails is logged with its two codes alone: the query names
// the player's locale and brand.
TEST_F(BOBannersProviderTest, AFailedTransferIsLoggedWithItsTwoCodesOnly) {
  const libvint::CLibVintaroLogger logger;
  auto* provider = Make(R"({"id": "pokerBODefined"})", "http://127.0.0.1:9/banners");
  ASSERT_NE(nullptr, provider);
  ASSERT_TRUE(provider->Start());
  ASSERT_EQ(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_FAILED, Deliver(1));
  std::string log;
  EXPECT_EQ(ProviderLogLines(log), std::vector<std::string>{"[BO Promo Banners Provider] Server Request Failed: 7/0"});
  // Neither this line nor the HTTP client's names the query.
  for (const char* secret : {"da_DK", "morvikdk", "newplayer", "locale="})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(BOBannersProviderTest, StopCancelsTheRequestAndItsRetryAndForgetsTheBanners) {
  Reply(ReplyFile("schedule.json"));
  auto* provider = Make();
  ASSERT_TRUE(provider->Start());
  ASSERT_EQ(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, Deliver(1));
  EXPECT_TRUE(provider->IsActive());
  EXPECT_TRUE(provider->Stop());
  EXPECT_FALSE(provider->IsActive());
  EXPECT_FALSE(provider->Stop());

  // A request out when Stop comes ends without a message.
  Reply(ReplyFile("schedule.json"), 200, "held");
  ASSERT_TRUE(provider->Start());
  ASSERT_EQ(2u, Queries(2).size());
  EXPECT_TRUE(provider->Stop());
  ASSERT_EQ("marked\n", HttpCall(m_server.Url("/mark/held")));
  // A failure message that was under way when Stop came arms no retry.
  provider->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_FAILED, CTndVariant());
  Pass(300);
  Reply(ReplyFile("schedule.json"));
  ASSERT_TRUE(provider->Start());
  ASSERT_EQ(3u, Queries(3).size()) << "only the new login's request";
  ASSERT_EQ(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, Deliver(2));
  EXPECT_EQ(0u, Count(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_FAILED));
  EXPECT_EQ(2u, Count(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE));
}

TEST_F(BOBannersProviderTest, TheBonusStateHidesTheBannersAndItsReturnFetchesThemAgain) {
  m_hub.state = 2;
  Reply(ReplyFile("schedule.json"));
  auto* provider = Make();
  ASSERT_TRUE(provider->Start()) << "started without a request";
  m_hub.state = 0;
  provider->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  ASSERT_EQ(1u, Queries(1).size());
  ASSERT_EQ(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, Deliver(1));
  EXPECT_EQ("may hours always both sng", Names());
  const size_t changes = Count(VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED);

  m_hub.state = 3;
  provider->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  EXPECT_EQ("", Names());
  EXPECT_FALSE(provider->IsActive());
  EXPECT_EQ(changes, Count(VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED)) << "the carousel finds out when it asks";
  Pass(3600);
  EXPECT_EQ("", Names()) << "the hourly pass keeps them hidden";

  m_hub.state = 0;
  provider->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  ASSERT_EQ(2u, Queries(2).size());
  ASSERT_EQ(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, Deliver(2));
  EXPECT_EQ("may hours always both sng", Names());

  provider->Stop();
  m_hub.state = 2;
  provider->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  m_hub.state = 0;
  provider->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  Reply(ReplyFile("empty.json"));
  ASSERT_TRUE(provider->Start());
  EXPECT_EQ(3u, Queries(3).size()) << "no request while logged out, one at the next login";
}

TEST_F(BOBannersProviderTest, TheBannerServiceMakesTheProviderOfItsType) {
  Reply(ReplyFile("schedule.json"));
  ASSERT_TRUE(m_config.Update(R"({"bannerserver": ")" + m_server.Url("/canned/bo") + R"("})"));
  CTndPokerPromoBannersService service(Context());
  ASSERT_TRUE(service.Init(ParseJson(R"({"promoBannersService": {"providers": [{"id": "pokerBODefined"}]}})")));
  ITndPokerPromoBannersProvider* provider = service.GetProvider("pokerBODefined");
  ASSERT_NE(nullptr, provider);
  EXPECT_EQ(kPromoBannerTypeBackOffice, provider->GetType());
  ASSERT_TRUE(service.Start());
  ASSERT_TRUE(WaitCount(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, 1));
  service.OnMessage(nullptr, VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, CTndVariant());
  std::vector<SPromoBannerEntry> out;
  EXPECT_TRUE(service.GetBanners("cash", false, out));
  ASSERT_EQ(1u, out.size());
  EXPECT_EQ("may", std::string(out[0].name.c_str()));
  service.Shutdown();
}

// The HTTP worker's callbacks, the timers on a render thread of their own and
// the carousel's queries at once, with logouts and logins in between.
TEST_F(BOBannersProviderTest, CallbacksTimersAndQueriesRunAtOnce) {
  Reply(ReplyFile("schedule.json"));
  auto* provider = Make();
  std::atomic<bool> done{false};
  std::thread render([&] {
    while (!done.load()) {
      m_now += 60;
      m_h.juggler.AdvanceTime(60000);
    }
  });
  std::thread carousel([&] {
    while (!done.load()) {
      std::vector<SPromoBannerEntry> out;
      provider->CollectBanners("", true, out);
      provider->IsActive();
    }
  });
  for (size_t round = 1; round <= 20; ++round) {
    ASSERT_TRUE(provider->Start());
    ASSERT_TRUE(WaitCount(VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, round));
    provider->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE, CTndVariant());
    provider->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_FAILED, CTndVariant());
    m_hub.state = round % 2 ? 2 : 0;
    provider->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
    m_hub.state = 0;
    provider->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
    provider->Stop();
  }
  done = true;
  render.join();
  carousel.join();
}

}  // namespace
}  // namespace tndpokerlib
