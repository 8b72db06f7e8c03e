#include "app/promotions/daily_specials_current_leader_table_lable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tests/app/promotions/daily_specials_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using dailytest::kMonday;

const char* kDefinitions = R"({ dsLabelConfig: { events: {
  "7": { colorTableLabel: "4294901760", textureTableLabel: "ui/circle" },
  "8": { colorTableLabel: 4278255360 } } } })";

// The label's container with an icon of the test's size and a text of 20
// pixels' line.
std::string Label(int width, int height) {
  return R"({ type: "group", name: "dsLabel", tag: { configurationDefId: "dsLabelConfig" }, x: 100, y: 100,
    visible: false, children: [
    { type: "image", name: "dsLabelImage", layout_width: )" +
         std::to_string(width) + ", layout_height: " + std::to_string(height) + R"( },
    { type: "text", name: "dsLabelText", font: "mono", font_size: 17, text: "" } ] })";
}

class CLeaderLabelTest : public dailytest::CDailySpecialsTest {
 protected:
  void SetUp() override {
    dailytest::CDailySpecialsTest::SetUp();
    if (HasFatalFailure()) return;
    m_definitions = widgettest::Def(kDefinitions);
    Daily().event = dailytest::Event(7, kMonday + 13 * 3600, kMonday + 23 * 3600);
  }
  bool Make(int iconWidth = 40, int iconHeight = 40, const char* definitions = nullptr) {
    m_object = Creator().CreateFromDefinition(widgettest::Def(Label(iconWidth, iconHeight)));
    m_stage->AddChild(m_object);
    m_label = std::make_shared<CDailySpecialsCurrentLeaderTableLable>(this, &Daily());
    return m_label->Create(m_object, definitions != nullptr ? widgettest::Def(definitions) : m_definitions);
  }
  CDailySpecialsCurrentLeaderTableLable::SParts& Parts() { return *m_label->GetParts(); }
  std::string Text() { return Parts().text->GetText().c_str(); }

  CTndVariant m_definitions;
  std::shared_ptr<libvint::CDisplayObject> m_object;
  std::shared_ptr<CDailySpecialsCurrentLeaderTableLable> m_label;
};

TEST_F(CLeaderLabelTest, CreateNeedsItsConfigurationWithEvents) {
  EXPECT_FALSE(Make(40, 40, "{}"));
  EXPECT_FALSE(Make(40, 40, R"({ dsLabelConfig: { marginTopTextField: 2 } })"));
  EXPECT_TRUE(Make());
  auto without = std::make_shared<CDailySpecialsCurrentLeaderTableLable>(this, nullptr);
  EXPECT_FALSE(without->Create(m_object, m_definitions)) << "no daily specials item";
  auto unowned = std::make_shared<CDailySpecialsCurrentLeaderTableLable>(nullptr, &Daily());
  EXPECT_FALSE(unowned->Create(m_object, m_definitions));
}

// The text sits on the block's bottom, pushed down by the top margin; the
// icon's width and the left margin put it to the icon's right.
TEST_F(CLeaderLabelTest, TheBlockIsLaidOutAroundIconAndText) {
  Daily().leaders[7] = {"Rhea", 123456789};
  Daily().leaders[8] = {"Rhea", 123456789};
  struct SRow {
    const char* name;
    int32_t event;  // 8 has no icon texture
    int iconWidth, iconHeight;
    int textX, textY, height;
  };
  // The text of 17-pixel mono is 20 high.
  const SRow rows[] = {
      {"icon 40 high, text 20 high", 7, 40, 40, 60, 25, 40},
      {"an icon of no width: no margin", 8, 0, 40, 0, 25, 40},
      {"an icon lower than the text", 7, 30, 10, 50, 5, 20},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.name);
    if (m_object) m_stage->RemoveChild(m_object.get());
    Daily().event = dailytest::Event(row.event, kMonday + 13 * 3600, kMonday + 23 * 3600);
    ASSERT_TRUE(Make(row.iconWidth, row.iconHeight));
    ASSERT_TRUE(m_label->Show(true));
    EXPECT_EQ(Text(), "Rhea - 1,234,567.89 BB");
    ASSERT_EQ(Parts().text->GetHeight(), 20);
    EXPECT_EQ(Parts().text->GetX(), row.textX);
    EXPECT_EQ(Parts().text->GetY(), row.textY);
    EXPECT_EQ(Parts().container->GetWidth(), row.textX + Parts().text->GetWidth());
    EXPECT_EQ(Parts().container->GetHeight(), row.height);
    EXPECT_TRUE(Parts().container->IsVisible());
  }
  Daily().event = dailytest::Event(7, kMonday + 13 * 3600, kMonday + 23 * 3600);
  if (m_object) m_stage->RemoveChild(m_object.get());
  ASSERT_TRUE(Make());
  ASSERT_TRUE(m_label->Show(true));
  EXPECT_EQ(Parts().icon->GetColor(), 4294901760u) << "the colour written as a decimal text";
  EXPECT_EQ(std::string(Parts().icon->GetTextureName().c_str()), "ui/circle");
  EXPECT_EQ(Parts().text->GetColor(), 4294901760u);
}

