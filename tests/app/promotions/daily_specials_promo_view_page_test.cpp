#include "app/promotions/daily_specials_promo_view_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libvint/core/device.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tests/app/promotions/daily_specials_fixture.h"
#include "app/promotions/daily_specials_promo_full_view.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using dailytest::kDay;
using dailytest::kMonday;

// The page's records: its configuration with one landscape parts set, the
// landscape layout (today's block with title, description, icon, the open
// button, read-more and the four-cell countdown; tomorrow's block).
const char* kDailySpecialsPageDefinitions = R"({
  dsWeekConfiguration: { scaleFactorItemSelected: 1.2 },
  defDailySpecialsPromoViewConfiguration: {
    langIdFormatEventTitle: "ds.title%d", langIdFormatEventDescription: "ds.description%d",
    langIdFormatEventDescriptionNonMonetary: "ds.descriptionFree%d",
    langIdPageHeaderCustomButtonLabel: "ds.fullView",
    childrenPatterns: { landscape: {
      containerTodayEventInfo: "0", textEventTitle: "0/0", textEventDescription: "0/1", imageEvent: "0/2",
      buttonOpenEventView: "0/3", readMoreLinkContainer: "0/4", containerGameStartCountdown: "0/5",
      objectsGameStartCountdownDigits: ["0", "1", "2", "3"],
      containerTomorrowEvent: "1", textTomorrowEventTitle: "1/0" } } },
  defDailySpecialsPromoViewLandscape: { type: "group", name: "dsPage", children: [
    { type: "group", children: [
      { type: "text", font: "DejaVuSans", font_size: 14, text: "", x: 10, y: 10 },
      { type: "text", font: "DejaVuSans", font_size: 12, text: "", x: 10, y: 40 },
      { type: "image", x: 300, y: 10, width: 40, height: 40 },
      { type: "quad", x: 10, y: 200, width: 100, height: 30 },
      { type: "quad", x: 120, y: 200, width: 100, height: 30 },
      { type: "group", x: 400, y: 10, children: [
        { type: "digitaldigit", stickTexture: "ui/white" }, { type: "digitaldigit", stickTexture: "ui/white" },
        { type: "digitaldigit", stickTexture: "ui/white" }, { type: "digitaldigit", stickTexture: "ui/white" } ] } ] },
    { type: "group", children: [ { type: "text", font: "DejaVuSans", font_size: 12, text: "", x: 10, y: 260 } ] } ] }
})";

const char* kDailySpecialsPageTexts = R"texts({ ds: {
  title7: "Bounty Monday", title8: "Turbo Tuesday", fullView: "Whole week",
  description7: "From {0} to {1} ({2})", descriptionFree7: "Free play {0}", description8: "Cash {0}" } })texts";

class CDailySpecialsPageTest : public dailytest::CDailySpecialsTest {
 protected:
  void SetUp() override {
    dailytest::CDailySpecialsTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_texts.LoadBuffer(kDailySpecialsPageTexts, "en_US", true));
    m_pageDefinitions = widgettest::Def(kDailySpecialsPageDefinitions);
    m_parent = Object("cpvPagesContainer")->GetSharedPtr();
    // 18:00 to 23:00 UTC of the Monday, a tournament event.
    Daily().event = dailytest::Event(7, kMonday + 18 * 3600, kMonday + 23 * 3600);
  }
  bool Make() {
    m_page = std::make_shared<CDailySpecialsPromoViewPage>();
    return m_page->Create(&m_item, m_parent, &m_pageDefinitions);
  }
  CDailySpecialsPromoViewPage::SParts& Parts() { return *m_page->GetParts(); }
  std::string Digits() {
    std::string text;
    for (tndpokerlib::CDigitalDigitCell* cell : Parts().digits) text += cell->GetChar() == '\0' ? ' ' : cell->GetChar();
    return text;
  }
  std::string Description() { return Parts().description->GetText().c_str(); }
  int32_t Message(uint32_t id, const CTndVariant& data = CTndVariant(), libvint::IDisplayObject* sender = nullptr) {
    return m_page->OnMessage(sender, id, data);
  }

  CTndVariant m_pageDefinitions;
  viewstest::CItem m_item{"dailyspecials", 1, 1};
  std::shared_ptr<libvint::IDisplayObject> m_parent;
  std::shared_ptr<CDailySpecialsPromoViewPage> m_page;
};

