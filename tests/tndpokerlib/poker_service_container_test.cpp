#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/basic_poker_service_container.h"
#include "tndpokerlib/poker_service_factories.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {
namespace {

constexpr const char* kPoolGuid = "84593804-c401-4c60-82ef-12fa257b4b86";
constexpr const char* kHubGuid = "b854e57b-0034-4aac-ba31-8925906d6ab3";
constexpr const char* kDashboardGuid = "2120a16c-9a55-403a-b65f-d77b6878417e";

// Records what the container does to it in a journal shared by the test.
class CRecordingService : public ITndPokerLibService {
 public:
  CRecordingService(std::string name, std::vector<std::string>& journal, bool initResult = true)
      : m_name(std::move(name)), m_journal(journal), m_initResult(initResult) {}
  ~CRecordingService() override { m_journal.push_back(m_name + ".destroyed"); }

  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant& configuration) override {
    m_journal.push_back(m_name + ".init:" + configuration.GetMap().begin()->first);
    return m_initResult;
  }
  void Shutdown() override { m_journal.push_back(m_name + ".shutdown"); }
  bool Start() override { return true; }
  bool Stop() override { return true; }

 private:
  std::string m_name;
  std::vector<std::string>& m_journal;
  bool m_initResult;
};

// A second interface a service may be asked for.
class IPoolLike {
 public:
  virtual ~IPoolLike() = default;
  virtual int Size() const = 0;
};

class CPoolService : public CRecordingService, public IPoolLike {
 public:
  using CRecordingService::CRecordingService;
  int Size() const override { return 4; }
};

CTndVariant Configuration() {
  CTndVariant configuration;
  configuration.SetKey("httpPool", true);
  return configuration;
}

class CTndBasicPokerServiceContainerTest : public testing::Test {
 protected:
  std::vector<std::string> m_journal;
  CTndPokerServiceFactories m_factories;
};

TEST_F(CTndBasicPokerServiceContainerTest, FindsRegisteredServiceByGuidAndNothingElse) {
  CTndBasicPokerServiceContainer container(m_factories);
  auto pool = std::make_shared<CPoolService>("pool", m_journal);
  ASSERT_TRUE(container.RegisterService(kPoolGuid, pool));

  ITndPokerLibService* found = nullptr;
  EXPECT_TRUE(container.QueryService(kPoolGuid, &found));
  EXPECT_EQ(found, pool.get());

  found = pool.get();
  EXPECT_FALSE(container.QueryService(kHubGuid, &found));
  EXPECT_EQ(found, nullptr);
  EXPECT_FALSE(container.QueryService("84593804-C401-4C60-82EF-12FA257B4B86", &found));
  EXPECT_FALSE(container.QueryService(nullptr, &found));
}

TEST_F(CTndBasicPokerServiceContainerTest, RefusesNullServiceEmptyGuidAndTakenGuid) {
  CTndBasicPokerServiceContainer container(m_factories);
  auto first = std::make_shared<CRecordingService>("first", m_journal);
  EXPECT_FALSE(container.RegisterService(kPoolGuid, nullptr));
  EXPECT_FALSE(container.RegisterService("", first));
  EXPECT_FALSE(container.RegisterService(nullptr, first));
  ASSERT_TRUE(container.RegisterService(kPoolGuid, first));
  EXPECT_FALSE(container.RegisterService(kPoolGuid, std::make_shared<CRecordingService>("second", m_journal)));

  ITndPokerLibService* found = nullptr;
  ASSERT_TRUE(container.QueryService(kPoolGuid, &found));
  EXPECT_EQ(found, first.get());
}

