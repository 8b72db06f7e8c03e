#include "tndpokerlib/popups/disconnection_view.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "libvint/animation/ianimation.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_texts.h"
#include "tests/tndpokerlib/net/prosody_server.h"
#include "tests/tndpokerlib/popups/popup_stage.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/xmpp_gloox_connection.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CPopupStage;
using testing::ParseJson;

// The indicator object of a table's modal stage.
const char* const kIndicator = R"({
  "type": "framelayout", "name": "disconnected_indicator", "visible": false, "children": [
    {"type": "text", "name": "disconnected_indicatorTextMessage"},
    {"type": "text", "name": "disconnected_indicatorTextAttemptsLeft"},
    {"type": "animation", "name": "disconnected_indicatorGenericAnimation", "children": [
      {"type": "quad"}, {"type": "quad"}]}]})";

CTndVariant Attempt(int64_t max, int64_t current) {
  CTndVariant data(TndVariantMap{});
  data.SetKey("maxAttempts", CTndVariant().SetInt64(max));
  data.SetKey("currentAttempt", CTndVariant().SetInt64(current));
  return data;
}

class DisconnectionViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_texts.loaded);
    ASSERT_NE(m_stage.Add(kIndicator), nullptr);
    ASSERT_TRUE(m_view->Create(m_stage.stage->FindObjectByNameShared("disconnected_indicator"), CTndVariant()));
  }

  std::string AttemptsText(CPopupStage& stage) {
    return dynamic_cast<libvint::CTextField*>(stage.Named("disconnected_indicatorTextAttemptsLeft"))->GetText();
  }
  bool AttemptsShown(CPopupStage& stage) { return stage.Named("disconnected_indicatorTextAttemptsLeft")->IsVisible(); }
  bool Playing(CPopupStage& stage) {
    auto* animation = static_cast<libvint::IAnimation*>(
        stage.Named("disconnected_indicatorGenericAnimation")->QueryKind(libvint::kQueryKindAnimation));
    return animation->IsPlaying();
  }

  testing::CLobbyTexts m_texts;
  CPopupStage m_stage;
  std::shared_ptr<CTndDisconnectionView> m_view = CTndDisconnectionView::MakeShared();
};

TEST_F(DisconnectionViewTest, CountsDownTheAttemptsOfTheMessages) {
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_FALSE(m_view->Show(true));
  EXPECT_TRUE(m_stage.Named("disconnected_indicator")->IsVisible());
  EXPECT_TRUE(Playing(m_stage));
  EXPECT_FALSE(AttemptsShown(m_stage)) << "no attempt counted yet";
  const struct {
    CTndVariant data;
    int32_t left;
  } cases[] = {{Attempt(20, 1), 20},
               {Attempt(20, 20), 1},
               {Attempt(20, 21), 0},
               {ParseJson(R"({"maxAttempts": 20})"), 21},
               {ParseJson(R"({"currentAttempt": 3})"), 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_RECONNECT_ATTEMPT, c.data), -1) << "never consumed";
    EXPECT_EQ(m_view->GetAttemptsLeft(), c.left);
    EXPECT_EQ(AttemptsShown(m_stage), c.left > 0) << c.left;
  }
  m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_RECONNECT_ATTEMPT, Attempt(20, 1));
  EXPECT_EQ(AttemptsText(m_stage), "Reconnecting\u2026 attempts left: 20");
  ASSERT_TRUE(m_view->Show(false));
  EXPECT_FALSE(m_stage.Named("disconnected_indicator")->IsVisible());
  EXPECT_FALSE(Playing(m_stage));
  EXPECT_EQ(m_view->GetAttemptsLeft(), 0);
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_FALSE(AttemptsShown(m_stage)) << "no attempts text until the next message";
}

TEST_F(DisconnectionViewTest, AMessageWhileHiddenIsShownNext) {
  m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_RECONNECT_ATTEMPT, Attempt(20, 6));
  EXPECT_EQ(m_view->GetAttemptsLeft(), 15);
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_TRUE(AttemptsShown(m_stage));
  EXPECT_EQ(AttemptsText(m_stage), "Reconnecting\u2026 attempts left: 15");
}

