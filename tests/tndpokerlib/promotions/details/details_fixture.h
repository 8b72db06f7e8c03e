#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/variant.h"
#include "tests/tndpokerlib/promotions/views/font_views_fixture.h"
#include "tests/tndpokerlib/promotions/views/views_doubles.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/promotions/ipromotion_provider_days_of_promo.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/query_poker_service.h"

namespace detailstest {

// A days-of campaign item: the calendar answers are the test's.
class CDaysOfItem : public viewstest::TItem<tndpokerlib::IPromotionProviderItem>,
                    public tndpokerlib::IPromotionProviderDaysOfPromo {
 public:
  CDaysOfItem() : TItem("daysofpromo", 10, 0) { kindId = tndpokerlib::kDaysOfPromoItemInterfaceId; }

  bool QueryInterface(const char* interfaceId, void** out) override {
    if (kindId.empty() || kindId != interfaceId) return false;
    *out = static_cast<tndpokerlib::IPromotionProviderDaysOfPromo*>(this);
    return true;
  }
  tndpokerlib::SPromotionProgress GetProgress() override { return counter; }
  bool IsMonetary() override { return monetary; }
  std::shared_ptr<const CTndVariant> GetCampaignData() override { return std::make_shared<CTndVariant>(campaign); }
  int32_t GetCurrentMissionId() override { return current; }
  int32_t GetCompletedMissionsCount() override { return completed; }
  std::shared_ptr<const CTndVariant> GetCurrentStepProgress() override {
    return std::make_shared<CTndVariant>(progress);
  }
  int64_t GetCampaignEndTime() override { return end; }

  CTndVariant campaign;
  CTndVariant progress;
  int32_t current = 0;
  int32_t completed = 0;
  int64_t end = 0;
  bool monetary = true;
};

// The hub double answering the item interfaces of its items, as the hub
// asks every item of every provider.
class CInterfaceHub : public viewstest::CHub {
 public:
  bool QueryItemInterface(const char* interfaceId, bool, void** out) override {
    for (tndpokerlib::IPromotionProviderItem* item : items) {
      if (item != nullptr && item->QueryInterface(interfaceId, out)) return true;
    }
    return false;
  }
};

// The views' engine with fonts, and the hub registered in the service
// container for the pages that look it up.
class CDetailsTest : public viewstest::CFontViewsTest {
 protected:
  void SetUp() override {
    viewstest::CFontViewsTest::SetUp();
    if (HasFatalFailure()) return;
    std::shared_ptr<tndpokerlib::ITndPokerLibService> hub(&m_interfaceHub, [](tndpokerlib::ITndPokerLibService*) {});
    ASSERT_TRUE(
        tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, hub));
  }
  void TearDown() override {
    tndpokerlib::TndReleasePokerServiceContainer();
    viewstest::CFontViewsTest::TearDown();
  }

  CInterfaceHub m_interfaceHub;
};

}  // namespace detailstest
