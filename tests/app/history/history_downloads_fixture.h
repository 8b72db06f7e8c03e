#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/history/lobby_history_page_download_requests_list_data_provider.h"
#include "app/history/lobby_history_view_page_base.h"
#include "app/history/lobby_history_view_page_download_requests_tab_view.h"
#include "libvint/animation/juggler.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/history/history_popups_fixture.h"
#include "tests/support/operator_double.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tndpokerlib/controls/check_box2_frame.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_hand_history_export_service.h"
#include "tndpokerlib/services/table_services_context.h"

namespace historytest {

// The hand-history page with both tabs on the asset set's history screen,
// its exports from the real export service against the operator double's
// export endpoints (with --hand-history: its script of four exports), the
// user logged in there, the documents folder a temporary one. The service's
// posts and the window's messages are handed to the page by Deliver, as the
// lobby would.
class CHistoryDownloadsTest : public CHistoryPopupsTest {
 protected:
  void SetUp() override {
    CHistoryPopupsTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_double.IsRunning());
    m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
    m_context.store = [this] { return static_cast<tndpokerlib::ITndPokerAppDB*>(m_store.get()); };
    m_context.poster = m_poster.get();
    m_context.serverMessages = [this] { return &m_serverMessages; };
    m_context.juggler = [this] { return &m_juggler; };
    m_context.serverTimeSeconds = [this] { return m_now; };
    m_context.findService = [this](const char* guid) -> tndpokerlib::ITndPokerLibService* {
      return std::string(guid) == tndpokerlib::kHttpListenerPoolServiceGuid ? m_pool.get() : nullptr;
    };
    auto* config = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(m_store.get(),
                                                                                   tndpokerlib::kAppConfigTableGuid);
    CTndVariant link;
    link.SetString(m_double.Url("/"));
    ASSERT_TRUE(config->SetValue("pokercapi", link));
    auto loginPoster = std::make_shared<tndpokerlib::CRecordingPoster>();
    tndpokerlib::CTndPlatformLogin login(loginPoster, std::make_shared<tndpokerlib::CTndHttpListener2>());
    ASSERT_TRUE(login.RequestToken(m_double.Url("/poker/gettoken").c_str(), "T1", "client"));
    ASSERT_TRUE(loginPoster->WaitForPost(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED));
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                       loginPoster->PostsOf(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)[0].data);
    m_service = std::make_unique<tndpokerlib::CTndPokerHandHistoryExportService>(m_context);
    ASSERT_TRUE(m_service->Init(CTndVariant()));
    m_now = 1773489600;  // 14 March 2026 12:00 UTC
  }
  void TearDown() override {
    m_page.reset();
    if (m_service) m_service->Shutdown();
    m_pool->Shutdown();
    CHistoryPopupsTest::TearDown();
  }

  SLobbyHistoryServices Services() {
    SLobbyHistoryServices services = PopupServices();
    services.selector.store = m_store.get();
    services.selector.creator = &Creator();
    services.selector.deviceOrientation = [] { return 2; };
    services.exports = m_service.get();
    return services;
  }
  static CTndVariant CreationData() {
    return ParseJson(R"({"pageContainerDefPrefix": "historyPage", "handHistoryContainerDefPrefix": "historyHandsTab",
      "handsListDataProviderPrefix": "historyHands", "tableTypesSelectorTypesListDefId": "historyTableTypes",
      "downloadRequestsContainerDefPrefix": "historyDownloadsTab",
      "downloadRequestsListDataProviderPrefix": "historyDownloads"})");
  }
  // The page shown on its download-requests tab, the service's list taken.
  void OpenDownloadsTab(const std::string& showData = R"({"tableType": 0})") {
    m_page = std::make_unique<CLobbyHistoryViewPageBase>(Services());
    m_page->SetPageData(CreationData());
    ASSERT_TRUE(m_page->Create(Shared("historySubPageContainer"), m_definitions));
    m_page->SetPageShowData(ParseJson(showData));
    ASSERT_TRUE(m_page->Show(true));
    ASSERT_EQ(Click("historyPageDownloadRequestsTabButton"), 0);
    ASSERT_NE(Tab(), nullptr);
    ASSERT_TRUE(Tab()->IsShown());
    // The service's first list is asked for and announced; later pages take it at once.
    if (!m_listTaken) {
      ASSERT_TRUE(WaitForService(tndpokerlib::VRM_TNDPOKERLIB_HH_EXPORT_STATE_CHANGED));
    }
    m_listTaken = true;
    Deliver();
  }
  CLobbyHistoryViewPageDownloadRequestsTabView* Tab() {
    return m_page ? dynamic_cast<CLobbyHistoryViewPageDownloadRequestsTabView*>(m_page->GetTabView(1)) : nullptr;
  }
  int32_t Click(libvint::IDisplayObject* object) {
    return m_page->OnMessage(object, platform::kMsgLeftButtonUp, CTndVariant());
  }
  int32_t Click(const std::string& name) { return Click(Named(name)); }
  // Waits for a post of the service, then hands the page every post and
  // window message that came.
  bool WaitForService(uint32_t id) {
    const bool came = m_poster->WaitFor([&](const auto& posts) {
      for (size_t i = m_delivered; i < posts.size(); ++i)
        if (posts[i].id == id) return true;
      return false;
    });
    Deliver();
    return came;
  }
  // The service's posts and the window's messages since the last call, to
  // the page; the window's messages returned.
  std::vector<CSenderQueue::SMessage> Deliver() {
    const auto posts = m_poster->Posts();
    for (; m_delivered < posts.size(); ++m_delivered)
      m_page->OnMessage(nullptr, posts[m_delivered].id, posts[m_delivered].data);
    std::vector<CSenderQueue::SMessage> messages = Posted();
    for (const CSenderQueue::SMessage& message : messages) m_page->OnMessage(message.sender, message.id, message.data);
    Lay();
    return messages;
  }
  bool SetExports(const std::string& exportsJson) {
    return m_double.Control("POST", "hh-exports", R"({"exports": )" + exportsJson + "}").find("\"ok\": true") !=
           std::string::npos;
  }
  // The export list asked for again, as the server's "hhexport" notice does.
  void Announce() {
    m_serverMessages.Dispatch(
        tndpokerlib::testing::ServerMessage(R"({"tags": ["notify", "hhexport"], "payLoad": {}})"));
    ASSERT_TRUE(WaitForService(tndpokerlib::VRM_TNDPOKERLIB_HH_EXPORT_STATE_CHANGED));
  }
  // The row views of the list, top to bottom.
  std::vector<libvint::CDisplayObject*> Rows() {
    Lay();
    std::vector<libvint::CDisplayObject*> rows;
    libvint::CDisplayObject* list = Named("historyDownloadsTabRequestsList");
    for (int32_t i = 0; list != nullptr && i < list->GetNumChildren(); ++i) {
      libvint::CDisplayObject* row = list->GetChildObjectAt(i);
      if (row->IsVisible()) rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end(),
              [](libvint::CDisplayObject* a, libvint::CDisplayObject* b) { return a->GetY() < b->GetY(); });
    return rows;
  }
  libvint::CDisplayObject* RowOf(int32_t exportId) {
    for (libvint::CDisplayObject* row : Rows())
      if (row->GetTag().ToInt32() == exportId) return row;
    return nullptr;
  }
  static libvint::CDisplayObject* Part(libvint::CDisplayObject* row, int32_t child) {
    return row != nullptr ? row->GetChildObjectAt(child) : nullptr;
  }
  std::string InfoText() {
    libvint::CDisplayObject* info = Named("historyDownloadsTabInfoText");
    return info != nullptr && info->IsVisible() ? TextOf(info) : "<hidden>";
  }
  bool RequestButtonSelected() {
    auto* button = dynamic_cast<tndpokerlib::CCheckBox2Frame*>(Named("historyDownloadsTabRequestButton"));
    return button != nullptr && button->IsSelected();
  }
  std::string ManualFolder() { return std::string(m_service->GetManualExportFolder().c_str()); }
  // The bodies of the export requests the double got, once `count` came.
  std::vector<CTndVariant> ExportRequests(size_t count) {
    const CTndVariant sent = ParseJson(m_double.Received("kind=http&path=/poker/handhistory/request_hh_export",
                                                         static_cast<int>(count), count == 0 ? 0 : 10000));
    std::vector<CTndVariant> bodies;
    for (const TndVariantPtr& record : TndRecord::Elements(sent))
      bodies.push_back(ParseJson(TndRecord::TextMember(*record, "body").c_str()));
    return bodies;
  }

  COperatorDouble m_double{{"--hand-history"}};
  // Slow files, for a download's progress.
  CTestHttpServer m_files;
  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store;
  std::shared_ptr<tndpokerlib::CRecordingPoster> m_poster = std::make_shared<tndpokerlib::CRecordingPoster>();
  std::shared_ptr<tndpokerlib::CHttpListenerPoolService> m_pool =
      std::make_shared<tndpokerlib::CHttpListenerPoolService>();
  libvint::CJuggler m_juggler;
  tndpokerlib::CTndServerMessageRegistry m_serverMessages;
  tndpokerlib::STndTableServicesContext m_context;
  std::unique_ptr<tndpokerlib::CTndPokerHandHistoryExportService> m_service;
  std::unique_ptr<CLobbyHistoryViewPageBase> m_page;
  size_t m_delivered = 0;
  bool m_listTaken = false;
};

}  // namespace historytest
