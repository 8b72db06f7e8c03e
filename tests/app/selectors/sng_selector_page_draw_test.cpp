#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/selectors/lobby_game_selector_sng_play_sub_page.h"
#include "app/selectors/lobby_games_selector_sng_list_data_provider.h"
#include "app/selectors/lobby_games_selector_sng_page.h"
#include "foundation/record_members.h"
#include "libvint/animation/animation_creators.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/page_switch.h"
#include "libvint/widgets/pager_strip.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/gpu/png_writer.h"
#include "tests/app/selectors/selector_double_session.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using libvint::SRect;
using TndRecord::Member;

constexpr int32_t kSelectorWidth = 1024;
constexpr int32_t kSelectorHeight = 520;
constexpr SPixel kTheme6{255, 153, 0, 255};
constexpr SPixel kTheme9{76, 175, 80, 255};
constexpr SPixel kStripTab{51, 51, 51, 255};
constexpr SPixel kTicketMark{204, 204, 204, 255};

// The sit-and-go page on the asset set's records, fed by what the operator
// double answers to "getsngs" and "gettourtickets" over prosody, drawn by the
// software renderer on a stage of 1024 x 520, the lobby's smallest width.
class SngSelectorPageDrawTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    ASSERT_TRUE(m_double.IsRunning());
    m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
    ASSERT_NO_FATAL_FAILURE(Login());
    ASSERT_NO_FATAL_FAILURE(LoadScreen("lobby/sngSelector.rdf", kSelectorWidth, kSelectorHeight));
    ASSERT_TRUE(m_texts.LoadFile(AssetPath("lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetPath("lobby/sngSelector.rdf.bin"));
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterAnimationCreators(m_creator);
    libvint::RegisterWidgetCreators(m_creator);
    libvint::RegisterListViewCreators(m_creator);
    libvint::RegisterScrollAndPageCreators(m_creator);
    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(CTndVariant(), m_store.get());
  }
  void TearDown() override {
    m_page.reset();
    if (m_xmpp) m_xmpp->Shutdown();
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
    libvint::TndSetLocalizerOverride(nullptr);
    CAssetSetTest::TearDown();
  }

  // Logs u1 in at the double and connects; the store gets the session.
  void Login() { selectortest::LoginAtDouble(m_double, *m_store, m_poster, m_xmpp); }
  // Sends the command and hands the double's reply to the store.
  void Ask(bool (*send)(), const char* tag) {
    ASSERT_TRUE(send());
    selectortest::DeliverReplies(*m_poster, *m_store, m_harness.poster, tag);
  }
  STalmirSelectorServices Services() {
    STalmirSelectorServices services;
    services.store = m_store.get();
    services.currencyFormatter = m_formatter.get();
    services.localizer = &m_texts;
    services.creator = &m_creator;
    services.deviceOrientation = [] { return 2; };
    return services;
  }
  SRect BoundsOf(const libvint::CDisplayObject* object) const {
    SRect bounds;
    object->GetBounds(nullptr, bounds);
    return bounds;
  }

  COperatorDouble m_double;
  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store;
  std::shared_ptr<tndpokerlib::CRecordingPoster> m_poster = std::make_shared<tndpokerlib::CRecordingPoster>();
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  libvint::CLangLocalizer m_texts;
  libvint::CDisplayObjectsCreator m_creator;
  CTndVariant m_definitions;
  std::unique_ptr<CLobbyGamesSelectorSngPage> m_page;
};

TEST_F(SngSelectorPageDrawTest, TheDoublesQueuesInThePageAndTheOldSubPageGoneAfterASwitch) {
  ASSERT_NO_FATAL_FAILURE(Ask(tndpokerlib::TndSendGetSngs, "getsngs"));
  ASSERT_NO_FATAL_FAILURE(Ask(tndpokerlib::TndSendGetTourTickets, "gettourtickets"));

  m_page = std::make_unique<CLobbyGamesSelectorSngPage>(Services());
  m_page->SetViewCreationData(Member(m_definitions, "sngSelectorCreationData"));
  m_stage->Lock();
  ASSERT_TRUE(m_page->Create(m_stage->FindObjectByNameShared("lobbySDIContainerFrame"), m_definitions));
  ASSERT_TRUE(m_page->Show(true));
  m_stage->Unlock();
  ASSERT_EQ(4u, m_page->GetPageRecords().size());
  EXPECT_EQ(1, m_page->GetTicketsCount()) << "the one ticket tagged \"sng\"";

  // The 6-seat page: the rows of the double's Hold'em 6-seat queues in
  // buy-in order, the first one selected.
  auto* switcher = m_page->GetCurrentPagerObjects()->pageSwitch;
  ASSERT_NE(nullptr, switcher);
  auto* firstRoot = dynamic_cast<libvint::CDisplayObject*>(switcher->GetChildAt(0).get());
  ASSERT_NE(nullptr, firstRoot);
  auto* list = dynamic_cast<libvint::CListView*>(m_stage->FindObjectByNameUnder("sngPlayPageGamesListView", firstRoot));
  ASSERT_NE(nullptr, list);
  auto provider = std::dynamic_pointer_cast<CLobbyGamesSelectorSngListDataProvider>(list->GetDataProvider());
  ASSERT_NE(nullptr, provider);
  ASSERT_EQ(3, provider->GetCount());
  const auto money = [&](int64_t amount) { return std::string(m_formatter->FormatMoney(amount, 0).c_str()); };
  EXPECT_EQ(R"({"gameName":")" + money(100) + R"(","id":302,"players":"3/6"})",
            tndpokerlib::testing::ToJson(provider->GetItem(0)));
  EXPECT_EQ(R"({"gameName":")" + money(200) + R"(","id":303,"players":"0/6","showAuxImage0":true})",
            tndpokerlib::testing::ToJson(provider->GetItem(1)))
      << "the ticket for 2.00 with the queue's tags";
  EXPECT_EQ(303, provider->GetItemId(1));
  EXPECT_EQ(301, provider->GetItemId(2));
  m_stage->Lock();
  list->SetSelection(0);
  m_stage->RequestLayout();
  m_stage->UpdateLayout();
  m_stage->Unlock();
  const platform::gpu::SRgbaImage frame = Frame();
  const std::string picture =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "sng_selector_page.png")
          .string();
  ASSERT_TRUE(platform::gpu::WritePngFile(picture, frame));
  std::cout << "sit-and-go page: " << picture << "\n";

  // The strip: four tabs, the first with its underline in its record's colour.
  const SRect strip = BoundsOf(m_page->GetCurrentPagerObjects()->pagerStrip);
  EXPECT_GT(CountIn(frame, {strip.left, strip.top, strip.left + 180, strip.top + 36}, kStripTab), 180 * 30)
      << "the first tab's face";
  EXPECT_GT(CountIn(frame, {strip.left, strip.top + 36, strip.left + 180, strip.top + 40}, kTheme6), 150);
  EXPECT_EQ(0, CountIn(frame, {strip.left + 180, strip.top + 36, strip.left + 360, strip.top + 40}, kTheme9))
      << "the second tab is not selected";
  // The theme colour on the top band and the play button.
  const SRect band = BoundsOf(
      dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByNameUnder("sngPlayPageThemedObj0", firstRoot)));
  EXPECT_GT(CountIn(frame, band, kTheme6), (band.right - band.left) * 5);
  const SRect play = BoundsOf(
      dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByNameUnder("sngPlayPageButtonPlay", firstRoot)));
  EXPECT_GT(CountIn(frame, play, kTheme6), 200 * 48 / 2) << "the themed play button";
  // The selected row's highlight in the theme colour; the ticket marker on the second row.
  const SRect rows = BoundsOf(list);
  EXPECT_GT(CountIn(frame, {rows.left, rows.top, rows.right, rows.top + 44}, kTheme6), 380 * 44 / 2);
  EXPECT_EQ(0, CountIn(frame, {rows.left, rows.top + 44, rows.right, rows.top + 132}, kTheme6));
  EXPECT_GT(CountIn(frame, {rows.right - 40, rows.top + 44, rows.right, rows.top + 88}, kTicketMark), 150);
  EXPECT_EQ(0, CountIn(frame, {rows.right - 40, rows.top + 88, rows.right, rows.top + 132}, kTicketMark));
  EXPECT_EQ("Texas Hold'em", std::string(dynamic_cast<libvint::CTextField*>(
                                             m_stage->FindObjectByNameUnder("sngPlayPageTextGameTypeTitle", firstRoot))
                                             ->GetText()
                                             .c_str()));

  // To the 9-seat page: a second play sub-page; the first one goes.
  m_stage->Lock();
  m_page->SelectPage(1);
  switcher->AdvanceTime(16);
  m_stage->Unlock();
  ASSERT_EQ(0, m_page->OnMessage(switcher, libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED, CTndVariant(1)));
  EXPECT_EQ(2u, m_page->CountSubPagesOfType(1));
  EXPECT_FALSE(firstRoot->IsVisible()) << "the 6-seat page is hidden";
  auto* secondRoot = dynamic_cast<libvint::CDisplayObject*>(switcher->GetChildAt(1).get());
  ASSERT_NE(nullptr, secondRoot);
  EXPECT_TRUE(secondRoot->IsVisible());
  m_stage->Lock();
  m_stage->RequestLayout();
  m_stage->UpdateLayout();
  m_stage->Unlock();
  const platform::gpu::SRgbaImage switched = Frame();
  ASSERT_TRUE(platform::gpu::WritePngFile(
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "sng_selector_page_9.png")
          .string(),
      switched));
  EXPECT_EQ(0, CountIn(switched, band, kTheme6)) << "no trace of the 6-seat page";
  EXPECT_GT(CountIn(switched, band, kTheme9), (band.right - band.left) * 5);
  EXPECT_GT(CountIn(switched, {strip.left + 180, strip.top + 36, strip.left + 360, strip.top + 40}, kTheme9), 150)
      << "the second tab is selected now";
  EXPECT_EQ(0, CountIn(switched, {strip.left, strip.top + 36, strip.left + 180, strip.top + 40}, kTheme6));
  auto* secondList =
      dynamic_cast<libvint::CListView*>(m_stage->FindObjectByNameUnder("sngPlayPageGamesListView", secondRoot));
  ASSERT_NE(nullptr, secondList);
  ASSERT_NE(nullptr, secondList->GetDataProvider());
  EXPECT_EQ(1, secondList->GetDataProvider()->GetCount()) << "the one 9-seat queue";
  EXPECT_EQ(304, secondList->GetDataProvider()->GetItemId(0));

  // Every game and table size of the double: its jackpot queue is never listed.
  ASSERT_TRUE(provider->SetGameTypeFilter("", 0, true));
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < provider->GetCount(); ++i) ids.push_back(provider->GetItemId(i));
  EXPECT_EQ((std::vector<int32_t>{302, 303, 304, 305, 301}), ids) << "by buy-in; 306 is a jackpot queue";
}

}  // namespace
