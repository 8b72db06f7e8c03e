#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libvint/widgets/button.h"
#include "libvint/widgets/page_switch.h"
#include "tests/tndpokerlib/table/popups/break_popup_fixture.h"
#include "tndpokerlib/net/format_duration.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using breakpopuptest::CBreakPopupTest;

TEST_F(CBreakPopupTest, FirstBreakOfTheSessionOpensItsPageAndLaterBreaksTheLastOneInView) {
  MakePopup();
  EXPECT_FALSE(Root()->IsVisible());
  ASSERT_TRUE(m_popup->Show(true));
  Deliver();
  EXPECT_TRUE(Root()->IsVisible());
  EXPECT_EQ(m_popup->GetCurrentPage(), 0) << "the first-break page (look 1)";
  EXPECT_TRUE(m_settings["firstmttbreakofthesessionopened"].ToBool());
  EXPECT_TRUE(Named<libvint::CButton>("mttBreakPopupSelectPageButton0")->IsSelected());
  EXPECT_EQ(Named<libvint::CTextField>("mttBreakPopupInfoText")->GetLangIdText(), "mtt.break.info.stats");
  // The player turns to the play page, then closes the popup.
  Click("mttBreakPopupSelectPageButton1");
  EXPECT_EQ(m_popup->GetCurrentPage(), 1);
  EXPECT_TRUE(Named<libvint::CButton>("mttBreakPopupSelectPageButton1")->IsSelected());
  EXPECT_FALSE(Named<libvint::CButton>("mttBreakPopupSelectPageButton0")->IsSelected());
  EXPECT_EQ(Named<libvint::CTextField>("mttBreakPopupInfoText")->GetLangIdText(), "mtt.break.info.play");
  Click("mttBreakPopupExitButton");
  EXPECT_FALSE(Root()->IsVisible());
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_EQ(m_popup->GetCurrentPage(), 1) << "the page last in view";
  EXPECT_EQ(Posted(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_MTT_BREAK_POPUP_SHOWN,
                                             tndpokerlib::VRM_TNDPOKERLIB_MTT_BREAK_POPUP_CLOSED,
                                             tndpokerlib::VRM_TNDPOKERLIB_MTT_BREAK_POPUP_SHOWN}));
}

TEST_F(CBreakPopupTest, OpensTheDefaultPageWithAsManyTablesOpenAsAllowed) {
  m_openTables = 4;
  MakePopup();
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_EQ(m_popup->GetCurrentPage(), 1) << "the default page (look 2), even at the first break";
  EXPECT_TRUE(m_settings["firstmttbreakofthesessionopened"].ToBool());
  // A missing setting counts as seen: the default page again.
  m_settings.clear();
  m_openTables = 1;
  MakePopup();
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_EQ(m_popup->GetCurrentPage(), 1);
  EXPECT_TRUE(m_settings.empty());
}

TEST_F(CBreakPopupTest, CountsDownAndChangesColourWhenFiftyNineSecondsRemain) {
  MakePopup();
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_EQ(CounterText(), std::string(tndpokerlib::TndFormatDuration(300, false, true).c_str()));
  EXPECT_EQ(CounterColor(), 0xFFFFFFFFu) << "a colour without alpha is opaque";
  EXPECT_EQ(Root()->GetTimerInterval(), 500);
  TickAt(kStart + 300 - 60);
  EXPECT_EQ(CounterColor(), 0xFFFFFFFFu);
  TickAt(kStart + 300 - 59);
  EXPECT_EQ(CounterColor(), 0xFFFF6E40u);
  EXPECT_EQ(CounterText(), std::string(tndpokerlib::TndFormatDuration(59, false, true).c_str()));
}

TEST_F(CBreakPopupTest, ClosesThirtySecondsBeforeTheEndUnlessToldToWaitForIt) {
  MakePopup();
  ASSERT_TRUE(m_popup->Show(true));
  TickAt(kStart + 300 - 31);
  EXPECT_TRUE(m_popup->IsShown());
  TickAt(kStart + 300 - 30);
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_FALSE(Root()->IsVisible());
  EXPECT_EQ(Root()->GetTimerInterval(), 0);
  m_now = kStart;
  ASSERT_TRUE(m_popup->Show(true));
  m_popup->SetCloseAtBreakEnd(true);
  TickAt(kStart + 300 - 30);
  EXPECT_TRUE(m_popup->IsShown());
  TickAt(kStart + 300 - 1);
  EXPECT_TRUE(m_popup->IsShown());
  TickAt(kStart + 300);
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_EQ(Posted(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_MTT_BREAK_POPUP_SHOWN,
                                             tndpokerlib::VRM_TNDPOKERLIB_MTT_BREAK_POPUP_CLOSED,
                                             tndpokerlib::VRM_TNDPOKERLIB_MTT_BREAK_POPUP_SHOWN,
                                             tndpokerlib::VRM_TNDPOKERLIB_MTT_BREAK_POPUP_CLOSED}));
  // The flag was cleared by the hide: the next break closes early again.
  m_now = kStart;
  ASSERT_TRUE(m_popup->Show(true));
  TickAt(kStart + 300 - 30);
  EXPECT_FALSE(m_popup->IsShown());
  // A break end in the past closes at once.
  m_now = kStart;
  ASSERT_TRUE(m_popup->Show(true));
  m_popup->SetBreakEnd(kStart - 1);
  EXPECT_FALSE(m_popup->IsShown());
}

