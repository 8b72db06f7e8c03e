#include "app/promotions/phased_mtt_virtual_promo_view_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libvint/display/text_field.h"
#include "tests/app/promotions/virtual_promo_fixture.h"
#include "tndpokerlib/controls/digital_digit_cell.h"

namespace {

using virtualtest::kHour;
using virtualtest::kMonday;
using virtualtest::Unbreakable;

// The landscape layout: read-more, the open button, the period and start
// texts, two rows, four prize cells (units first).
const char* kPhasedMttPageDefinitions = R"({
  defPhasedMTTVirtualPromoViewPageLandscape: { type: "group", name: "ph", children: [
    { type: "quad", name: "phReadMoreLayout", x: 10, y: 250, width: 80, height: 20 },
    { type: "button", name: "phButtonOpenTournaments", x: 10, y: 60, width: 150, height: 30 },
    { type: "text", name: "phTextPhase1Period", font: "DejaVuSans", font_size: 12, text: "", x: 10, y: 10 },
    { type: "text", name: "phTextPhase2Start", font: "DejaVuSans", font_size: 12, text: "", x: 10, y: 30 },
    { type: "group", name: "phContainerTourItems", x: 10, y: 150, children: [
      { type: "text", font: "DejaVuSans", font_size: 12, text: "", y: 0 },
      { type: "text", font: "DejaVuSans", font_size: 12, text: "", y: 20 } ] },
    { type: "group", x: 300, y: 10, children: [
      { type: "digitaldigit", name: "phPrizepoolValueDigit3", stickTexture: "ui/white", x: 0 },
      { type: "digitaldigit", name: "phPrizepoolValueDigit2", stickTexture: "ui/white", x: 20 },
      { type: "digitaldigit", name: "phPrizepoolValueDigit1", stickTexture: "ui/white", x: 40 },
      { type: "digitaldigit", name: "phPrizepoolValueDigit0", stickTexture: "ui/white", x: 60 } ] } ] }
})";

const char* kPhasedMttPageTexts = R"texts({
  common: { text: { monthAbbrev: { month1: "Jan" } } },
  ph: { period: "Phase 1: {0}to {1}", start: "Final: {0}", list: "Qualifiers" } })texts";

class CPhasedPageTest : public virtualtest::CVirtualPageTest {
 protected:
  void SetUp() override {
    virtualtest::CVirtualPageTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_texts.LoadBuffer(kPhasedMttPageTexts, "en_US", true));
    m_definitions = widgettest::Def(kPhasedMttPageDefinitions);
    m_item.custom = widgettest::Def(
        R"({ langIdPhase1Period: "ph.period", langIdPhase2Start: "ph.start",
             langIdPhase1OpenButtonLabel: "ph.list", promoInfoText: "Two phases" })");
  }
  void TearDown() override {
    m_page.reset();
    virtualtest::CVirtualPageTest::TearDown();
  }
  bool MakeAndShow() {
    m_page = std::make_shared<CPhasedMTTVirtualPromoViewPage>();
    return m_page->Create(&m_item, m_parent, &m_definitions) && m_page->Show(true);
  }
  CPhasedMTTVirtualPromoViewPage::SParts& Parts() { return *m_page->GetParts(); }
  // The cells as read left to right.
  std::string Digits() {
    std::string text;
    for (auto cell = Parts().prizeDigits.rbegin(); cell != Parts().prizeDigits.rend(); ++cell)
      text += (*cell)->GetChar() == '\0' ? ' ' : (*cell)->GetChar();
    return text;
  }
  void Add(const char* json, int64_t time) {
    CTndVariant record = widgettest::Def(json);
    record.SetKey("time", CTndVariant().SetUInt64(static_cast<uint64_t>(time)));
    m_store.tournaments.tournaments.push_back(record);
  }
  // The final at 20:00 with a pool above 2^31 cents.
  void AddFinal(const char* prizePool = "3000000000") {
    CTndVariant record = widgettest::Def(R"({ tname: "Final", trid: 77, firstPlayedLevel: 5 })");
    record.SetKey("prizePool", prizePool);
    record.SetKey("time", CTndVariant().SetUInt64(static_cast<uint64_t>(kMonday + 20 * kHour)));
    m_store.tournaments.tournaments.push_back(record);
  }

  CTndVariant m_definitions;
  std::shared_ptr<CPhasedMTTVirtualPromoViewPage> m_page;
};

TEST(PhasedPrizeDigitsTest, WholeUnitsUnitsFirstAndNinesWhenTheCellsCannotHoldThem) {
  struct SRow {
    int64_t cents;
    size_t cells;
    const char* digits;
  };
  const SRow rows[] = {
      {0, 4, "0"},
      {99, 4, "0"},
      {12345, 4, "321"},
      {999999, 4, "9999"},
      {1000000, 4, "9999"},
      {-500, 4, "0"},
      {3000000000, 8, "00000003"},
      {3000000000, 7, "9999999"},
      {INT64_MAX, 4, "9999"},
      {12345, 0, ""},
  };
  for (const SRow& row : rows)
    EXPECT_EQ(CPhasedMTTVirtualPromoViewPage::PrizeDigits(row.cents, row.cells), row.digits) << row.cents;
}