TEST_F(CDailySpecialsPageTest, CreateNeedsTheRecordsTheItemAndAStage) {
  struct SRow {
    const char* name;
    const char* custom;
    bool hubAnswers;
    bool withStage;
    bool created;
  };
  const SRow rows[] = {
      {"the default prefix", "{}", true, true, true},
      {"another prefix without its records", R"({ containerDefPrefix: "other" })", true, true, false},
      {"a prefix that is no text is empty", R"({ containerDefPrefix: 3 })", true, true, false},
      {"no daily-specials item", "{}", false, true, false},
      {"a parent without a stage", "{}", true, false, false},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.name);
    m_item.custom = widgettest::Def(row.custom);
    m_hub->answers = row.hubAnswers;
    std::shared_ptr<libvint::IDisplayObject> parent = m_parent;
    if (!row.withStage) parent = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "group", name: "off" })"));
    m_page = std::make_shared<CDailySpecialsPromoViewPage>();
    EXPECT_EQ(m_page->Create(&m_item, parent, &m_pageDefinitions), row.created);
  }
  m_item.custom = widgettest::Def("{}");
  m_hub->answers = true;
  ASSERT_TRUE(Make());
  EXPECT_FALSE(m_page->Create(&m_item, m_parent, &m_pageDefinitions)) << "created once";
  EXPECT_EQ(m_page->GetCustomButtonMessage(), 110311);
  EXPECT_EQ(std::string(m_page->GetCustomButtonText().c_str()), "Whole week");
}

TEST_F(CDailySpecialsPageTest, TheCountdownRoundsMinutesUpAndStopsAtTheStart) {
  Daily().event = dailytest::Event(7, kMonday + 13 * 3600, kMonday + 23 * 3600);
  m_now = Daily().event->start - (59 * 60 + 30);
  ASSERT_TRUE(Make());
  ASSERT_TRUE(m_page->Show(true));
  ASSERT_EQ(Parts().digits.size(), 4u);
  EXPECT_EQ(Digits(), "0100");
  EXPECT_TRUE(Parts().countdown->IsVisible());
  EXPECT_EQ(Parts().countdown->GetTimerInterval(), 1000);
  m_now = Daily().event->start - 181;
  EXPECT_EQ(Message(275, CTndVariant(), Parts().countdown), -1) << "the tick is passed on";
  EXPECT_EQ(Digits(), "0004");
  EXPECT_EQ(Message(275, CTndVariant(), Object("cpvOuterQuad")), -1);
  m_now = Daily().event->start;
  Message(275, CTndVariant(), Parts().countdown);
  EXPECT_EQ(Digits(), "0000");
  EXPECT_FALSE(Parts().countdown->IsVisible()) << "the countdown ends at the start";
  EXPECT_EQ(Parts().countdown->GetTimerInterval(), 0);
}

TEST_F(CDailySpecialsPageTest, NoCountdownForAMidnightStartOrAStartedEvent) {
  for (const int64_t start : {kMonday + kDay, kMonday + 11 * 3600}) {
    SCOPED_TRACE(start);
    Daily().event = dailytest::Event(7, start, start + 3600);
    ASSERT_TRUE(Make());
    ASSERT_TRUE(m_page->Show(true));
    EXPECT_FALSE(Parts().countdown->IsVisible());
    EXPECT_EQ(Parts().countdown->GetTimerInterval(), 0);
    EXPECT_TRUE(Parts().today->IsVisible());
    m_page->Show(false);
  }
}