TEST_F(CTndBasicPokerServiceContainerTest, CreatesOnlyTheFactoriesOfTheTriggerWithTheConfiguration) {
  m_factories.Register(ETndServiceTrigger::ContainerInit, kPoolGuid,
                       [&] { return std::make_shared<CRecordingService>("pool", m_journal); });
  m_factories.Register(ETndServiceTrigger::StartupLanguageFiles, kHubGuid,
                       [&] { return std::make_shared<CRecordingService>("hub", m_journal); });
  CTndBasicPokerServiceContainer container(m_factories);

  container.CreateServices(ETndServiceTrigger::ContainerInit, Configuration());

  ITndPokerLibService* found = nullptr;
  EXPECT_TRUE(container.QueryService(kPoolGuid, &found));
  EXPECT_FALSE(container.QueryService(kHubGuid, &found));
  EXPECT_EQ(m_journal, (std::vector<std::string>{"pool.init:httpPool"}));

  container.CreateServices(ETndServiceTrigger::StartupLanguageFiles, Configuration());
  EXPECT_TRUE(container.QueryService(kHubGuid, &found));
}

TEST_F(CTndBasicPokerServiceContainerTest, DropsServiceWhoseInitFails) {
  m_factories.Register(ETndServiceTrigger::AppConfigLoaded, kHubGuid,
                       [&] { return std::make_shared<CRecordingService>("hub", m_journal, false); });
  CTndBasicPokerServiceContainer container(m_factories);

  container.CreateServices(ETndServiceTrigger::AppConfigLoaded, Configuration());

  ITndPokerLibService* found = nullptr;
  EXPECT_FALSE(container.QueryService(kHubGuid, &found));
  EXPECT_EQ(m_journal, (std::vector<std::string>{"hub.init:httpPool", "hub.destroyed"}));
}

TEST_F(CTndBasicPokerServiceContainerTest, LaterServiceOfTheSameTriggerFindsEarlierOneAndItselfDuringInit) {
  CTndBasicPokerServiceContainer container(m_factories);
  bool hubSeen = false;
  bool selfSeen = false;
  // The dashboard helper looks the hub up while it is made and initialised.
  class CDashboard : public CRecordingService {
   public:
    CDashboard(std::vector<std::string>& journal, CTndBasicPokerServiceContainer& container, bool& hubSeen,
               bool& selfSeen)
        : CRecordingService("dashboard", journal), m_container(container), m_selfSeen(selfSeen) {
      ITndPokerLibService* hub = nullptr;
      hubSeen = m_container.QueryService(kHubGuid, &hub);
    }
    bool Init(const CTndVariant&) override {
      ITndPokerLibService* self = nullptr;
      m_selfSeen = m_container.QueryService(kDashboardGuid, &self) && self == this;
      return true;
    }

   private:
    CTndBasicPokerServiceContainer& m_container;
    bool& m_selfSeen;
  };
  m_factories.Register(ETndServiceTrigger::StartupLanguageFiles, kHubGuid,
                       [&] { return std::make_shared<CRecordingService>("hub", m_journal); });
  m_factories.Register(ETndServiceTrigger::StartupLanguageFiles, kDashboardGuid,
                       [&] { return std::make_shared<CDashboard>(m_journal, container, hubSeen, selfSeen); });

  container.CreateServices(ETndServiceTrigger::StartupLanguageFiles, Configuration());

  EXPECT_TRUE(hubSeen);
  EXPECT_TRUE(selfSeen);
}

TEST_F(CTndBasicPokerServiceContainerTest, RepeatedTriggerKeepsTheServiceAlreadyCreated) {
  int made = 0;
  m_factories.Register(ETndServiceTrigger::AppConfigLoaded, kHubGuid, [&] {
    ++made;
    return std::make_shared<CRecordingService>("hub", m_journal);
  });
  CTndBasicPokerServiceContainer container(m_factories);

  container.CreateServices(ETndServiceTrigger::AppConfigLoaded, Configuration());
  ITndPokerLibService* first = nullptr;
  ASSERT_TRUE(container.QueryService(kHubGuid, &first));
  container.CreateServices(ETndServiceTrigger::AppConfigLoaded, Configuration());

  ITndPokerLibService* second = nullptr;
  ASSERT_TRUE(container.QueryService(kHubGuid, &second));
  EXPECT_EQ(first, second);
  EXPECT_EQ(made, 1);
}

