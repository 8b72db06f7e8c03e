#include "tndpokerlib/popups/notifications/poker_system_notifications_popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "libvint/core/device.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/text_field.h"
#include "platform/folders.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tests/tndpokerlib/lobby/lobby_window.h"
#include "tndpokerlib/data/ipoker_db_server_notification_helper_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;

CTndVariant FlashId(int64_t id) {
  CTndVariant value;
  value.SetInt64(id);
  return value;
}

STndServerNotificationData Record(int64_t flashId, int32_t subjectId, const char* subjectText = "") {
  STndServerNotificationData record;
  record.flashId = flashId;
  record.subjectId = subjectId;
  record.subjectText = subjectText;
  record.bodyText = "body";
  return record;
}

// The popup on the lobby's banner records, on a test window whose frames the
// test renders on the fake clock (the test thread is the render thread), with
// a real data store's helper table allowing the subjects 1 to 9 but 4.
class SystemNotificationsPopupTest : public testing::CLobbyWindowTest {
 protected:
  void SetUp() override {
    CLobbyWindowTest::SetUp();
    const std::vector<uint8_t> bytes =
        mediatest::ReadFile(platform::folders::ExecutableDirectory() + "/assets/lobby/lobby-Desktop.rdf.bin");
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
    ASSERT_TRUE(m_texts.LoadFile(
        (platform::folders::ExecutableDirectory() + "/assets/lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_store = std::make_unique<CTalmirDB>(m_harness.Context());
    m_container->store = m_store.get();
    m_installed = std::make_unique<testing::CInstalledLobbyContainer>(m_container);
    auto* helper =
        FindTable<ITndPokerDBServerNotificationHelperTable>(m_store.get(), kServerNotificationHelperTableGuid);
    const CTndVariant configuration = ParseJson(R"({"serverNotificationsVariables": {
      "serverNotificationsIconsMapping": {"7": {"icon": "notify/ticket"}},
      "serverNotificationsClickActions_lobby": [{"subjectIds": [9], "postMsg": 110255},
                                                {"subjectIds": [3], "postMsg": 111271}],
      "serverNotificationsFilterActive": true,
      "serverNotificationsFilterAllowedSubjectIds": [0, 1, 2, 3, 5, 6, 7, 8, 9]}})");
    ASSERT_TRUE(helper->Configure(CTndObject(&configuration.GetMap())));
    m_popup = MakePopup(m_stage);
    m_window.RenderFrame();
  }
  void TearDown() override {
    m_popup.reset();
    m_other.reset();
    m_installed.reset();
    m_store.reset();
    libvint::TndSetLocalizerOverride(nullptr);
    CLobbyWindowTest::TearDown();
  }

  std::shared_ptr<CTndPokerSystemNotificationsPopup> MakePopup(libvint::CStage* stage) {
    AddBanner(stage);
    auto popup = std::make_shared<CTndPokerSystemNotificationsPopup>();
    popup->SetActionContext("lobby");
    EXPECT_TRUE(popup->Create(stage->FindObjectByNameShared("genericServerNotificationsPopup"), m_definitions));
    m_window.AddMessageCallback(popup);
    return popup;
  }
  void AddBanner(libvint::CStage* stage) {
    stage->SetActive(true);
    CTndVariant* records = nullptr;
    EXPECT_TRUE(m_definitions.TryGet("stageModalLandscape", &records));
    for (const TndVariantPtr& record : records->GetVector()) {
      CTndVariant* name = nullptr;
      if (!record->TryGet("name", &name) || name->ToString() != "genericServerNotificationsPopupArea") continue;
      stage->Lock();
      stage->AddChild(m_creator.CreateFromDefinition(*record));
      stage->Unlock();
    }
  }
  libvint::CDisplayObject* Root(libvint::IStage* stage = nullptr) const {
    return Named("genericServerNotificationsPopup", stage);
  }
  std::string Subject(libvint::IStage* stage = nullptr) const {
    return dynamic_cast<libvint::CTextField*>(Named("genericServerNotificationsPopupTextSubject", stage))
        ->GetText()
        .c_str();
  }
  int32_t Margin() const { return Root()->GetLayoutParams()->m_topMargin; }
  // One frame `ms` after the last on the fake clock.
  void Frame(int64_t ms) {
    m_clock.AdvanceMs(ms);
    m_window.RenderFrame();
  }
  // Waits until the window's message thread handled what the popup asked for.
  static bool Until(const std::function<bool()>& condition) { return testing::WaitUntil(condition); }

  libvint_test::CFakeClock m_clock;
  CTndVariant m_definitions;
  libvint::CLangLocalizer m_texts;
  testing::CDataStoreHarness m_harness;
  std::unique_ptr<CTalmirDB> m_store;
  std::shared_ptr<testing::CLobbyTestContainer> m_container = std::make_shared<testing::CLobbyTestContainer>();
  std::unique_ptr<testing::CInstalledLobbyContainer> m_installed;
  std::shared_ptr<CTndPokerSystemNotificationsPopup> m_popup;
  std::shared_ptr<CTndPokerSystemNotificationsPopup> m_other;
};

// Three notifications at once are shown one after the other in arrival
// order: one frame in place, 500 ms sliding down from the hidden margin,
// 5000 ms in view (the root's timer), 500 ms sliding out; each leaves the
// queue only when its display ends.
TEST_F(SystemNotificationsPopupTest, ThreeNotificationsInOrderOnTheFakeClock) {
  EXPECT_TRUE(m_popup->Enqueue(Record(1, 0, "First")));
  EXPECT_TRUE(m_popup->Enqueue(Record(2, 0, "Second")));
  EXPECT_TRUE(m_popup->Enqueue(Record(3, 0, "Third")));
  EXPECT_FALSE(m_popup->Enqueue(Record(4, 4, "Filtered"))) << "subject 4 is not allowed";
  EXPECT_EQ(m_popup->GetQueueSize(), 3u);
  for (const char* expected : {"First", "Second", "Third"}) {
    SCOPED_TRACE(expected);
    EXPECT_TRUE(m_popup->IsWaitingForFrames());
    EXPECT_EQ(Subject(), expected);
    Frame(16);
    EXPECT_TRUE(Root()->IsVisible());
    // The frame in place, at the hidden margin (for the later ones, the
    // frame that ended the one before).
    EXPECT_LE(Margin(), -124);
    Frame(250);
    EXPECT_NEAR(Margin(), -62, 7) << "linear, half way";
    EXPECT_FALSE(m_popup->IsShown());
    Frame(250);
    EXPECT_TRUE(m_popup->IsShown());
    EXPECT_EQ(Margin(), 0);
    EXPECT_EQ(Root()->GetTimerInterval(), 5000);
    Frame(4000);
    Frame(990);
    EXPECT_TRUE(m_popup->IsShown()) << "10 ms left";
    Frame(20);
    ASSERT_TRUE(Until([&] { return m_popup->IsSliding(); })) << "the timer's 275 starts the slide out";
    Frame(500);
    EXPECT_FALSE(m_popup->IsShown());
  }
  EXPECT_EQ(m_popup->GetQueueSize(), 0u);
  EXPECT_FALSE(Root()->IsVisible());
}

// A click on the close button of a shown notification dismisses it; the
// other window, told by the broadcast 110213 (delivered here as the engine
// would), closes its shown copy at once, drops a queued copy behind another
// one, and keeps one it is still bringing in.
TEST_F(SystemNotificationsPopupTest, ADismissalInOneWindowReachesTheOthers) {
  libvint::CStage* second = dynamic_cast<libvint::CStage*>(m_window.CreateStage());
  second->SetSize(800, 600);
  m_other = MakePopup(second);
  for (auto* popup : {m_popup.get(), m_other.get()}) popup->Enqueue(Record(12, 0, "Twelve"));
  Frame(16);
  Frame(500);
  ASSERT_TRUE(m_popup->IsShown());
  ASSERT_TRUE(m_other->IsShown());
  EXPECT_EQ(m_popup->OnMessage(Named("genericServerNotificationsPopupButtonClose"), 514, CTndVariant()), 0);
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_EQ(m_popup->GetQueueSize(), 0u);
  EXPECT_EQ(m_other->OnMessage(nullptr, VRM_TNDPOKERLIB_SYSTEM_NOTIFICATION_DISMISSED, FlashId(12)), 0);
  EXPECT_FALSE(m_other->IsShown());
  EXPECT_FALSE(Root(second)->IsVisible());

  // Queued behind another one: dropped. Being brought in: kept.
  m_other->Enqueue(Record(20, 0, "Twenty"));
  m_other->Enqueue(Record(21, 0, "TwentyOne"));
  m_other->Enqueue(Record(22, 0, "TwentyTwo"));
  m_other->OnMessage(nullptr, VRM_TNDPOKERLIB_SYSTEM_NOTIFICATION_DISMISSED, CTndVariant("21"));
  EXPECT_EQ(m_other->GetQueueSize(), 2u);
  m_other->OnMessage(nullptr, VRM_TNDPOKERLIB_SYSTEM_NOTIFICATION_DISMISSED, FlashId(20));
  EXPECT_TRUE(m_other->IsWaitingForFrames()) << "not shown yet: kept";
  for (const char* junk : {"x", "0", "-3"})
    m_other->OnMessage(nullptr, VRM_TNDPOKERLIB_SYSTEM_NOTIFICATION_DISMISSED, CTndVariant(junk));
  EXPECT_EQ(m_other->GetQueueSize(), 2u);
  Frame(16);
  Frame(500);
  EXPECT_EQ(Subject(second), "Twenty");
  EXPECT_EQ(m_other->OnMessage(Root(second), 514, CTndVariant()), 0) << "a click on the banner";
  Frame(16);
  Frame(500);
  EXPECT_EQ(Subject(second), "TwentyTwo");
}

// On a stage that is not visible, a notification shows at once without
// movement and its timed hide completes at once too; disconnection empties
// the queue and closes the displayed one.
TEST_F(SystemNotificationsPopupTest, AHiddenStageShowsWithoutMovementAndDisconnectionEmptiesTheQueue) {
  m_stage->SetVisible(false);
  m_popup->Enqueue(Record(1, 7));
  EXPECT_TRUE(m_popup->IsShown()) << "no frame needed";
  EXPECT_EQ(Margin(), 0);
  EXPECT_EQ(Subject(), "A ticket for you") << "the language text of subject 7";
  EXPECT_TRUE(Named("genericServerNotificationsPopupIconLayout")->IsVisible()) << "subject 7 has an icon";
  m_popup->OnMessage(Root(), 275, CTndVariant());
  EXPECT_FALSE(m_popup->IsShown()) << "hidden at once";
  m_popup->Enqueue(Record(2, 5));
  m_popup->Enqueue(Record(3, 0, "Queued"));
  m_popup->Enqueue(Record(4, 0, "Queued too"));
  EXPECT_TRUE(m_popup->IsShown());
  EXPECT_TRUE(Named("genericServerNotificationsPopupTextSubject")->IsVisible());
  m_popup->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_EQ(m_popup->GetQueueSize(), 0u);
  EXPECT_FALSE(Root()->IsVisible());
  // Subject 6 has no language text: the subject field hides.
  m_popup->Enqueue(Record(5, 6));
  EXPECT_FALSE(Named("genericServerNotificationsPopupTextSubject")->IsVisible());
  EXPECT_FALSE(Named("genericServerNotificationsPopupIconLayout")->IsVisible());
  EXPECT_FALSE(m_popup->Show(true)) << "Show shows nothing";
}

// The payloads of 110212: the lobby's names, and a table's own.
TEST_F(SystemNotificationsPopupTest, TheShowNotificationPayloads) {
  m_stage->SetVisible(false);
  m_popup->OnMessage(nullptr, VRM_TNDPOKERLIB_SHOW_NOTIFICATION,
                     ParseJson(R"({"clientFlashNotificationId": "77", "idSubject": 7, "idBody": 7,
    "placeHolders": ["Sit & Go", "5.00 EUR"], "playSound": false})"));
  EXPECT_EQ(m_popup->GetDisplayedFlashId(), 77) << "decimal text";
  EXPECT_EQ(Subject(), "A ticket for you");
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Named("genericServerNotificationsPopupTextBody"))->GetText(),
            "You received a Sit & Go ticket for 5.00 EUR.");
  m_popup->Hide(false);
  m_popup->OnMessage(nullptr, VRM_TNDPOKERLIB_SHOW_NOTIFICATION,
                     ParseJson(R"({"clientFlashNotificationId": 78, "category": 5, "number": 5,
    "ph": ["Sunday Major", "15"], "kind": "tournament"})"));
  EXPECT_EQ(m_popup->GetDisplayedFlashId(), 78);
  EXPECT_EQ(Subject(), "Tournament starting");
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Named("genericServerNotificationsPopupTextBody"))->GetText(),
            "Sunday Major starts in 15 minutes.");
  m_popup->Hide(false);
  m_popup->OnMessage(nullptr, VRM_TNDPOKERLIB_SHOW_NOTIFICATION, ParseJson(R"({"idSubject": 4})"));
  EXPECT_FALSE(m_popup->IsShown()) << "subject 4 is filtered";
}