TEST_F(CPhasedPageTest, ClassifiesQualifiersAndTheFinal) {
  m_now = kMonday + 12 * kHour;
  // Qualifier rules: a last level and a target; open registration or not started.
  Add(R"({ tname: "Q open", lastPlayedLevel: 8, targetTournament: 77, tournamentStatus: "RUNNING",
           registrationCloses: 1767621600 })",
      kMonday + 13 * kHour);
  Add(R"({ tname: "Q closed", lastPlayedLevel: 8, targetTournament: 77, tournamentStatus: "RUNNING",
           registrationCloses: 1767600000 })",
      kMonday + 13 * kHour);
  Add(R"({ tname: "Q not started", lastPlayedLevel: "8", targetTournament: "77",
           tournamentStatus: "NOT_STARTED" })",
      kMonday + 14 * kHour);
  Add(R"({ tname: "No target", lastPlayedLevel: 8, tournamentStatus: "NOT_STARTED" })", kMonday + 14 * kHour);
  Add(R"({ tname: "Level 0", lastPlayedLevel: 0, targetTournament: 77, tournamentStatus: "NOT_STARTED" })",
      kMonday + 14 * kHour);
  Add(R"({ tname: "Q ended", lastPlayedLevel: 8, targetTournament: 77, tournamentStatus: "ENDED" })",
      kMonday + 15 * kHour);
  Add(R"({ tname: "Q late", lastPlayedLevel: 8, targetTournament: 77, tournamentStatus: "NOT_STARTED" })",
      kMonday + 16 * kHour);
  // A cancelled final comes first but gives nothing.
  Add(R"({ tname: "Old final", trid: 66, firstPlayedLevel: 1, prizePool: 500, tournamentStatus: "CANCELLED" })",
      kMonday + 19 * kHour);
  AddFinal();
  ASSERT_TRUE(MakeAndShow());

  EXPECT_EQ(ShownRows(Parts().rowTexts),
            (std::vector<std::string>{"5 Jan, 13:00 - Q open", "5 Jan, 14:00 - Q not started"}))
      << "a third qualifier finds no row";
  EXPECT_TRUE(m_page->AreQualifiersListed());
  EXPECT_TRUE(Parts().rows->IsVisible());
  EXPECT_EQ(m_page->GetTargetTournamentId(), 77u);
  // 3,000,000,000 cents: 30,000,000 on four cells reads all nines.
  EXPECT_EQ(Digits(), "9999");
  EXPECT_EQ(std::string(Parts().phase2Start->GetText().c_str()), "Final: " + Unbreakable("5 Jan, 20:00 "));
  EXPECT_EQ(std::string(Parts().phase1Period->GetText().c_str()),
            "Phase 1: " + Unbreakable("5 Jan, 18:00 ") + "to " + Unbreakable("12 Jan, 23:00 "));
  EXPECT_TRUE(Parts().openButton->IsVisible());
  EXPECT_EQ(std::string(Parts().openButtonLabel->GetText().c_str()), "Qualifiers");

  PostedMessages();
  EXPECT_EQ(m_page->OnMessage(Parts().openButton, 514, CTndVariant()), 0);
  const auto posted = PostedMessages();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].id, 110250u);
  EXPECT_EQ(std::string(virtualtest::At(virtualtest::At(posted[0].data, "externalFilterSetupData"), "tags")
                            .GetVector()
                            .at(0)
                            ->ToString()
                            .c_str()),
            "freerollWeek");
}

TEST_F(CPhasedPageTest, WithoutQualifiersTheButtonOpensTheFinalsLobby) {
  AddFinal("123400");
  ASSERT_TRUE(MakeAndShow());
  EXPECT_FALSE(m_page->AreQualifiersListed());
  EXPECT_FALSE(Parts().rows->IsVisible());
  EXPECT_EQ(Digits(), "1234");
  EXPECT_EQ(std::string(Parts().openButtonLabel->GetText().c_str()), "GO TO TOURNAMENT");
  PostedMessages();
  EXPECT_EQ(m_page->OnMessage(Parts().openButton, 514, CTndVariant()), 0);
  const auto posted = PostedMessages();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].id, 110206u);
  EXPECT_EQ(posted[0].data.GetType(), CTndVariant::TYPE_UINT64) << "the bare id";
  EXPECT_EQ(posted[0].data.ToUInt64(), 77u);

  // Once the final has started: no pool, no start, and hidden leaves nothing to open.
  m_now = kMonday + 21 * kHour;
  ASSERT_TRUE(m_page->Show(false));
  EXPECT_EQ(m_page->GetTargetTournamentId(), 0u);
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_EQ(Digits(), "    ");
  EXPECT_EQ(std::string(Parts().phase2Start->GetText().c_str()), "Final: N/A");
  EXPECT_TRUE(Parts().openButton->IsVisible()) << "the final's lobby stays reachable";
}

TEST_F(CPhasedPageTest, NothingToOpenHidesTheButton) {
  m_item.hasPeriod = false;
  ASSERT_TRUE(MakeAndShow());
  EXPECT_FALSE(Parts().openButton->IsVisible());
  EXPECT_EQ(std::string(Parts().phase1Period->GetText().c_str()), "Phase 1: N/Ato N/A");
  PostedMessages();
  EXPECT_EQ(m_page->OnMessage(Parts().openButton, 514, CTndVariant()), 0);
  EXPECT_TRUE(PostedMessages().empty());
}

}  // namespace