TEST_F(DisconnectionViewTest, AnOrientationChangeCarriesTextAndCountToTheNewStage) {
  m_view->SetMessageText("Lost");
  ASSERT_TRUE(m_view->Show(true));
  m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_RECONNECT_ATTEMPT, Attempt(20, 3));
  m_view->SetOrientation(1);
  EXPECT_TRUE(m_view->IsShown());
  EXPECT_FALSE(m_stage.Named("disconnected_indicator")->IsVisible());
  EXPECT_FALSE(Playing(m_stage));
  CPopupStage portrait;
  ASSERT_NE(portrait.Add(kIndicator), nullptr);
  m_view->Resize(1, portrait.stage.get());
  EXPECT_TRUE(portrait.Named("disconnected_indicator")->IsVisible());
  EXPECT_TRUE(Playing(portrait));
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(portrait.Named("disconnected_indicatorTextMessage"))->GetText(), "Lost");
  EXPECT_EQ(AttemptsText(portrait), "Reconnecting\u2026 attempts left: 18");
}

TEST_F(DisconnectionViewTest, StagesWithoutParts) {
  auto orphan = std::make_shared<libvint::CDisplayObject>();
  EXPECT_FALSE(CTndDisconnectionView::MakeShared()->Create(orphan, CTndVariant()));
  CPopupStage bare;
  auto root = bare.Add(R"({"type": "framelayout", "name": "lonely"})");
  auto view = CTndDisconnectionView::MakeShared();
  ASSERT_TRUE(view->Create(root, CTndVariant()));
  view->SetMessageText("ignored");
  EXPECT_TRUE(view->Show(true)) << "the root alone";
  view->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_RECONNECT_ATTEMPT, Attempt(20, 1));
  EXPECT_EQ(view->GetAttemptsLeft(), 20);
}

// Hands the connection's posts to the view, as the host's window does.
class CViewPoster : public ITndNetMessagePoster {
 public:
  explicit CViewPoster(CTndDisconnectionView& view) : m_view(view) {}
  bool PostToAllWindows(uint32_t id, const CTndVariant& data) override {
    if (id == VRM_TNDPOKERLIB_XMPP_USER_CONNECTED) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_connected = true;
      m_changed.notify_all();
    }
    if (id != VRM_TNDPOKERLIB_XMPP_RECONNECT_ATTEMPT) return true;
    m_view.OnMessage(nullptr, id, data);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_left.push_back(m_view.GetAttemptsLeft());
    m_changed.notify_all();
    return true;
  }
  bool PostToMainWindow(uint32_t id, const CTndVariant& data) override { return PostToAllWindows(id, data); }

  bool WaitForCount(size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_left.size() >= count; });
  }
  bool WaitForLogin() {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_connected; });
  }
  std::vector<int32_t> Left() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_left;
  }

 private:
  CTndDisconnectionView& m_view;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<int32_t> m_left;
  bool m_connected = false;
};

TEST_F(DisconnectionViewTest, CountsTheRealAttemptsOfAConnectionWhoseServerIsDown) {
  CProsodyServer server;
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(server.AddAccount("u1", "tok-disconnect"));
  auto poster = std::make_shared<CViewPoster>(*m_view);
  SXmppConnectionSettings settings;
  settings.account.username = "u1";
  settings.account.password = "tok-disconnect";
  settings.account.server = "127.0.0.1";
  settings.account.domain = "localhost";
  settings.account.port = server.ClientPort();
  settings.reconnectDelayMs = 20;
  settings.pingIntervalMs = 300;
  settings.pingTimeoutMs = 700;
  ASSERT_TRUE(m_view->Show(true));
  auto connection = std::make_shared<CXmppGlooxConnection>(settings, poster, [](const auto&, const auto&) {});
  ASSERT_TRUE(connection->Open());
  ASSERT_TRUE(poster->WaitForLogin());
  server.Signal(SIGKILL);
  ASSERT_TRUE(poster->WaitForCount(20));
  connection.reset();
  std::vector<int32_t> expected;
  for (int32_t left = 20; left >= 1; --left) expected.push_back(left);
  EXPECT_EQ(poster->Left(), expected);
  EXPECT_EQ(AttemptsText(m_stage), "Reconnecting\u2026 attempts left: 1");
  m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_RECONNECT_ATTEMPT, Attempt(20, 21));
  EXPECT_FALSE(AttemptsShown(m_stage)) << "hidden past the last attempt";
}

}  // namespace
}  // namespace tndpokerlib