// A flood keeps at most 50 records: the oldest waiting ones go, never the
// one on display.
TEST_F(SystemNotificationsPopupTest, TheQueueIsCapped) {
  for (int64_t id = 1; id <= 80; ++id) m_popup->Enqueue(Record(id, 0, "flood"));
  EXPECT_EQ(m_popup->GetQueueSize(), CTndPokerSystemNotificationsPopup::kMaxQueued);
  EXPECT_EQ(m_popup->GetDisplayedFlashId(), 1) << "the first stays on display";
  Frame(16);
  Frame(500);
  m_popup->OnMessage(Named("genericServerNotificationsPopupButtonClose"), 514, CTndVariant());
  EXPECT_EQ(m_popup->GetDisplayedFlashId(), 32) << "1 shown, 2 to 31 dropped for 32 to 80";
}

// An orientation change re-arms the dismissal timer on the new stage with
// what is left of the visibility time on the monotonic clock; with nothing
// left the notification leaves (animated).
TEST_F(SystemNotificationsPopupTest, AnOrientationChangeReArmsWhatIsLeft) {
  m_popup->Enqueue(Record(1, 0, "Turned"));
  Frame(16);
  Frame(500);
  ASSERT_TRUE(m_popup->IsShown());
  Frame(2000);
  libvint::CStage* portrait = dynamic_cast<libvint::CStage*>(m_window.CreateStage());
  portrait->SetSize(600, 800);
  AddBanner(portrait);
  const int32_t landscape = libvint::CDevice::GetInstance()->GetOrientation();
  const int32_t other = landscape == 2 ? 1 : 2;
  m_popup->SetOrientation(landscape);
  EXPECT_FALSE(Root()->IsVisible());
  EXPECT_EQ(Root()->GetTimerInterval(), 0);
  m_popup->Resize(other, portrait);
  EXPECT_TRUE(Root(portrait)->IsVisible());
  EXPECT_EQ(Root(portrait)->GetTimerInterval(), 3000) << "5000 less the 2000 already shown";
  EXPECT_EQ(Subject(portrait), "Turned");
  Frame(2990);
  m_popup->SetOrientation(other);
  m_popup->Resize(landscape, m_stage);
  EXPECT_TRUE(m_popup->IsSliding()) << "10 ms left: it leaves";
  Frame(500);
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_EQ(m_popup->GetQueueSize(), 0u);
}