TEST_F(CDailySpecialsPageTest, TodaysAndTomorrowsTextsAndIcon) {
  Daily().tomorrow = dailytest::Event(8, kMonday + kDay + 3600, kMonday + 2 * kDay);
  ASSERT_TRUE(Make());
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_TRUE(Parts().root->IsVisible());
  EXPECT_EQ(std::string(Parts().title->GetLangIdText().c_str()), "ds.title7");
  EXPECT_EQ(std::string(Parts().icon->GetTextureName().c_str()), "iconDailySpecialsEvent7");
  EXPECT_EQ(std::string(Parts().tomorrowTitle->GetLangIdText().c_str()), "ds.title8");
  EXPECT_TRUE(Parts().tomorrow->IsVisible());

  // The provider's new record, without tomorrow: its id and no tomorrow block.
  Daily().event = dailytest::Event(8, kMonday + 20 * 3600, kMonday + 22 * 3600);
  Daily().tomorrow.reset();
  EXPECT_EQ(Message(tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED, CTndVariant(7)), -1);
  EXPECT_EQ(std::string(Parts().title->GetLangIdText().c_str()), "ds.title8");
  EXPECT_EQ(Description(),
            "Cash 21:00\xC2\xA0"
            "CET");
  EXPECT_FALSE(Parts().tomorrow->IsVisible());

  Daily().event.reset();
  Message(tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED);
  EXPECT_FALSE(Parts().today->IsVisible()) << "a day without an event";
  EXPECT_TRUE(m_page->Show(false));
  EXPECT_FALSE(Parts().root->IsVisible());
  EXPECT_FALSE(m_page->Show(false));
}

// The description's times: the tagged tournaments' first and last start
// within the event, in the user's zone with a no-break space.
TEST_F(CDailySpecialsPageTest, DescriptionTimesComeFromTheTaggedTournaments) {
  const std::string nbsp = "\xC2\xA0";
  Daily().event->tableType = 1;
  Daily().event->gameTags = {"bounty"};
  AddTournament(kMonday + 21 * 3600, "late");
  AddTournament(kMonday + 18 * 3600, "early");
  AddTournament(kMonday + 17 * 3600, "before the event");
  AddTournament(kMonday + kDay, "after the event");
  ASSERT_TRUE(Make());
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_EQ(Description(), "From 19:00" + nbsp + "CET to 22:00" + nbsp + "CET (19:00-22:00" + nbsp + "CET)");
  EXPECT_EQ(tndpokerlib::testing::ToJson(m_store.tournaments.lastFilter), R"({"tags":["bounty"]})");

  // No tournament inside the event: the event's own times.
  m_store.tournaments.tournaments.clear();
  AddTournament(kMonday + 17 * 3600, "before the event");
  Message(libvint::VRM_LIBVINT_LANGUAGE_LOADED);
  EXPECT_EQ(Description(), "From 19:00" + nbsp + "CET to 00:00" + nbsp + "CET (19:00-00:00" + nbsp + "CET)");

  // A settings change without the zone changes nothing, one with it shows the new zone.
  Parts().description->SetText("untouched");
  Message(tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, widgettest::Def(R"({ sounds: 1 })"));
  EXPECT_EQ(Description(), "untouched");
  Message(tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, widgettest::Def(R"({ timeZone: "UTC" })"));
  EXPECT_EQ(Description(), "From 19:00" + nbsp + "CET to 00:00" + nbsp + "CET (19:00-00:00" + nbsp + "CET)");
}

TEST_F(CDailySpecialsPageTest, NonMonetaryMarketsReadTheirTextOnlyWhenTheLanguageHasIt) {
  m_hub->monetary = false;
  ASSERT_TRUE(Make());
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_EQ(Description(),
            "Free play 19:00\xC2\xA0"
            "CET");
  Daily().event = dailytest::Event(8, kMonday + 20 * 3600, kMonday + 22 * 3600);
  Message(tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED);
  EXPECT_EQ(Description(),
            "Cash 21:00\xC2\xA0"
            "CET")
      << "no free-play text for event 8";
}

// The times of the description: an end past year 9999 reads as its last
// day's, a start before 1970 as 1970's first minute, in the user's zone.
TEST_F(CDailySpecialsPageTest, DescriptionTimesOutsideTheCalendarAreClamped) {
  const std::string nbsp = "\xC2\xA0";
  EXPECT_EQ(std::string(TalmirFormatDailySpecialTimes("{0}|{1}|{2}", 0, UINT64_MAX).c_str()),
            "01:00" + nbsp + "CET|00:59" + nbsp + "CET|01:00-00:59" + nbsp + "CET");
}

