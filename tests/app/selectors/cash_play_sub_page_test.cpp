#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/selectors/lobby_game_selector_cash_games_play_sub_page.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "platform/folders.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/lobby/lobby_window.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::testing::ServerMessage;
using TndRecord::Member;

constexpr uint32_t kMarker = 120099;

// The Hold'em NL play page of the asset set's records on a test window whose
// message thread records what the page posts; the games come as a
// "getcashgames" text through the store.
class CashPlaySubPageTest : public tndpokerlib::testing::CLobbyWindowTest {
 protected:
  void SetUp() override {
    CLobbyWindowTest::SetUp();
    libvint::RegisterScrollAndPageCreators(m_creator);
    tndpokerlib::TndRegisterPokerControlTypes(m_creator);
    const std::vector<uint8_t> bytes =
        mediatest::ReadFile(platform::folders::ExecutableDirectory() + "/assets/lobby/cashSelector.rdf.bin");
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_config = CTndVariant(definition.GetEntries());
    m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                       ServerMessage(R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [
      [101, "Hold'em NL 0.50/1", "trad", "HoldEm", "NL", 50, 100, 2000, 10000, 6, "", 0],
      [100, "Hold'em NL 0.25/0.50", "trad", "HoldEm", "NL", 25, 50, 1000, 5000, 6, "", 0]]}})"));
    ASSERT_TRUE(tndpokerlib::testing::DrainStore(*m_store, m_harness.poster, "games"));
    auto container = Add(R"({"type": "framelayout", "name": "lobbySDIContainerFrame",
                             "layout_width": "match_parent", "layout_height": "match_parent"})");
    const CTndVariant& record = *Member(Member(m_config, "cashSelectorPagesSetup"), "supportedPages").GetVector()[0];
    STalmirSelectorServices services;
    services.store = m_store.get();
    services.localizer = &m_texts;
    services.creator = &m_creator;
    services.deviceOrientation = [] { return 2; };
    m_page = std::make_unique<CLobbyGameSelectorCashGamesPlaySubPage>(services);
    m_page->SetPageData(Member(record, "pageCreationData"));
    m_stage->Lock();
    ASSERT_TRUE(m_page->Create(container, m_config));
    m_page->SetPageShowData(Member(record, "pageShowData"));
    ASSERT_TRUE(m_page->Show(true));
    m_stage->Unlock();
  }
  void TearDown() override {
    m_stage->Lock();
    m_page.reset();
    m_stage->Unlock();
    CLobbyWindowTest::TearDown();
  }
  libvint::CListView* List() { return m_page->GetCurrentDisplayObjects()->listView; }
  // The play messages posted so far, as texts; a marker posted behind them
  // shows that every earlier post has arrived.
  std::vector<std::string> Plays() {
    m_stage->PostMessage(kMarker, CTndVariant(++m_marker));
    std::vector<std::string> plays;
    // Every message from the first up to this call's marker.
    size_t from = 0;
    const auto messages = m_recorder->TakeUntil(
        [this](const auto& message) { return message.id == kMarker && message.data.ToInt32() == m_marker; }, from);
    for (const auto& message : messages)
      if (message.id == GM_TNDPOKER_PLAY_CASH_GAME_TICKET) plays.push_back(message.data.ToString().c_str());
    return plays;
  }

  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store;
  libvint::CLangLocalizer m_texts;
  CTndVariant m_config;
  std::unique_ptr<CLobbyGameSelectorCashGamesPlaySubPage> m_page;
  int32_t m_marker = 0;
};

TEST_F(CashPlaySubPageTest, PlayPostsTheCashTableRequestWithTheSelectedGame) {
  EXPECT_EQ(GM_TNDPOKER_PLAY_CASH_GAME_TICKET, static_cast<uint32_t>(m_page->GetPlayMessageId()));
  m_stage->Lock();
  List()->SetSelection(1);
  m_stage->UpdateLayout();
  m_stage->Unlock();
  EXPECT_EQ(0, m_page->OnMessage(List(), libvint::CListView::kMessageItemSelected, CTndVariant()));
  EXPECT_TRUE(m_page->GetCurrentDisplayObjects()->playButton->IsEnabled());
  EXPECT_TRUE(m_page->GetCurrentDisplayObjects()->playButton->IsTouchable()) << "a real click reaches it";
  EXPECT_EQ(0, m_page->OnMessage(m_page->GetCurrentDisplayObjects()->playButton, 514, CTndVariant()));
  EXPECT_EQ(std::vector<std::string>{"101"}, Plays()) << "the bare id, which the lobby opens as a \"cg\" table";

  // A second click on the row within 250 ms plays too; a later one does not.
  const auto click = [&](int64_t timestampMs) {
    CTndVariant data(TndVariantMap{});
    data.SetKey("selection", 0);
    data.SetKey("timestamp", static_cast<uint64_t>(timestampMs));
    EXPECT_EQ(0, m_page->OnMessage(List(), libvint::CListView::kMessageSelectedItemClicked, data));
  };
  m_stage->Lock();
  List()->SetSelection(0);
  m_stage->Unlock();
  click(1000);
  click(1249);
  click(1600);
  EXPECT_EQ((std::vector<std::string>{"101", "100"}), Plays());
}

}  // namespace
