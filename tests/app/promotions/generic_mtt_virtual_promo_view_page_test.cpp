#include "app/promotions/generic_mtt_virtual_promo_view_page.h"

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
#include "libvint/widgets/button.h"
#include "platform/clock.h"
#include "tests/app/promotions/virtual_promo_fixture.h"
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

namespace {

using virtualtest::At;
using virtualtest::COptInHub;
using virtualtest::kHour;
using virtualtest::kMonday;
using virtualtest::kNbsp;
using virtualtest::Names;
using virtualtest::Unbreakable;

CTndVariant Record(const char* json) { return widgettest::Def(json); }

TEST(PromotionTournamentsTest, SortedByTimeThenLargerBuyInThenTableOrder) {
  // Buy-ins of every kind a record may carry: text, float, bool, missing.
  std::vector<CTndVariant> records = {
      Record(R"({ tname: "late", time: 300 })"),
      Record(R"({ tname: "small", time: 100, buyIn: 5 })"),
      Record(R"({ tname: "textTen", time: 100, buyIn: "10" })"),
      Record(R"({ tname: "float7", time: 100, buyIn: 7.9 })"),
      Record(R"({ tname: "true", time: 100, buyIn: true })"),
      Record(R"({ tname: "none", time: 100 })"),
      Record(R"({ tname: "zero", time: 100, buyIn: 0 })"),
      Record(R"({ tname: "negative", time: 100, buyIn: -3 })"),
      Record(R"({ tname: "early", time: 50, buyIn: 1 })"),
  };
  // Past 2^63 as unsigned: a signed compare would put it first.
  CTndVariant huge = Record(R"({ tname: "farOff" })");
  huge.SetKey("time", CTndVariant().SetUInt64(UINT64_MAX));
  records.insert(records.begin(), huge);
  EXPECT_EQ(Names(TalmirListPromotionTournaments(records, 0)),
            (std::vector<std::string>{"early", "textTen", "float7", "small", "true", "none", "zero", "negative", "late",
                                      "farOff"}));
}

TEST(PromotionTournamentsTest, StatusDecidesWhatIsListed) {
  struct SRow {
    const char* record;
    bool listed;
  };
  // now = 1000.
  const SRow rows[] = {
      {R"({ time: 1 })", true},
      {R"({ time: 1, tournamentStatus: "ENDED", registrationCloses: 5000 })", false},
      {R"({ time: 1, tournamentStatus: "CANCELLED" })", false},
      {R"({ time: 1, tournamentStatus: "NOT_STARTED", registrationCloses: 10 })", true},
      {R"({ time: 1, tournamentStatus: "RUNNING", registrationCloses: 1001 })", true},
      {R"({ time: 1, tournamentStatus: "RUNNING", registrationCloses: 1000 })", false},
      {R"({ time: 1, tournamentStatus: "RUNNING" })", false},
      {R"({ time: 1, tournamentStatus: "RUNNING", registrationCloses: 2000, entryAllowed: false })", false},
      {R"({ time: 1, tournamentStatus: "RUNNING", registrationCloses: 2000, entryAllowed: true })", true},
      {R"({ time: 1, tournamentStatus: "LATE_REG", registrationCloses: 2000 })", true},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.record);
    EXPECT_EQ(TalmirListPromotionTournaments({Record(row.record)}, 1000).size(), row.listed ? 1u : 0u);
  }
}

std::vector<TndVariantPtr> Categories(std::initializer_list<const char*> names) {
  std::vector<TndVariantPtr> list;
  for (const char* name : names) list.push_back(std::make_shared<CTndVariant>(name));
  return list;
}

TEST(PromotionOptInTest, TheWalkStopsAtTheFirstOptedInCategory) {
  COptInHub hub;
  hub.states = {{"open", 0}, {"in", 1}, {"closed", 2}};
  struct SRow {
    std::vector<TndVariantPtr> categories;
    bool known;
    int32_t answer;
    size_t asked;
  };
  const SRow rows[] = {
      {Categories({}), true, 2, 0},
      {Categories({"closed", "other"}), true, 2, 2},
      {Categories({"closed", "open", "other"}), true, 0, 3},
      {Categories({"open", "in", "closed"}), true, 1, 2},
      {Categories({"in", "open"}), false, 0, 0},
  };
  for (const SRow& row : rows) {
    hub.asked.clear();
    EXPECT_EQ(TalmirLeaderboardOptIn(&hub, row.known, row.categories), row.answer);
    EXPECT_EQ(hub.asked.size(), row.asked);
  }
  // A category that is no text is asked about as the empty one.
  hub.asked.clear();
  TalmirLeaderboardOptIn(&hub, true, {std::make_shared<CTndVariant>(int32_t{4})});
  EXPECT_EQ(hub.asked, std::vector<std::string>{""});
}

