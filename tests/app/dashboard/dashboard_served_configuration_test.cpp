#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/dashboard/dashboard_widget_provider_base.h"
#include "foundation/record_members.h"
#include "tests/app/dashboard/dashboard_fixture.h"
#include "tests/support/operator_double.h"
#include "tndpokerlib/promotions/promotions_helper_service.h"
#include "tndpokerlib/services/client_services_context.h"

namespace dashboardtest {
namespace {

// The configuration the double serves with its promotions, read by the real
// promotions hub and the helper over the real data store.
class CServedConfigurationTest : public CDashboardTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_double.IsRunning());
    served = ParseJson(tndpokerlib::testing::HttpCall(m_double.ConfigUrl()));
    tndpokerlib::STndClientServicesContext services;
    services.store = [this] { return static_cast<tndpokerlib::ITndPokerAppDB*>(store.get()); };
    services.poster = &harness.poster;
    services.serverTimeSeconds = [this] { return now.load(); };
    services.findService = [this](const char*) -> tndpokerlib::ITndPokerLibService* { return m_hub.get(); };
    m_hub = std::make_unique<tndpokerlib::CPromotionsHelperService>(services);
    ASSERT_TRUE(m_hub->Init(served));
  }
  void TearDown() override {
    if (m_hub) m_hub->Shutdown();
  }

  STndDashboardContext WithHub() {
    STndDashboardContext context = Context();
    context.findService = [this](const char*) -> tndpokerlib::ITndPokerLibService* { return m_hub.get(); };
    return context;
  }

  tndpokerlib::CPromotionsHelperService& Hub() { return *m_hub; }

  CTndVariant served;

 private:
  COperatorDouble m_double{{"--promotions"}};
  std::unique_ptr<tndpokerlib::CPromotionsHelperService> m_hub;
};

TEST_F(CServedConfigurationTest, OneProviderOfEveryTypeWithTheInvalidEntriesDropped) {
  const CTndVariant& entries = *TndRecord::MemberPointerAt(served, {"dashboardViewService", "widgetProviders"});
  CTndPokerDashboardViewHelperService service(WithHub());
  ASSERT_TRUE(service.Init(served));
  std::string types;
  int32_t expectedId = 1;
  for (const auto& [id, provider] : service.GetProviders()) {
    EXPECT_EQ(expectedId++, id) << "dense ids";
    types += std::to_string(provider->GetWidgetType()) + " ";
  }
  // The hub builds no sports predictor provider yet; its widget waits for it.
  const bool sportsPredictor = Hub().GetProvider("sportspredictor", false) != nullptr;
  EXPECT_EQ(std::string("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 17 19 20 21 22 23 ") + (sportsPredictor ? "24 " : ""),
            types)
      << "type 16, an entry without a tile area and an unknown promotion provider make none";
  EXPECT_EQ(entries.Count(), service.GetProviders().size() + (sportsPredictor ? 3 : 4));
}

}  // namespace
}  // namespace dashboardtest
