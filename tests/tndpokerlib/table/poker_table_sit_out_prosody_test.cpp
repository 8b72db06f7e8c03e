#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/core/window.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/list_view_creators.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/actions/poker_table_leave_sit_out_ui.h"

namespace tabletest {
namespace {

using tndpokerlib::testing::ParseJson;

// The cash table 4711 of the operator test double, as the popup reads it.
class CDoubleTable : public seatstest::CViewsTestTable {
 public:
  CDoubleTable() {
    parameters->tableId = 4711;
    parameters->cashGameId = 101;
    parameters->instance = "cg000001";
    parameters->tableJid = "table-4711@poker.localhost";
  }
  std::shared_ptr<const CPokerTableParameters> GetTableParameters() const override { return parameters; }
  TTndString<char> GetInstanceId() const override { return parameters->instance; }

  std::shared_ptr<CPokerTableParameters> parameters = std::make_shared<CPokerTableParameters>();
};

class PokerTableSitOutProsodyTest : public CTableHandTest {
 protected:
  void TearDown() override {
    if (m_stage) {
      m_stage->Lock();
      m_stage->RemoveChildren(0, -1);
      m_stage->Unlock();
      m_stage.reset();
    }
    if (m_xmpp) m_xmpp->Shutdown();
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
    CTableHandTest::TearDown();
  }
  // Logs u1 in at the double and connects XMPP through prosody.
  void Connect() {
    auto loginPoster = std::make_shared<tndpokerlib::CRecordingPoster>();
    tndpokerlib::CTndPlatformLogin login(loginPoster, std::make_shared<tndpokerlib::CTndHttpListener2>());
    ASSERT_TRUE(login.RequestToken(m_double.Url("/poker/gettoken").c_str(), "T1", "client"));
    ASSERT_TRUE(loginPoster->WaitForPost(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED));
    auto session = std::make_shared<tndpokerlib::CTndPokerTokenData>();
    ASSERT_TRUE(session->Parse(loginPoster->PostsOf(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)[0].data));
    m_xmpp = std::make_shared<tndpokerlib::CXmppConnectionManager>(std::make_shared<tndpokerlib::CRecordingPoster>(),
                                                                   session);
    tndpokerlib::TndSetXmppConnectionManager(m_xmpp);
    ASSERT_TRUE(m_xmpp->Connect());
    ASSERT_TRUE(PassUntil([&] {
      auto master = m_xmpp->GetMasterConnection();
      return master && master->GetState() == tndpokerlib::XMPP_STATE_LOGGED_IN;
    }));
  }
  static CTndVariant Param(const CTndVariant& command, const char* key) {
    CTndVariant* params = nullptr;
    CTndVariant* value = nullptr;
    return command.TryGet("params", &params) && params->TryGet(key, &value) ? *value : CTndVariant();
  }

  COperatorDouble m_double;
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
  std::shared_ptr<libvint::CStage> m_stage;
};

TEST_F(PokerTableSitOutProsodyTest, SitOutAndSitInReachTheOperatorThroughProsody) {
  ASSERT_TRUE(m_double.IsRunning());
  Connect();
  if (HasFatalFailure()) return;
  libvint::RegisterListViewCreators(*m_boss->GetDisplayObjectsCreator());
  m_stage = std::make_shared<libvint::CStage>(m_window);
  m_stage->SetSize(800, 600);
  m_stage->Lock();
  auto root = m_boss->GetDisplayObjectsCreator()->CreateFromDefinition(
      seatstest::Def("{type: \"framelayout\", name: \"tableLeaveSitOutPopup\", visible: false, children: [{type: "
                     "\"listview\", name: \"tableLeaveSitOutPopupList\"}]}"));
  ASSERT_NE(root, nullptr);
  m_stage->AddChild(root);
  CDoubleTable table;
  table.GetDataTableState()->SetTableType(0);
  auto popup = std::make_shared<tndpokerlib::CTndPokerTableLeaveSitOutUI>(&table);
  ASSERT_TRUE(popup->Create(root, seatstest::Def("{defLeaveSitOutPopupItems: [{sitoutTargetMode: 1}], "
                                                 "defLeaveSitOutPopupItemObjLandscape: {type: \"framelayout\"}}")));
  m_stage->Unlock();

  popup->ApplySitOutOption(1);
  EXPECT_EQ(popup->GetSitOutMode(), 1);
  const CTndVariant sitOut = ParseJson(m_double.Received("kind=xmpp&action=sitout&to=table-4711@poker.localhost", 1));
  ASSERT_EQ(sitOut.Count(), 1u);
  EXPECT_EQ(Param(*sitOut.GetVector()[0], "sitoutmode").ToInt32(), 1);
  EXPECT_EQ(Param(*sitOut.GetVector()[0], "tid").ToInt64(), 4711);
  EXPECT_EQ(Param(*sitOut.GetVector()[0], "instance").ToString(), "cg000001");

  popup->ApplySitOutOption(0);
  EXPECT_EQ(popup->GetSitOutMode(), 0);
  const CTndVariant sitIn = ParseJson(m_double.Received("kind=xmpp&action=sitin&to=table-4711@poker.localhost", 1));
  ASSERT_EQ(sitIn.Count(), 1u);
  EXPECT_EQ(Param(*sitIn.GetVector()[0], "tid").ToInt64(), 4711);
}

// The chat popup's item click ends in the emote sender: its command at the
// table address of the double, over prosody.
TEST_F(PokerTableSitOutProsodyTest, AnEmoteReachesTheOperatorThroughProsody) {
  ASSERT_TRUE(m_double.IsRunning());
  Connect();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(tndpokerlib::TndSendEmote(4711, "cg000001", "table-4711@poker.localhost", 12, 5));
  const CTndVariant emote = ParseJson(m_double.Received("kind=xmpp&action=emote&to=table-4711@poker.localhost", 1));
  ASSERT_EQ(emote.Count(), 1u);
  EXPECT_EQ(Param(*emote.GetVector()[0], "assetid").ToInt32(), 12);
  EXPECT_EQ(Param(*emote.GetVector()[0], "showtime").ToInt32(), 5);
  EXPECT_EQ(Param(*emote.GetVector()[0], "instance").ToString(), "cg000001");
}

}  // namespace
}  // namespace tabletest
