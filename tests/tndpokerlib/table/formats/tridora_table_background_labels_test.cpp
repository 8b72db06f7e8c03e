#include "tndpokerlib/table/formats/tridora_table_background_labels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/display/stage.h"
#include "libvint/display/perspective_text_field.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tndpokerlib/table/formats/itridora_table_background_labels.h"

namespace {

using jackpottest::ParseJson;
using tndpokerlib::CTridoraTableBackgroundLabels;
using tndpokerlib::ITridoraTableBackgroundLabels;

constexpr uint32_t kGoldArgb = 0xFFFFC107;

class CBackgroundLabelsTest : public jackpottest::CJackpotViewsTest {
 protected:
  void SetUp() override {
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    m_root = PlaceList("tridoraTableBackgroundGameObjects", 800, 600);
    ASSERT_TRUE(m_root);
    ASSERT_TRUE(m_factories.tridoraTableBackgroundLabels);
    m_labels = m_factories.tridoraTableBackgroundLabels();
    ASSERT_TRUE(m_labels->Create(m_root, m_definitions));
  }
  libvint::CPerspectiveTextField* Field(const char* name) {
    return dynamic_cast<libvint::CPerspectiveTextField*>(m_stage->FindObjectByName(name));
  }
  // Text and visibility of a label, "-" when hidden.
  std::string Shown(const char* name) {
    libvint::CPerspectiveTextField* field = Field(name);
    if (field == nullptr) return "(none)";
    return field->IsVisible() ? std::string(field->GetText().c_str()) : "-";
  }
  // Pixels of the gold text colour in a band of rows.
  int32_t GoldIn(const platform::gpu::SRgbaImage& frame, int32_t top, int32_t bottom) {
    int32_t count = 0;
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = 0; x < 800; ++x) {
        const SPixel pixel = PixelAt(frame, x, y);
        count += pixel.r > 120 && pixel.g > 80 && pixel.b < 40;
      }
    }
    return count;
  }

  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<ITridoraTableBackgroundLabels> m_labels;
};

TEST_F(CBackgroundLabelsTest, MoneyAndTicketPrizesShowInTheirOwnFieldsAndEmptyTextsHide) {
  EXPECT_FALSE(m_root->IsVisible()) << "hidden until the first details";
  m_labels->SetTextColor(&kGoldArgb);
  m_labels->SetTexts("€1,000", "1st €600 2nd €400", "2", false);
  EXPECT_TRUE(m_labels->Show(true));
  EXPECT_FALSE(m_labels->Show(true)) << "already shown";
  EXPECT_TRUE(m_root->IsVisible());
  const struct {
    const char* main;
    const char* sub;
    const char* count;
    bool ticket;
    const char* mainShown;
    const char* ticketShown;
    const char* subShown;
    const char* countShown;
  } cases[] = {
      {"€1,000", "1st €600 2nd €400", "2", false, "€1,000", "-", "1st €600 2nd €400", "2"},
      {"€50", "", "", true, "-", "€50", "-", "-"},
      {"", "1st €1 2nd €2 3rd €3", "3", false, "-", "-", "1st €1 2nd €2 3rd €3", "3"},
      {"", "", "", true, "-", "-", "-", "-"},
  };
  for (const auto& c : cases) {
    m_labels->SetTexts(c.main, c.sub, c.count, c.ticket);
    EXPECT_EQ(Shown("table_background_main_text"), c.mainShown) << c.main << c.ticket;
    EXPECT_EQ(Shown("table_background_main_ticket_text"), c.ticketShown) << c.main << c.ticket;
    EXPECT_EQ(Shown("table_background_sub_text"), c.subShown) << c.sub;
    EXPECT_EQ(Shown("table_background_prizescount_text"), c.countShown) << c.count;
  }
}

