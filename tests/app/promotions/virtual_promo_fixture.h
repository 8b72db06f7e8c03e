#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/server_clock.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tests/app/lobby/welcome_screen_doubles.h"
#include "tests/app/promotions/promotions_week.h"
#include "tests/support/null_promotions_hub.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tests/tndpokerlib/promotions/views/views_fixture.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/promotions/ivirtual_promo_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

namespace virtualtest {

using promotionstest::kMonday;
inline constexpr int64_t kHour = 3600;
inline const std::string kNbsp = "\xC2\xA0";

// Every space but the one after the hyphen as U+00A0.
inline std::string Unbreakable(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i)
    out += text[i] == ' ' && (i == 0 || text[i - 1] != '-') ? kNbsp : std::string(1, text[i]);
  return out;
}

inline const CTndVariant& At(const CTndVariant& record, const char* key) {
  static const CTndVariant none;
  const CTndVariant* value = tndpokerlib::TndFindKey(record, key);
  return value != nullptr ? *value : none;
}

inline std::vector<std::string> Names(const std::vector<CTndVariant>& records) {
  std::vector<std::string> names;
  for (const CTndVariant& record : records) names.push_back(At(record, "tname").ToString().c_str());
  return names;
}

// The opt-in states of the categories the test names; unnamed ones are 3.
class COptInHub : public tndtest::CNullPromotionsHub {
 public:
  int32_t GetOptInState(const TTndString<char>& category) override {
    asked.push_back(category.c_str());
    const auto found = states.find(category.c_str());
    return found != states.end() ? found->second : 3;
  }
  bool AreOptInsKnown() override { return known; }
  std::map<std::string, int32_t> states;
  std::vector<std::string> asked;
  bool known = true;
};

class CVirtualItem : public viewstest::TItem<tndpokerlib::IVirtualPromoPromotionProviderItem> {
 public:
  CVirtualItem() : TItem("_virtualFreerollWeek", 1, 0) { kindId = tndpokerlib::kVirtualPromoItemInterfaceId; }
  bool IsMonetary() override { return monetary; }
  bool GetReadMoreLinkId(TTndString<char>& out) override { return out = "freerollRules", true; }
  bool GetTimeWindow(int64_t& from, int64_t& to) override {
    if (!hasPeriod) return false;
    from = start;
    to = end;
    return true;
  }
  bool GetEntryValue(const TTndString<char>& key, const CTndVariant*& out) override {
    if (key != "tags" || tags.GetType() == CTndVariant::TYPE_EMPTY) return false;
    out = &tags;
    return true;
  }
  bool monetary = true;
  bool hasPeriod = true;
  int64_t start = kMonday + 18 * kHour;
  int64_t end = kMonday + 7 * 86400 + 23 * kHour;
  CTndVariant tags = widgettest::Def(R"(["freerollWeek"])");
};

// The engine on a test window with the promotions view's test layout, a
// service container with the opt-in hub and a store whose tournaments the
// test lists, English test texts and a driven wall clock.
class CVirtualPageTest : public viewstest::CViewsTest {
 protected:
  void SetUp() override {
    viewstest::CViewsTest::SetUp();
    if (HasFatalFailure()) return;
    platform::clock::UseWallSourceForTests([this] { return m_now; });
    TndServerClockOffset = 0;
    tndpokerlib::TndResetUserTimeZone();
    libvint::TndSetLocalizerOverride(&m_texts);
    m_container->store = &m_store;
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, m_optIns));
    m_installed = std::make_unique<tndpokerlib::testing::CInstalledLobbyContainer>(m_container);
    m_parent = Object("cpvPagesContainer")->GetSharedPtr();
  }
  void TearDown() override {
    m_installed.reset();
    libvint::TndSetLocalizerOverride(nullptr);
    platform::clock::UseSystemWallSource();
    TndServerClockOffset = 0;
    tndpokerlib::TndResetUserTimeZone();
    viewstest::CViewsTest::TearDown();
  }
  void AddTournament(int64_t time, const char* name, int64_t buyIn = 0) {
    CTndVariant record(TndVariantMap{});
    record.SetKey("time", CTndVariant().SetUInt64(static_cast<uint64_t>(time)));
    record.SetKey("tname", name);
    record.SetKey("buyIn", CTndVariant().SetInt64(buyIn));
    m_store.tournaments.tournaments.push_back(record);
  }
  static std::vector<std::string> ShownRows(const std::vector<libvint::CTextField*>& texts) {
    std::vector<std::string> rows;
    for (libvint::CTextField* row : texts)
      if (row->IsVisible()) rows.push_back(row->GetText().c_str());
    return rows;
  }
  void SetZone(const char* zone, int32_t offsetMinutes) {
    tndpokerlib::ITndCommonDBUserSettingsTable* settings = tndpokerlib::TndGetUserSettingsTable();
    ASSERT_NE(settings, nullptr);
    settings->SetValue("timeZone", CTndVariant(zone));
    settings->SetValue("timeZoneOffset", CTndVariant(offsetMinutes));
  }

  int64_t m_now = kMonday + 12 * kHour;
  libvint::CLangLocalizer m_texts;
  std::shared_ptr<COptInHub> m_optIns = std::make_shared<COptInHub>();
  tndpokerlib::testing::CDataStoreHarness m_harness;
  tndpokerlib::CTalmirDB m_realStore{m_harness.Context()};
  lobbytest::CStoreWithTournaments m_store{&m_realStore};
  std::shared_ptr<tndpokerlib::testing::CLobbyTestContainer> m_container =
      std::make_shared<tndpokerlib::testing::CLobbyTestContainer>();
  std::unique_ptr<tndpokerlib::testing::CInstalledLobbyContainer> m_installed;
  CVirtualItem m_item;
  std::shared_ptr<libvint::IDisplayObject> m_parent;
};

}  // namespace virtualtest
