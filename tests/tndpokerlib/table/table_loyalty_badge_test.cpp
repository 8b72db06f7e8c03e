#include <gtest/gtest.h>

#include <memory>

#include "libvint/core/window.h"
#include "tests/support/null_promotions_hub.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tests/tndpokerlib/table/table_view_doubles.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/poker_service_container.h"
#include "tndpokerlib/tablecore/table_control_factories.h"

namespace {

using TBadge = tabletest::CRecordingView<tndpokerlib::ITndAppCommonUIView>;

// A cash table on the asset set's definition whose loyalty badge is a
// recording double; the promotions hub is registered by the test.
class TableLoyaltyBadgeTest : public tabletest::CTableHandTest {
 protected:
  void SetUp() override {
    tabletest::CTableHandTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    factories.loyaltyWidget = [this](tndpokerlib::ITndPokerTable&) {
      m_badge = std::make_shared<TBadge>();
      return m_badge;
    };
    tndpokerlib::TndSetTableControlFactories(factories);
  }
  void TearDown() override {
    m_table.reset();
    tabletest::CTableHandTest::TearDown();
  }

  std::shared_ptr<TBadge> m_badge;
  std::shared_ptr<tabletest::CHandTable> m_table;
};

TEST_F(TableLoyaltyBadgeTest, TheBadgeIsBoundOnTheUiStageAndShownOnceTheHubRuns) {
  m_table = OpenHandTable(ScriptTable());
  ASSERT_TRUE(m_table);
  ASSERT_TRUE(m_badge);
  ASSERT_TRUE(m_badge->GetRootObject());
  EXPECT_EQ(m_badge->GetRootObject()->GetName(), "loyaltyTableWidget");
  EXPECT_FALSE(m_badge->IsShown()) << "no promotions hub: no badge";
  auto hub = std::make_shared<tndtest::CNullPromotionsHub>();
  ASSERT_TRUE(
      tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, hub));
  m_window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  EXPECT_TRUE(PassUntil([&] { return m_badge->IsShown(); })) << "no setting stored: shown";
}

TEST_F(TableLoyaltyBadgeTest, WithTheLoyalty2026FlagTheBadgeOfTheOtherNameIsNotBound) {
  UseEditedDefinition("table-loyalty2026.rdf.bin", [](CTndVariant& definition) {
    CTndVariant* variables = nullptr;
    CTndVariant* config = nullptr;
    ASSERT_TRUE(definition.TryGet("variables", &variables));
    ASSERT_TRUE(variables->TryGet("additionalCommonConfig", &config));
    config->SetKey("useLoyalty2026", CTndVariant(true));
  });
  m_table = OpenHandTable(ScriptTable());
  ASSERT_TRUE(m_table);
  ASSERT_TRUE(m_badge) << "the badge was asked for";
  EXPECT_EQ(m_badge->GetRootObject(), nullptr) << "the definition has only \"loyaltyTableWidget\"";
}

}  // namespace