TEST_F(CDailySpecialsPageTest, OpenEventPostsTheGameLinkThenClosesTheViews) {
  Daily().event->tableType = 0;
  Daily().event->games = {101};
  ASSERT_TRUE(Make());
  ASSERT_TRUE(m_page->Show(true));
  PostedMessages();
  EXPECT_EQ(Message(514, CTndVariant(), Parts().openEventButton), 0);
  const auto posted = PostedMessages();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].id, tndpokerlib::VRM_TNDPOKERLIB_SELECT_CASH_GAME);
  EXPECT_EQ(tndpokerlib::testing::ToJson(posted[0].data), R"({"selectGameId":101})");
  EXPECT_EQ(posted[1].id, tndpokerlib::VRM_TNDPOKERLIB_CLOSE_PROMOTIONS_VIEWS);

  Daily().event->tableType = 9;
  EXPECT_EQ(Message(514, CTndVariant(), Parts().openEventButton), 0) << "consumed without a link";
  EXPECT_EQ(Message(514, CTndVariant(), Parts().readMore), -1);
  EXPECT_TRUE(PostedMessages().empty());
}

TEST_F(CDailySpecialsPageTest, ReadMoreOpensTodaysLink) {
  ASSERT_TRUE(Make());
  ASSERT_TRUE(m_page->Show(true));
  m_page->OnReadMoreTouched(nullptr);
  EXPECT_EQ(m_container->Links(), std::vector<std::string>{"dailySpecialsRules"});
}

// The request to open the week's popup, shown or hidden; the popup then
// hears the messages the page does not take.
TEST_F(CDailySpecialsPageTest, TheRequestOpensTheWeekAlsoWhileHidden) {
  ASSERT_TRUE(Make());
  const CTndVariant request = widgettest::Def(R"({ eventId: 7 })");
  EXPECT_EQ(Message(tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_SELECT, request), 0);
  EXPECT_EQ(m_page->GetFullView(), nullptr) << "no popup object yet: the next request tries again";
  auto popup = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout",
    name: "dailySpecialsFullViewPopup", tag: { configurationDefId: "dsWeekConfiguration" }, children: [
      { type: "quad", name: "dailySpecialsFullViewPopupOuterQuad", layout_width: 10, layout_height: 10 } ] })"));
  m_stage->AddChild(popup);
  EXPECT_EQ(Message(tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_SELECT, request), 0);
  ASSERT_NE(m_page->GetFullView(), nullptr);
  EXPECT_TRUE(m_page->GetFullView()->IsShown());
  EXPECT_EQ(m_page->GetFullView()->GetRequestedEventId(), 7) << "no day of the week has it yet";
  EXPECT_FALSE(m_page->IsShown());

  auto* outer = Object("dailySpecialsFullViewPopupOuterQuad");
  EXPECT_EQ(Message(514, CTndVariant(), outer), 0) << "passed on to the popup, which closes";
  EXPECT_FALSE(m_page->GetFullView()->IsShown());
  EXPECT_EQ(Message(514, CTndVariant(), outer), -1);
  ASSERT_TRUE(m_page->Show(true));
  Message(tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_SELECT, request);
  EXPECT_TRUE(m_page->GetFullView()->IsShown());
  EXPECT_TRUE(m_page->Show(false));
  EXPECT_FALSE(m_page->GetFullView()->IsShown()) << "the page's hiding hides the popup";
}

TEST_F(CDailySpecialsPageTest, WithoutAPortraitLayoutNothingBindsInPortrait) {
  ASSERT_TRUE(Make());
  libvint::CDevice::GetInstance()->SetOrientationForTests(1);
  EXPECT_FALSE(m_page->Show(true));
  libvint::CDevice::GetInstance()->SetOrientationForTests(2);
  EXPECT_TRUE(m_page->Show(true));
}

}  // namespace