// Configuration, then the landscape layout: period, info, the two buttons,
// the leaderboard texts, three row texts (and a quad that is no row), a
// read-more link.
const char* kGenericMttPageDefinitions = R"({
  freerollWeekPage: { pageContainerId: "freerollWeekRoot", containerDefPrefix: "defFreerollWeek",
    langIds: { textPromoInfo: "fw.info", textPromoInfoNonMonetary: "fw.infoFree", textLeaderboardsInfo: "fw.lb" } },
  defFreerollWeekLandscape: { type: "group", tag: { childrenPatterns: {
      textPeriod: "0", textPromoInfo: "1", buttonOpenTournaments: "2", buttonOpenLeaderboards: "3",
      textLeaderboardsInfo: "4", textDynamicActiationInfo: "5", containerTourItems: "6", linkReadMore: "7",
      textBuyInInfo: "2" } },
    children: [
      { type: "text", font: "DejaVuSans", font_size: 12, text: "defined period", x: 10, y: 10 },
      { type: "text", font: "DejaVuSans", font_size: 12, text: "", x: 10, y: 30 },
      { type: "button", x: 10, y: 60, width: 100, height: 30 },
      { type: "button", x: 120, y: 60, width: 100, height: 30 },
      { type: "text", font: "DejaVuSans", font_size: 12, text: "", x: 10, y: 100 },
      { type: "text", font: "DejaVuSans", font_size: 12, text: "", x: 10, y: 120 },
      { type: "group", x: 10, y: 150, children: [
        { type: "text", font: "DejaVuSans", font_size: 12, text: "", y: 0 },
        { type: "quad", y: 15, width: 10, height: 2 },
        { type: "text", font: "DejaVuSans", font_size: 12, text: "", y: 20 },
        { type: "text", font: "DejaVuSans", font_size: 12, text: "", y: 40 } ] },
      { type: "quad", x: 10, y: 250, width: 80, height: 20 } ] }
})";

const char* kGenericMttPageTexts = R"texts({
  common: { text: { monthAbbrev: { month1: "Jan", month2: "Feb", month7: "Jul" } } },
  fw: { info: "Play the week", infoFree: "Play the week for free", lb: "Climb the board" } })texts";

class CGenericVirtualPageTest : public virtualtest::CVirtualPageTest {
 protected:
  void SetUp() override {
    virtualtest::CVirtualPageTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_texts.LoadBuffer(kGenericMttPageTexts, "en_US", true));
    m_pageDefinitions = widgettest::Def(kGenericMttPageDefinitions);
    m_item.custom = widgettest::Def(
        R"({ pageConfigurationDefId: "freerollWeekPage", leaderboardProviderId: "freerollWeekBoard",
             leaderboardsOptInCategories: ["fwMain"], cpViewBannerTextures: { landscape: "bannerFw" } })");
  }
  void TearDown() override {
    m_page.reset();
    virtualtest::CVirtualPageTest::TearDown();
  }
  bool Make() {
    m_page = std::make_shared<CGenericMTTVirtualPromoViewPage>();
    return m_page->Create(&m_item, m_parent, &m_pageDefinitions);
  }
  CGenericMTTVirtualPromoViewPage::SParts& Parts() { return *m_page->GetParts(); }
  std::vector<std::string> ShownRows() { return CVirtualPageTest::ShownRows(Parts().rowTexts); }

  CTndVariant m_pageDefinitions;
  std::shared_ptr<CGenericMTTVirtualPromoViewPage> m_page;
};

TEST_F(CGenericVirtualPageTest, CreateNeedsTheVirtualItemAndItsRecords) {
  struct SRow {
    const char* name;
    const char* custom;
    const char* definitions;
    bool virtualKind;
    bool created;
  };
  const char* kConfigOnly = R"({ cfg: { pageContainerId: "root", containerDefPrefix: "defX" } })";
  const SRow rows[] = {
      {"the page's records", nullptr, nullptr, true, true},
      {"an item of another kind", nullptr, nullptr, false, false},
      {"no configuration id", "{}", nullptr, true, false},
      {"a configuration id that is no text", "{ pageConfigurationDefId: 5 }", nullptr, true, false},
      {"a configuration params do not hold", R"({ pageConfigurationDefId: "elsewhere" })", nullptr, true, false},
      {"no landscape layout", R"({ pageConfigurationDefId: "cfg" })", kConfigOnly, true, false},
      {"no container id", R"({ pageConfigurationDefId: "cfg" })",
       R"({ cfg: { containerDefPrefix: "defX" }, defXLandscape: { type: "group" } })", true, false},
      {"no prefix", R"({ pageConfigurationDefId: "cfg" })",
       R"({ cfg: { pageContainerId: "root" }, defXLandscape: { type: "group" } })", true, false},
  };
  const CTndVariant custom = m_item.custom;
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.name);
    m_item.custom = row.custom != nullptr ? widgettest::Def(row.custom) : custom;
    m_item.kindId = row.virtualKind ? tndpokerlib::kVirtualPromoItemInterfaceId : "other";
    const CTndVariant definitions = row.definitions != nullptr ? widgettest::Def(row.definitions) : m_pageDefinitions;
    CGenericMTTVirtualPromoViewPage page;
    EXPECT_EQ(page.Create(&m_item, m_parent, &definitions), row.created);
  }
  m_item.custom = custom;
  m_item.kindId = tndpokerlib::kVirtualPromoItemInterfaceId;
  const auto offStage = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "group", name: "off" })"));
  EXPECT_FALSE(CGenericMTTVirtualPromoViewPage().Create(&m_item, offStage, &m_pageDefinitions)) << "no stage";
  ASSERT_TRUE(Make());
  EXPECT_FALSE(m_page->Create(&m_item, m_parent, &m_pageDefinitions)) << "created once";
  CTndVariant textures;
  ASSERT_TRUE(m_page->GetBannerTextures(textures));
  EXPECT_EQ(std::string(At(textures, "landscape").ToString().c_str()), "bannerFw");
}

