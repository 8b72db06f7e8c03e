#include "app/promotions/series_mtt_virtual_promo_view_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/text_field.h"
#include "tests/app/promotions/virtual_promo_fixture.h"

namespace {

using virtualtest::At;
using virtualtest::kHour;
using virtualtest::kMonday;
using virtualtest::Unbreakable;

// Objects by name under the root "sr"; no activation text.
const char* kSeriesMttPageDefinitions = R"({
  defSeriesMTTVirtualPromoViewPageLandscape: { type: "group", name: "sr", children: [
    { type: "text", name: "srTextPeriod", font: "DejaVuSans", font_size: 12, text: "", x: 10, y: 10 },
    { type: "button", name: "srButtonOpenTournaments", x: 10, y: 60, width: 100, height: 30 },
    { type: "button", name: "srButtonOpenLeaderboards", x: 120, y: 60, width: 100, height: 30 },
    { type: "text", name: "srTextLeaderboardsInfo", font: "DejaVuSans", font_size: 12, text: "Board", y: 100 },
    { type: "group", name: "srContainerTourItems", x: 10, y: 150, children: [
      { type: "text", font: "DejaVuSans", font_size: 12, text: "", y: 0 },
      { type: "text", font: "DejaVuSans", font_size: 12, text: "", y: 20 } ] },
    { type: "quad", name: "srReadMoreLayout", x: 10, y: 250, width: 80, height: 20 } ] }
})";

class CSeriesPageTest : public virtualtest::CVirtualPageTest {
 protected:
  void SetUp() override {
    virtualtest::CVirtualPageTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_texts.LoadBuffer(R"({ common: { text: { monthAbbrev: { month1: "Jan" } } } })", "en_US", true));
    m_definitions = widgettest::Def(kSeriesMttPageDefinitions);
    m_item.custom = widgettest::Def("{}");
  }
  void TearDown() override {
    m_page.reset();
    virtualtest::CVirtualPageTest::TearDown();
  }
  bool MakeAndShow() {
    m_page = std::make_shared<CSeriesMTTVirtualPromoViewPage>();
    return m_page->Create(&m_item, m_parent, &m_definitions) && m_page->Show(true);
  }
  std::string BoardAsked() {
    PostedMessages();
    EXPECT_EQ(m_page->OnMessage(m_page->GetParts()->leaderboardsButton, 514, CTndVariant()), 0);
    const auto posted = PostedMessages();
    if (posted.size() != 1u || posted[0].id != 110255u) return "<none>";
    return At(posted[0].data, "showProviderItem").ToString().c_str();
  }

  CTndVariant m_definitions;
  std::shared_ptr<CSeriesMTTVirtualPromoViewPage> m_page;
};

TEST_F(CSeriesPageTest, FindsItsObjectsByNameAndListsTheSeries) {
  CTndVariant record = widgettest::Def(R"({ tname: "Series #1", tournamentStatus: "NOT_STARTED" })");
  record.SetKey("time", CTndVariant().SetUInt64(static_cast<uint64_t>(kMonday + 19 * kHour)));
  m_store.tournaments.tournaments.push_back(record);
  ASSERT_TRUE(MakeAndShow());
  CSeriesMTTVirtualPromoViewPage::SParts& parts = *m_page->GetParts();
  EXPECT_EQ(std::string(parts.root->GetName().c_str()), "sr") << "the root keeps its name";
  EXPECT_EQ(parts.activationInfo, nullptr);
  ASSERT_EQ(parts.rowTexts.size(), 2u);
  EXPECT_EQ(ShownRows(parts.rowTexts), std::vector<std::string>{"5 Jan, 19:00 - Series #1"});
  EXPECT_EQ(std::string(parts.period->GetText().c_str()), Unbreakable("5 Jan, 18:00 - 12 Jan, 23:00"));
  EXPECT_EQ(std::string(At(parts.readMore->GetTag(), "linkId").ToString().c_str()), "freerollRules");
  EXPECT_EQ(BoardAsked(), "leaderboard") << "the default item";
  PostedMessages();
  EXPECT_EQ(m_page->OnMessage(parts.tournamentsButton, 514, CTndVariant()), 0);
  const auto posted = PostedMessages();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].id, 110250u);
}

TEST_F(CSeriesPageTest, AnEmptyLeaderboardIdStillShowsTheBlock) {
  m_item.custom = widgettest::Def(R"({ leaderboardProviderId: "", leaderboardsOptInCategories: ["srMain"] })");
  m_optIns->states = {{"srMain", 0}};
  ASSERT_TRUE(MakeAndShow());
  EXPECT_TRUE(m_page->GetParts()->leaderboardsButton->IsVisible());
  EXPECT_TRUE(m_page->GetParts()->leaderboardsInfo->IsVisible());
  EXPECT_EQ(BoardAsked(), "");
}

}  // namespace