// The window destroys the popup's stage at three points of a display: what
// comes later (the next frame, the slide's end, a dismissal broadcast)
// leaves the popup and its banner as they were.
TEST_F(SystemNotificationsPopupTest, LateAnswersAfterTheStageIsDestroyedLeaveItAlone) {
  const struct {
    const char* point;
    std::vector<int64_t> framesBefore;
    bool waiting;
    bool shown;
  } cases[] = {{"waiting for its first frame", {}, true, false},
               {"sliding in", {16, 250}, true, false},
               {"shown", {16, 500}, false, true}};
  int64_t flashId = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point);
    libvint::CStage* stage = dynamic_cast<libvint::CStage*>(m_window.CreateStage());
    ASSERT_NE(stage, nullptr);
    stage->SetSize(800, 600);
    m_other = MakePopup(stage);
    ASSERT_TRUE(m_other->Enqueue(Record(++flashId, 0, "Late")));
    for (const int64_t ms : c.framesBefore) Frame(ms);
    const std::shared_ptr<libvint::IDisplayObject> root =
        stage->FindObjectByNameShared("genericServerNotificationsPopup");
    ASSERT_TRUE(root);
    ASSERT_EQ(m_other->IsWaitingForFrames(), c.waiting);
    ASSERT_EQ(m_other->IsShown(), c.shown);
    const bool visible = root->IsVisible();
    // A delivery in flight on the window's message thread keeps the stage
    // until it ends.
    const std::weak_ptr<libvint::CDisplayObject> alive = stage->weak_from_this();
    m_window.RemoveStage(stage);
    ASSERT_TRUE(Until([&] { return alive.expired(); }));
    Frame(16);
    Frame(500);
    EXPECT_EQ(m_other->OnMessage(nullptr, VRM_TNDPOKERLIB_SYSTEM_NOTIFICATION_DISMISSED, FlashId(flashId)), -1)
        << "not taken for a destroyed stage";
    EXPECT_EQ(m_other->IsWaitingForFrames(), c.waiting) << "no frame taken on a destroyed stage";
    EXPECT_EQ(m_other->IsShown(), c.shown) << "no slide's end nor dismissal applied";
    EXPECT_EQ(root->IsVisible(), visible);
    m_window.RemoveMessageCallback(m_other);
    m_other.reset();
  }
}