TEST_F(CLeaderLabelTest, ShowNeedsTodaysStyledEvent) {
  Daily().leaders[9] = {"Rhea", 100};
  for (const int32_t today : {0, 9}) {
    SCOPED_TRACE(today);
    Daily().event = today == 0 ? nullptr : dailytest::Event(today, kMonday + 13 * 3600, kMonday + 23 * 3600);
    ASSERT_TRUE(Make());
    EXPECT_FALSE(m_label->Show(true));
    EXPECT_FALSE(m_label->IsShown());
    EXPECT_FALSE(m_object->IsVisible());
    m_stage->RemoveChild(m_object.get());
  }
}

// The table's leaderboard feeds the label: 109036 of its own event only,
// from no display object; before the event has a leader the block hides.
TEST_F(CLeaderLabelTest, TheLeaderAppearsOnceTheEventHasOne) {
  m_now = kMonday + 12 * 3600;
  ASSERT_TRUE(Make());
  ASSERT_TRUE(m_label->Show(true));
  EXPECT_TRUE(m_label->IsShown());
  EXPECT_FALSE(Parts().container->IsVisible()) << "no leader yet";
  m_now = kMonday + 13 * 3600 + 60;
  Daily().leaders[7] = {"Rhea", 250};
  const CTndVariant other = widgettest::Def(R"({ eventId: 8 })");
  const CTndVariant own = widgettest::Def(R"({ eventId: "7" })");
  EXPECT_EQ(m_label->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_LEADER_UPDATED, other), -1);
  EXPECT_FALSE(Parts().container->IsVisible()) << "another event";
  EXPECT_EQ(m_label->OnMessage(m_object.get(), tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_LEADER_UPDATED, own), -1);
  EXPECT_FALSE(Parts().container->IsVisible()) << "from a display object";
  EXPECT_EQ(m_label->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_LEADER_UPDATED, own), -1);
  EXPECT_TRUE(Parts().container->IsVisible());
  EXPECT_EQ(Text(), "Rhea - 2.50 BB");
  EXPECT_EQ(Daily().watchersAdded, 0) << "the label watches no leaderboard of its own";

  // A score beyond the signed range reads as the largest the formatter takes.
  Daily().leaders[7] = {"Max", UINT64_MAX};
  m_label->UpdateText();
  EXPECT_EQ(Text().rfind("Max - 92,233,720,368,547,758.07 BB", 0), 0u) << Text();

  m_label->SetOrientation(1);
  EXPECT_EQ(Text(), "");
  EXPECT_TRUE(Parts().icon->GetTextureName().empty());
  EXPECT_FALSE(Parts().container->IsVisible());
  m_label->Resize(2, m_stage.get());
  EXPECT_TRUE(Parts().container->IsVisible());
  EXPECT_EQ(std::string(Parts().icon->GetTextureName().c_str()), "ui/circle");
  EXPECT_TRUE(m_label->Show(false));
  EXPECT_EQ(m_label->GetEventId(), 0);
  EXPECT_FALSE(Parts().container->IsVisible());
}

}  // namespace