TEST_F(CBreakPopupTest, ShowsNothingForABreakOverOrEndingWithinItsClosingTime) {
  MakePopup();
  struct SCase {
    int64_t secondsLeft;
    bool untilTheEnd;
    bool shown;
  };
  const SCase cases[] = {{-5, false, false}, {0, true, false}, {30, false, false},
                         {31, false, true},  {30, true, true}, {1, true, true}};
  for (const SCase& c : cases) {
    m_record.SetKey("breakEnds", static_cast<uint64_t>(kStart + c.secondsLeft));
    m_now = kStart;
    m_popup->SetCloseAtBreakEnd(c.untilTheEnd);
    EXPECT_EQ(m_popup->Show(true), c.shown) << c.secondsLeft << " s left";
    EXPECT_EQ(m_popup->IsShown(), c.shown) << c.secondsLeft << " s left";
    EXPECT_EQ(Root()->IsVisible(), c.shown) << c.secondsLeft << " s left";
    if (c.shown) {
      EXPECT_NE(CounterText(), "");
    }
    m_popup->Show(false);
  }
}

TEST_F(CBreakPopupTest, HidesTheButtonContainerBelowTwoButtons) {
  CTndVariant* configuration = m_definitions.GetOrAdd("defMttBreakAdvancedPopupConfiguration");
  CTndVariant& pages = *configuration->GetOrAdd("subPagesSetupData")->GetOrAdd("supportedPages");
  CTndVariant play = *pages.GetVector()[1];
  play.GetOrAdd("availabilityFilter")->SetKey("pass", false);
  CTndVariant stats = *pages.GetVector()[0];
  stats.GetOrAdd("selectPageButtonProperties")->SetKey("textureNormal", "table/break_page_stats");
  CTndVariant kept;
  kept.PushBack(stats);
  kept.PushBack(play);
  pages = kept;
  MakePopup();
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_EQ(m_popup->GetPageCount(), 1) << "the filtered page is not used";
  EXPECT_TRUE(Named("mttBreakPopupSelectPageButton0")->IsVisible());
  EXPECT_FALSE(Named("mttBreakPopupSelectPageButton1")->IsVisible());
  EXPECT_FALSE(Named("mttBreakPopupSelectPageButton2")->IsVisible());
  EXPECT_FALSE(Named("mttBreakPopupContainerPageButtons")->IsVisible());
}

TEST_F(CBreakPopupTest, MakesEachPageOnceAndGivesItItsShowDataEachTime) {
  MakePopup();
  ASSERT_TRUE(m_popup->Show(true));
  Click("mttBreakPopupSelectPageButton1");
  Click("mttBreakPopupSelectPageButton0");
  Click("mttBreakPopupSelectPageButton1");
  auto* pageSwitch = Named<libvint::CPageSwitch>("mttBreakPopupPageSwitch");
  ASSERT_NE(pageSwitch, nullptr);
  EXPECT_EQ(m_popup->m_created, 2) << "pages are made once and reused";
  ASSERT_EQ(m_popup->m_doubles.size(), 2u);
  auto* play = m_popup->m_doubles[1];
  EXPECT_GE(play->m_shows, 2);
  ASSERT_FALSE(play->m_showData.empty());
  CTndVariant* game = nullptr;
  EXPECT_TRUE(play->m_showData.back().TryGet("game", &game));
  EXPECT_GE(m_popup->m_doubles[0]->m_hides, 1) << "a page leaving the view is hidden";
  // Messages the popup does not handle reach the pages.
  EXPECT_EQ(m_popup->OnMessage(nullptr, 4108, CTndVariant()), -1);
  EXPECT_EQ(play->m_messages.back(), 4108u);
}

TEST_F(CBreakPopupTest, AnOrientationChangeHidesThePopupAndTheResizeBringsItsPageBack) {
  MakePopup();
  ASSERT_TRUE(m_popup->Show(true));
  Click("mttBreakPopupSelectPageButton1");
  auto* play = m_popup->m_doubles[1];
  ASSERT_NE(play, nullptr);
  const int32_t hides = play->m_hides;
  m_popup->SetOrientation(1);
  EXPECT_FALSE(Root()->IsVisible());
  EXPECT_EQ(Root()->GetTimerInterval(), 0);
  EXPECT_EQ(play->m_hides, hides) << "pages stay shown across the change";
  m_popup->Resize(2, m_stage.get());
  EXPECT_TRUE(Root()->IsVisible());
  EXPECT_EQ(m_popup->GetCurrentPage(), 1);
  EXPECT_TRUE(Named<libvint::CButton>("mttBreakPopupSelectPageButton1")->IsSelected());
  EXPECT_EQ(Root()->GetTimerInterval(), 500) << "the counter runs again";
}

TEST_F(CBreakPopupTest, ShowsTheGameTypeOfTheRecordAndTheStake) {
  struct SCase {
    const char* game;
    const char* text;
  } cases[] = {{"Omaha", "T:common.gameType.omaha"},
               {"Omaha Hi-Lo", "T:common.gameType.texas"},
               {"Hold'em", "T:common.gameType.texas"}};
  for (const SCase& test : cases) {
    m_record.SetKey("game", test.game);
    MakePopup();
    m_popup->SetStakeText("$5.50");
    ASSERT_TRUE(m_popup->Show(true));
    EXPECT_EQ(std::string(Named<libvint::CTextField>("mttBreakPopupTextGameTypeInfo")->GetText().c_str()), test.text)
        << test.game;
    EXPECT_EQ(std::string(Named<libvint::CTextField>("mttBreakPopupTextGameStakeInfo")->GetText().c_str()), "$5.50");
    m_stage->RemoveChild(m_screen.get());
  }
}

}  // namespace