// A click performs an allowed action only; 111271 is refused.
TEST_F(SystemNotificationsPopupTest, ABannerClickPostsOnlyAllowedActions) {
  m_stage->SetVisible(false);
  m_popup->Enqueue(Record(0, 3));
  m_popup->OnMessage(Root(), 514, CTndVariant());
  m_popup->Enqueue(Record(0, 9));
  m_popup->OnMessage(Root(), 514, CTndVariant());
  ASSERT_TRUE(m_recorder->WaitFor(1));
  const std::vector<uint32_t> ids = m_recorder->Ids();
  EXPECT_NE(std::find(ids.begin(), ids.end(), 110255u), ids.end());
  EXPECT_EQ(std::find(ids.begin(), ids.end(), 111271u), ids.end());
}

// Clicks on the message thread race completions on the render thread: one
// lock order, no deadlock (run under the sanitizers).
TEST_F(SystemNotificationsPopupTest, ClicksRaceRenderThreadCompletionsWithoutDeadlock) {
  std::atomic<bool> done{false};
  std::thread clicker([&] {
    for (int64_t id = 1; id <= 300; ++id) {
      m_popup->Enqueue(Record(id, 0, "race"));
      m_popup->OnMessage(Named("genericServerNotificationsPopupButtonClose"), 514, CTndVariant());
      m_popup->OnMessage(nullptr, VRM_TNDPOKERLIB_SYSTEM_NOTIFICATION_DISMISSED, FlashId(id + 1));
    }
    done = true;
  });
  while (!done) Frame(250);
  clicker.join();
  for (int i = 0; i < 400 && m_popup->GetQueueSize() > 0; ++i) {
    m_popup->OnMessage(Named("genericServerNotificationsPopupButtonClose"), 514, CTndVariant());
    Frame(600);
  }
  EXPECT_EQ(m_popup->GetQueueSize(), 0u);
}

}  // namespace
}  // namespace tndpokerlib