TEST_F(CGenericVirtualPageTest, ShowListsTheTaggedTournamentsOfThePeriodOnItsRows) {
  AddTournament(kMonday + 21 * kHour, "Sunday Warm-up", 100);
  AddTournament(kMonday + 20 * kHour, "Late Turbo");
  AddTournament(kMonday + 21 * kHour, "Big Freeroll", 500);
  AddTournament(kMonday + 22 * kHour, "Night Owl");
  AddTournament(kMonday + 23 * kHour, "Not shown: no row left");
  ASSERT_TRUE(Make());
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_FALSE(m_page->Show(true)) << "already shown";

  const CTndVariant& filter = m_store.tournaments.lastFilter;
  EXPECT_EQ(At(filter, "minStartTime").ToUInt64(), static_cast<uint64_t>(m_item.start));
  EXPECT_EQ(At(filter, "maxStartTime").ToUInt64(), static_cast<uint64_t>(m_item.end));
  EXPECT_EQ(std::string(At(filter, "tags").GetVector().at(0)->ToString().c_str()), "freerollWeek");
  // Three row texts; the quad among them is no row. Times in UTC (no offset).
  ASSERT_EQ(Parts().rowTexts.size(), 3u);
  EXPECT_EQ(ShownRows(), (std::vector<std::string>{"5 Jan, 20:00 - Late Turbo", "5 Jan, 21:00 - Big Freeroll",
                                                   "5 Jan, 21:00 - Sunday Warm-up"}));
  EXPECT_TRUE(Parts().root->IsVisible());
  EXPECT_EQ(std::string(Parts().root->GetName().c_str()), "freerollWeekRoot");
  EXPECT_EQ(Parts().root->GetTag().GetType(), CTndVariant::TYPE_EMPTY) << "the patterns are dropped once read";
  EXPECT_EQ(std::string(At(Parts().readMore->GetTag(), "linkId").ToString().c_str()), "freerollRules");
  EXPECT_EQ(std::string(Parts().promoInfo->GetText().c_str()), "Play the week");
  EXPECT_EQ(Parts().buyInInfo, nullptr) << "a path to a button is no text field";

  ASSERT_TRUE(m_page->Show(false));
  EXPECT_FALSE(Parts().root->IsVisible());
  // A tournament cancelled and one without a name appear at the next showing.
  m_store.tournaments.tournaments.at(1).SetKey("tournamentStatus", "CANCELLED");
  CTndVariant& owl = m_store.tournaments.tournaments.at(3);
  owl = Record(R"({ time: 0, buyIn: 0 })");
  owl.SetKey("time", CTndVariant().SetUInt64(static_cast<uint64_t>(kMonday + 22 * kHour)));
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_EQ(ShownRows(),
            (std::vector<std::string>{"5 Jan, 21:00 - Big Freeroll", "5 Jan, 21:00 - Sunday Warm-up", "5 Jan, 22:00"}));
}

TEST_F(CGenericVirtualPageTest, WithoutTagsNoRowsAndTheScheduleOpensUnfiltered) {
  AddTournament(kMonday + 20 * kHour, "Late Turbo");
  m_item.tags = CTndVariant();
  ASSERT_TRUE(Make());
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_TRUE(ShownRows().empty());
  PostedMessages();
  EXPECT_EQ(m_page->OnMessage(Parts().tournamentsButton, 514, CTndVariant()), 0);
  EXPECT_EQ(m_page->OnMessage(Parts().leaderboardsButton, 514, CTndVariant()), 0);
  EXPECT_EQ(m_page->OnMessage(Parts().promoInfo, 514, CTndVariant()), -1);
  const auto posted = PostedMessages();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].id, 110250u);
  EXPECT_EQ(posted[0].data.GetType(), CTndVariant::TYPE_EMPTY);
  EXPECT_EQ(posted[1].id, 110255u);
  EXPECT_EQ(std::string(At(posted[1].data, "showProviderItem").ToString().c_str()), "freerollWeekBoard");
}