TEST_F(CBackgroundLabelsTest, TheCountTakesTheConfiguredOpacityAtEveryColour) {
  libvint::CPerspectiveTextField* count = Field("table_background_prizescount_text");
  ASSERT_NE(count, nullptr);
  count->SetAlpha(0.9f);
  m_labels->SetTextColor(&kGoldArgb);
  EXPECT_FLOAT_EQ(count->GetAlpha(), 0.4f) << "\"backgroundPrizeCountOpacity\" of the definition's variables";
  EXPECT_FLOAT_EQ(Field("table_background_main_text")->GetAlpha(), 1.0f) << "only the count";
  count->SetAlpha(0.9f);
  m_labels->SetTextColor(&kGoldArgb);
  EXPECT_FLOAT_EQ(count->GetAlpha(), 0.4f) << "again at the next colour";

  CTridoraTableBackgroundLabels plain;
  ASSERT_TRUE(plain.Create(m_root, ParseJson(R"({"variables": {"other": 1}})")));
  count->SetAlpha(0.9f);
  plain.SetTextColor(&kGoldArgb);
  EXPECT_FLOAT_EQ(count->GetAlpha(), 0.9f) << "without the key the alpha is the text's own";
  CTridoraTableBackgroundLabels noVariables;
  ASSERT_TRUE(noVariables.Create(m_root, ParseJson(R"({"variables": 3})")));
  noVariables.SetTextColor(&kGoldArgb);
  EXPECT_FLOAT_EQ(count->GetAlpha(), 0.9f);
}

TEST_F(CBackgroundLabelsTest, TheFeltShowsTheTextsInTheirColourAndTheCountDimmer) {
  m_labels->SetTextColor(&kGoldArgb);
  m_labels->SetTexts("$1,000", "1st $600 2nd $400", "2", false);
  ASSERT_TRUE(m_labels->Show(true));
  const platform::gpu::SRgbaImage frame = LockedFrame();
  Keep(frame, "jackpot_background_labels.png");
  const int32_t main = GoldIn(frame, 220, 284);
  EXPECT_GT(main, 300) << "the amount";
  EXPECT_GT(GoldIn(frame, 296, 326), 100) << "the places";
  EXPECT_EQ(GoldIn(frame, 0, 160) + GoldIn(frame, 340, 600), 0) << "nothing outside the labels";
  // The count at 0.4: lit, but no pixel as bright as the amount's brightest.
  int32_t brightestMain = 0;
  int32_t brightestCount = 0;
  for (int32_t x = 0; x < 800; ++x) {
    for (int32_t y = 220; y < 284; ++y) brightestMain = std::max<int32_t>(brightestMain, PixelAt(frame, x, y).r);
    for (int32_t y = 170; y < 210; ++y) brightestCount = std::max<int32_t>(brightestCount, PixelAt(frame, x, y).r);
  }
  EXPECT_GT(brightestCount, 40) << "the count is drawn";
  EXPECT_LT(brightestCount, brightestMain * 6 / 10) << "at 0.4 of the colour";
}

TEST_F(CBackgroundLabelsTest, AResizeReappliesEverythingOnTheNewStageOnlyWhileShown) {
  m_labels->SetTextColor(&kGoldArgb);
  m_labels->SetTexts("€70", "", "4", true);
  auto other = std::make_shared<libvint::CStage>(Window(0).Get());
  other->SetSize(800, 600);
  other->Lock();
  PlaceOn(*other, "tridoraTableBackgroundGameObjects", 800, 600);
  other->Unlock();
  m_labels->Resize(1, other.get());
  auto* ticket =
      dynamic_cast<libvint::CPerspectiveTextField*>(other->FindObjectByName("table_background_main_ticket_text"));
  ASSERT_NE(ticket, nullptr);
  EXPECT_EQ(std::string(ticket->GetText().c_str()), "") << "hidden: only the stage is stored";
  ASSERT_TRUE(m_labels->Show(true)) << "binds the new stage";
  m_labels->Resize(2, other.get());
  EXPECT_EQ(std::string(ticket->GetText().c_str()), "€70");
  EXPECT_TRUE(ticket->IsVisible());
  EXPECT_FALSE(other->FindObjectByName("table_background_main_text")->IsVisible());
  EXPECT_TRUE(other->FindObjectByName("3dscene_table_background_texts")->IsVisible());
  EXPECT_FLOAT_EQ(
      dynamic_cast<libvint::CDisplayObject*>(other->FindObjectByName("table_background_prizescount_text"))->GetAlpha(),
      0.4f);
  other->Lock();
  other->RemoveChildren(0, -1);
  other->Unlock();
}

TEST_F(CBackgroundLabelsTest, CreateNeedsANamedRootOnAStage) {
  CTridoraTableBackgroundLabels labels;
  EXPECT_FALSE(labels.Create(nullptr, m_definitions));
  auto loose = std::make_shared<libvint::CDisplayObject>();
  loose->SetName("3dscene_table_background_texts");
  EXPECT_FALSE(labels.Create(loose, m_definitions)) << "no stage";
  EXPECT_FALSE(labels.Show(true)) << "nothing without a stage";
}

}  // namespace