TEST_F(CTndBasicPokerServiceContainerTest, ShutdownShutsServicesDownLatestFirstThenDeletesThem) {
  m_factories.Register(ETndServiceTrigger::ContainerInit, kPoolGuid,
                       [&] { return std::make_shared<CRecordingService>("pool", m_journal); });
  m_factories.Register(ETndServiceTrigger::ContainerInit, kHubGuid,
                       [&] { return std::make_shared<CRecordingService>("hub", m_journal); });
  CTndBasicPokerServiceContainer container(m_factories);
  container.CreateServices(ETndServiceTrigger::ContainerInit, Configuration());
  m_journal.clear();

  container.Shutdown();

  EXPECT_EQ(m_journal, (std::vector<std::string>{"hub.shutdown", "pool.shutdown", "hub.destroyed", "pool.destroyed"}));
  ITndPokerLibService* found = nullptr;
  EXPECT_FALSE(container.QueryService(kPoolGuid, &found));
}

TEST(CTndPokerServiceFactoriesTest, OneGuidNamesOneFactoryAcrossTriggers) {
  CTndPokerServiceFactories factories;
  std::vector<std::string> journal;
  auto make = [&] { return std::make_shared<CRecordingService>("s", journal); };
  EXPECT_TRUE(factories.Register(ETndServiceTrigger::ContainerInit, kPoolGuid, make));
  EXPECT_FALSE(factories.Register(ETndServiceTrigger::LobbyStarted, kPoolGuid, make));
  EXPECT_FALSE(factories.Register(ETndServiceTrigger::LobbyStarted, "", make));
  EXPECT_FALSE(factories.Register(ETndServiceTrigger::LobbyStarted, kHubGuid, nullptr));
  EXPECT_TRUE(factories.ForTrigger(ETndServiceTrigger::LobbyStarted).empty());
  ASSERT_EQ(factories.ForTrigger(ETndServiceTrigger::ContainerInit).size(), 1u);
}

class TndQueryPokerServiceTest : public testing::Test {
 protected:
  ~TndQueryPokerServiceTest() override {
    TndReleasePokerServiceContainer();
    TndSetPokerServiceContainerFactory(nullptr);
  }
  std::vector<std::string> m_journal;
  CTndPokerServiceFactories m_factories;
};

TEST_F(TndQueryPokerServiceTest, AnswersTheServiceAsTheInterfaceAskedFor) {
  auto pool = std::make_shared<CPoolService>("pool", m_journal);
  ASSERT_TRUE(TndGetPokerServiceContainer()->RegisterService(kPoolGuid, pool));

  IPoolLike* asPool = nullptr;
  ASSERT_TRUE(TndQueryPokerService(kPoolGuid, &asPool));
  EXPECT_EQ(asPool->Size(), 4);

  // A service that lacks the interface answers nothing.
  ASSERT_TRUE(
      TndGetPokerServiceContainer()->RegisterService(kHubGuid, std::make_shared<CRecordingService>("hub", m_journal)));
  asPool = pool.get();
  EXPECT_FALSE(TndQueryPokerService(kHubGuid, &asPool));
  EXPECT_EQ(asPool, nullptr);
  EXPECT_FALSE(TndQueryPokerService(kDashboardGuid, &asPool));
}

TEST_F(TndQueryPokerServiceTest, GoesThroughTheContainerTheFactoryInstalls) {
  auto installed = std::make_shared<CTndBasicPokerServiceContainer>(m_factories);
  installed->RegisterService(kHubGuid, std::make_shared<CRecordingService>("hub", m_journal));
  TndSetPokerServiceContainerFactory([installed] { return installed; });

  ITndPokerLibService* found = nullptr;
  EXPECT_TRUE(TndQueryPokerService(kHubGuid, &found));
  EXPECT_EQ(TndGetPokerServiceContainer(), installed);
}

TEST_F(TndQueryPokerServiceTest, ReleaseShutsTheContainerDownAndTheNextUseStartsEmpty) {
  TndGetPokerServiceContainer()->RegisterService(kHubGuid, std::make_shared<CRecordingService>("hub", m_journal));

  TndReleasePokerServiceContainer();

  EXPECT_EQ(m_journal, (std::vector<std::string>{"hub.shutdown", "hub.destroyed"}));
  ITndPokerLibService* found = nullptr;
  EXPECT_FALSE(TndQueryPokerService(kHubGuid, &found));
}

}  // namespace
}  // namespace tndpokerlib