TEST_F(CGenericVirtualPageTest, TheScheduleButtonCarriesTheTags) {
  ASSERT_TRUE(Make());
  EXPECT_EQ(m_page->OnMessage(nullptr, 514, CTndVariant()), -1) << "not shown";
  ASSERT_TRUE(m_page->Show(true));
  PostedMessages();
  EXPECT_EQ(m_page->OnMessage(Parts().tournamentsButton, 514, CTndVariant()), 0);
  const auto posted = PostedMessages();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].id, 110250u);
  const CTndVariant& tags = At(At(posted[0].data, "externalFilterSetupData"), "tags");
  ASSERT_EQ(tags.GetType(), CTndVariant::TYPE_VECTOR);
  EXPECT_EQ(std::string(tags.GetVector().at(0)->ToString().c_str()), "freerollWeek");
}

TEST_F(CGenericVirtualPageTest, ThePeriodBreaksOnlyAfterTheHyphen) {
  ASSERT_TRUE(Make());
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_EQ(std::string(Parts().period->GetText().c_str()), Unbreakable("5 Jan, 18:00 - 12 Jan, 23:00"));

  // Paris in winter and summer: the abbreviation is the zone's at the start.
  SetZone("Europe/Paris", 60);
  EXPECT_EQ(m_page->OnMessage(nullptr, 108694, widgettest::Def("{ sound: 1 }")), -1);
  EXPECT_EQ(std::string(Parts().period->GetText().c_str()).find("CET"), std::string::npos) << "not a zone change";
  EXPECT_EQ(m_page->OnMessage(nullptr, 108694, widgettest::Def(R"({ timeZone: "Europe/Paris" })")), -1);
  EXPECT_EQ(std::string(Parts().period->GetText().c_str()), Unbreakable("5 Jan, 19:00 CET - 13 Jan, 00:00 CET"));
  // 2026-07-02 13:46:40 UTC, read at the user's kept offset.
  EXPECT_EQ(std::string(TalmirFormatPromotionPeriod(1783000000, 1783003600).c_str()),
            Unbreakable("2 Jul, 14:46 CEST - 2 Jul, 15:46 CEST"));

  // Without a period the defined text stays.
  m_item.hasPeriod = false;
  CGenericMTTVirtualPromoViewPage other;
  ASSERT_TRUE(other.Create(&m_item, Object("cpvBannerImage")->GetSharedPtr(), &m_pageDefinitions));
  ASSERT_TRUE(other.Show(true));
  EXPECT_EQ(std::string(other.GetParts()->period->GetText().c_str()), "defined period");
  EXPECT_TRUE(other.GetParts()->period->IsVisible());
  EXPECT_EQ(At(m_store.tournaments.lastFilter, "maxStartTime").ToUInt64(), 0u) << "no bound";
}

TEST_F(CGenericVirtualPageTest, TheLeaderboardBlockFollowsTheOptInWalk) {
  struct SRow {
    const char* name;
    const char* provider;
    bool known;
    int32_t state;
    bool monetary;
    bool button;
    bool activation;
  };
  const SRow rows[] = {
      {"no leaderboard", "", true, 1, true, false, false},
      {"opted in", "board", true, 1, true, true, true},
      {"may opt in", "board", true, 0, true, true, false},
      {"closed", "board", true, 2, true, false, false},
      {"not yet known", "board", false, 2, true, true, false},
      {"opted in, play money", "board", true, 1, false, false, true},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.name);
    m_item.custom.SetKey("leaderboardProviderId", row.provider);
    m_item.monetary = row.monetary;
    m_optIns->known = row.known;
    m_optIns->states = {{"fwMain", row.state}};
    CGenericMTTVirtualPromoViewPage page;
    ASSERT_TRUE(page.Create(&m_item, m_parent, &m_pageDefinitions));
    ASSERT_TRUE(page.Show(true));
    CGenericMTTVirtualPromoViewPage::SParts& parts = *page.GetParts();
    EXPECT_EQ(parts.leaderboardsButton->IsVisible(), row.button);
    EXPECT_EQ(parts.leaderboardsInfo->IsVisible(), row.button);
    EXPECT_EQ(parts.activationInfo->IsVisible(), row.activation);
    EXPECT_EQ(std::string(parts.promoInfo->GetText().c_str()),
              row.monetary ? "Play the week" : "Play the week for free");
    parts.root->RemoveFromParent();
  }
}

}  // namespace
