#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/promotions/generic_mtt_virtual_promo_view_page.h"
#include "app/promotions/highroller_nights_virtual_promo_view_page.h"
#include "app/promotions/phased_mtt_virtual_promo_view_page.h"
#include "app/promotions/series_mtt_virtual_promo_view_page.h"
#include "foundation/object.h"
#include "libvint/display/text_field.h"
#include "platform/folders.h"
#include "tests/app/promotions/virtual_promo_fixture.h"
#include "tests/libvint/media/media_test_files.h"
#include "tndpokerlib/controls/digital_digit_cell.h"

namespace {

using virtualtest::kHour;
using virtualtest::kMonday;

// The lobby's records of the four pages, filled from the test's data: every
// object the code looks for is in the records.
class CVirtualPageRecordsTest : public virtualtest::CVirtualPageTest {
 protected:
  void SetUp() override {
    virtualtest::CVirtualPageTest::SetUp();
    if (HasFatalFailure()) return;
    const std::vector<uint8_t> bytes =
        mediatest::ReadFile(platform::folders::ExecutableDirectory() + "/assets/lobby/lobby-Desktop.rdf.bin");
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_records = CTndVariant(definition.GetEntries());
    ASSERT_TRUE(m_texts.LoadBuffer(R"({ common: { text: { monthAbbrev: { month1: "Jan" } } } })", "en_US", true));
    AddTournament(R"({ tname: "Freeroll Week #1", tournamentStatus: "NOT_STARTED", lastPlayedLevel: 6,
                       targetTournament: 900 })",
                  kMonday + 19 * kHour);
    AddTournament(R"({ tname: "Final", trid: 900, firstPlayedLevel: 7, prizePool: "250000000000" })",
                  kMonday + 22 * kHour);
  }
  void AddTournament(const char* json, int64_t time) {
    CTndVariant record = widgettest::Def(json);
    record.SetKey("time", CTndVariant().SetUInt64(static_cast<uint64_t>(time)));
    m_store.tournaments.tournaments.push_back(record);
  }
  CTndVariant m_records;
};

TEST_F(CVirtualPageRecordsTest, EveryPageFindsItsObjectsInTheLobbyRecords) {
  {
    m_item.custom = widgettest::Def(
        R"({ pageConfigurationDefId: "virtualPromoGenericMTTPageConfiguration", leaderboardProviderId: "board" })");
    CGenericMTTVirtualPromoViewPage page;
    ASSERT_TRUE(page.Create(&m_item, m_parent, &m_records));
    ASSERT_TRUE(page.Show(true));
    const auto& parts = *page.GetParts();
    EXPECT_NE(parts.tournamentsButton, nullptr);
    EXPECT_NE(parts.leaderboardsButton, nullptr);
    EXPECT_NE(parts.readMore, nullptr);
    EXPECT_NE(parts.activationInfo, nullptr);
    EXPECT_EQ(parts.rowTexts.size(), 6u);
    EXPECT_EQ(ShownRows(parts.rowTexts).size(), 2u);
    ASSERT_NE(parts.promoInfo, nullptr);
    EXPECT_EQ(std::string(parts.promoInfo->GetLangIdText().c_str()), "virtualPromoPage.text.genericInfo");
    ASSERT_TRUE(page.Show(false));
  }
  {
    m_item.custom = widgettest::Def("{}");
    CPhasedMTTVirtualPromoViewPage page;
    ASSERT_TRUE(page.Create(&m_item, m_parent, &m_records));
    ASSERT_TRUE(page.Show(true));
    const auto& parts = *page.GetParts();
    EXPECT_NE(parts.openButton, nullptr);
    EXPECT_NE(parts.readMore, nullptr);
    EXPECT_NE(parts.promoInfo, nullptr);
    EXPECT_NE(parts.phase1Period, nullptr);
    EXPECT_NE(parts.phase2Start, nullptr);
    EXPECT_EQ(ShownRows(parts.rowTexts), std::vector<std::string>{"5 Jan, 19:00 - Freeroll Week #1"});
    // 2,500,000,000 whole units on eight cells, units first.
    ASSERT_EQ(parts.prizeDigits.size(), 8u);
    std::string digits;
    for (auto cell = parts.prizeDigits.rbegin(); cell != parts.prizeDigits.rend(); ++cell)
      digits += (*cell)->GetChar() == '\0' ? ' ' : (*cell)->GetChar();
    EXPECT_EQ(digits, "99999999");
    ASSERT_TRUE(page.Show(false));
  }
  {
    CSeriesMTTVirtualPromoViewPage page;
    ASSERT_TRUE(page.Create(&m_item, m_parent, &m_records));
    ASSERT_TRUE(page.Show(true));
    const auto& parts = *page.GetParts();
    EXPECT_NE(parts.tournamentsButton, nullptr);
    EXPECT_NE(parts.leaderboardsButton, nullptr);
    EXPECT_NE(parts.period, nullptr);
    EXPECT_NE(parts.leaderboardsInfo, nullptr);
    EXPECT_NE(parts.activationInfo, nullptr);
    EXPECT_NE(parts.readMore, nullptr);
    EXPECT_EQ(parts.rowTexts.size(), 4u);
    ASSERT_TRUE(page.Show(false));
  }
  {
    m_item.custom = widgettest::Def(R"({ promoInfoText: "Nights" })");
    CHighrollerNightsVirtualPromoViewPage page;
    ASSERT_TRUE(page.Create(&m_item, m_parent, &m_records));
    ASSERT_TRUE(page.Show(true));
    EXPECT_NE(page.GetParts()->readMore, nullptr);
    ASSERT_NE(page.GetParts()->promoInfo, nullptr);
  }
}

}  // namespace
