#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "libvint/animation/ianimation.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/stage.h"
#include "libvint/display/text_field.h"
#include "platform/window_messages.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tests/libvint/core/window_runner.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/promowidgets/notification_nudge_ctrl.h"
#include "tndpokerlib/table/promowidgets/table_promotion_widgets.h"

namespace {

using tndpokerlib::CTndNotificationNudgeCtrl;
using tndpokerlib::testing::ParseJson;

constexpr uint32_t kEnd = 60002;
constexpr const char* kNudgeName = "notificationNudgeCtrl";

// The table definition's notification nudge on two table windows (the
// views' stage on the first, a second 800 x 600 stage on the second), each
// nudge made through the factory entry the start-up fills and registered
// with its window, so that clicks, animation ends and the broadcast of a
// dismissal reach it on that window's message thread as at a table.
class CNotificationNudgeTest : public jackpottest::CJackpotViewsTest {
 protected:
  CNotificationNudgeTest() { m_engineWindows = 2; }
  void SetUp() override {
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::TndRegisterTablePromotionWidgets(m_factories);
    ASSERT_TRUE(m_factories.notificationNudge);
    m_other = std::make_shared<libvint::CStage>(Window(1).Get());
    m_other->SetSize(800, 600);
    m_stage->Lock();
    ASSERT_TRUE(PlaceList("notificationNudgeUIObjects", 800, 600));
    m_stage->Unlock();
    m_other->Lock();
    ASSERT_TRUE(PlaceOn(*m_other, "notificationNudgeUIObjects", 800, 600));
    m_other->Unlock();
    for (int index = 0; index < 2; ++index) {
      m_nudges[index] = std::dynamic_pointer_cast<CTndNotificationNudgeCtrl>(m_factories.notificationNudge(m_table));
      ASSERT_TRUE(m_nudges[index]);
      ASSERT_TRUE(m_nudges[index]->Create(Root(index), m_definitions));
      Window(index).Get()->AddMessageCallback(m_nudges[index]);
    }
    Window(1).Ignore(libvint_test::CWindowRunner::kRun);
    Window(1).Get()->AddMessageCallback(m_otherRunner);
    Posted();
    m_otherBaseline = Window(1).WaitFor(0).size();
  }
  void TearDown() override {
    Window(1).Get()->RemoveMessageCallback(m_otherRunner);
    for (int index = 0; index < 2; ++index) {
      if (m_nudges[index]) Window(index).Get()->RemoveMessageCallback(m_nudges[index]);
    }
    if (m_other) {
      m_other->Lock();
      m_other->RemoveChildren(0, -1);
      m_other->Unlock();
    }
    jackpottest::CJackpotViewsTest::TearDown();
  }
  libvint::CStage& StageOf(int index) { return index == 0 ? *m_stage : *m_other; }
  std::shared_ptr<libvint::IDisplayObject> Root(int index) {
    return std::dynamic_pointer_cast<libvint::IDisplayObject>(StageOf(index).FindObjectByNameShared(kNudgeName));
  }
  std::shared_ptr<libvint::CDisplayObject> Part(int index, const std::string& suffix) {
    return std::dynamic_pointer_cast<libvint::CDisplayObject>(
        StageOf(index).FindObjectByNameShared(kNudgeName + suffix));
  }
  std::string Text(int index) {
    auto text = std::dynamic_pointer_cast<libvint::CTextField>(Part(index, "TextObj"));
    return text ? std::string(text->GetText().c_str()) : "<no text>";
  }
  bool Visible(int index) { return Part(index, "")->IsVisible(); }
  // The messages the window received since the last call, once its
  // callbacks have had them.
  std::vector<SPosted> PostedTo(int index) {
    size_t& baseline = index == 0 ? m_baseline : m_otherBaseline;
    Window(index).Get()->PostMessage(nullptr, kEnd, CTndVariant());
    for (size_t count = baseline + 1;;) {
      const auto messages = Window(index).WaitFor(count);
      for (size_t end = baseline; end < messages.size(); ++end) {
        if (messages[end].id != kEnd) continue;
        std::vector<SPosted> posted;
        for (size_t i = baseline; i < end; ++i) posted.push_back({messages[i].id, messages[i].data});
        baseline = end + 1;
        return posted;
      }
      count = messages.size() + 1;
    }
  }
  std::vector<SPosted> Posted() { return PostedTo(0); }
  std::vector<SPosted> OtherPosted() { return PostedTo(1); }
  static std::vector<uint32_t> Ids(const std::vector<SPosted>& posted) {
    std::vector<uint32_t> ids;
    for (const SPosted& message : posted) ids.push_back(message.id);
    return ids;
  }
  static bool Has(const std::vector<SPosted>& posted, uint32_t id) {
    for (const SPosted& message : posted) {
      if (message.id == id) return true;
    }
    return false;
  }
  // A release on the part, through its window as the window's input gives it;
  // the windows' messages up to the broadcast it causes, once both windows
  // have handled them.
  std::vector<SPosted> Release(int index, const char* suffix) {
    Window(index).Get()->PostMessage(Part(index, suffix), platform::kMsgLeftButtonUp, CTndVariant());
    std::vector<SPosted> first = PostedTo(index);
    std::vector<SPosted> later = PostedTo(index);
    first.insert(first.end(), later.begin(), later.end());
    return first;
  }
  // The call made on the thread of the nudge's window, as its table makes
  // it; what the call posts waits for the next look.
  void OnWindowOf(int index, std::function<void()> call) {
    if (index == 0) {
      OnWindow(std::move(call));
      return;
    }
    EXPECT_TRUE(m_otherRunner->Run(*Window(1).Get(), std::move(call))) << "the window never ran the call";
  }
  bool Add(int index, const std::string& json) {
    bool added = false;
    OnWindowOf(index, [&] { added = m_nudges[index]->AddNotification(ParseJson(json)); });
    return added;
  }
  bool Show(bool show) {
    bool result = false;
    OnWindow([&] { result = m_nudges[0]->Show(show); });
    return result;
  }
  void AddToBoth(const char* json) {
    for (int index = 0; index < 2; ++index) EXPECT_TRUE(Add(index, json));
  }

  std::shared_ptr<libvint::CStage> m_other;
  std::shared_ptr<CTndNotificationNudgeCtrl> m_nudges[2];
  std::shared_ptr<libvint_test::CWindowRunner> m_otherRunner = std::make_shared<libvint_test::CWindowRunner>();
  size_t m_otherBaseline = 0;
};

TEST_F(CNotificationNudgeTest, CreateNeedsANamedContainerOnAStageAndMalformedRecordsAreIgnored) {
  CTndNotificationNudgeCtrl loose;
  EXPECT_FALSE(loose.Create(nullptr, m_definitions));
  auto detached = std::make_shared<libvint::CDisplayObject>();
  detached->SetName(kNudgeName);
  EXPECT_FALSE(loose.Create(detached, m_definitions)) << "not on a stage";
  EXPECT_TRUE(loose.AddNotification(ParseJson(R"({"id": 1, "text": "x"})"))) << "ignored without a stage";
  EXPECT_FALSE(loose.IsShown());

  // Rows: values that are no notification.
  const char* malformed[] = {"null", "5", "\"text\"", "{}", "[]"};
  for (const char* json : malformed) {
    EXPECT_TRUE(Add(0, json)) << json;
    EXPECT_FALSE(m_nudges[0]->IsShown()) << json;
  }
  EXPECT_TRUE(Posted().empty()) << "nothing shown, nothing announced";
  EXPECT_FALSE(Show(true)) << "the nudge only shows through a notification";
  EXPECT_FALSE(Show(false)) << "hidden already";
}

TEST_F(CNotificationNudgeTest, NotificationsPlayInOrderAndADismissalAtOneTableAdvancesTheOther) {
  AddToBoth(R"({"id": 11, "text": "First special", "textureId": "table/promotions_button"})");
  AddToBoth(R"({"id": 12, "text": "Second special", "clickMsgId": 109033, "postMessage": true,
                "clickMsgParam": {"event": 4}})");
  AddToBoth(R"({"id": 13, "textLangId": "table.sitout.sitIn", "text": "not this"})");
  EXPECT_EQ(Ids(Posted()), std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_SHOWN})
      << "announced once, at the first";
  EXPECT_TRUE(Has(OtherPosted(), tndpokerlib::VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_SHOWN));
  for (int index = 0; index < 2; ++index) {
    EXPECT_TRUE(Visible(index));
    EXPECT_EQ(Text(index), "First special");
    EXPECT_EQ(m_nudges[index]->QueuedCount(), 2u);
  }

  // The entry animation fades the panel in: nothing at its start, the
  // panel's blue and the icon once the stage's time has passed its fade.
  const SPixel before = PixelAt(LockedFrame(), 176, 14);
  EXPECT_TRUE(IsBlack(before)) << "the fade starts transparent";
  m_stage->Lock();
  m_stage->AdvanceTime(500);
  m_stage->Unlock();
  const platform::gpu::SRgbaImage frame = LockedFrame();
  Keep(frame, "notification_nudge.png");
  const SPixel panel = PixelAt(frame, 176, 14);
  EXPECT_GT(panel.b, panel.r + 30) << "the panel's blue";
  EXPECT_GT(panel.b, 50);
  const SPixel close = PixelAt(frame, 598, 20);
  EXPECT_GT(close.r, 150) << "the red close box";
  EXPECT_LT(close.g, 80);
  int32_t icon = 0;
  for (int32_t y = 24; y < 88; ++y) {
    for (int32_t x = 186; x < 250; ++x) {
      const SPixel p = PixelAt(frame, x, y);
      icon += p.r > panel.r + 40 || p.g > panel.g + 40 ? 1 : 0;
    }
  }
  EXPECT_GT(icon, 200) << "the notification's picture in the image";

  // Closing at the first table tells every table; both go to the second.
  std::vector<SPosted> posted = Release(0, "ButtonClose");
  ASSERT_TRUE(Has(posted, tndpokerlib::VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_CLICKED));
  for (const SPosted& message : posted) {
    if (message.id == tndpokerlib::VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_CLICKED) {
      EXPECT_EQ(message.data.ToInt64(), 11);
    }
  }
  EXPECT_FALSE(Has(posted, tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED))
      << "the close button posts no click message";
  OtherPosted();
  EXPECT_EQ(Text(0), "Second special");
  EXPECT_EQ(Text(1), "Second special") << "the other table dropped the closed notification";

  // A click on the second table's content posts its message to that
  // window only ("postMessage"), and both tables advance again.
  posted = Release(1, "ContainerContent");
  ASSERT_TRUE(Has(posted, tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED));
  for (const SPosted& message : posted) {
    if (message.id == tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED) {
      EXPECT_EQ(std::string(message.data.ToString().c_str()),
                std::string(ParseJson(R"({"event": 4})").ToString().c_str()));
    }
  }
  EXPECT_FALSE(Has(Posted(), tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED)) << "not to the first table's window";
  EXPECT_EQ(Text(0), "I am back") << "the language id before the literal text";
  EXPECT_EQ(Text(1), "I am back");

  // The third stays until its animation ends; the first table's stage runs
  // on, the last notification goes and the nudge hides there only.
  m_stage->Lock();
  m_stage->AdvanceTime(9000);
  m_stage->Unlock();
  posted = Posted();
  const std::vector<SPosted> after = Posted();
  posted.insert(posted.end(), after.begin(), after.end());
  EXPECT_TRUE(Has(posted, tndpokerlib::VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_HIDDEN));
  EXPECT_FALSE(Has(posted, tndpokerlib::VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_CLICKED))
      << "an ended animation is no click";
  EXPECT_FALSE(m_nudges[0]->IsShown());
  EXPECT_FALSE(Visible(0));
  OtherPosted();
  EXPECT_TRUE(m_nudges[1]->IsShown()) << "the other table's notification plays on";
  EXPECT_EQ(Text(1), "I am back");

  // A later notification shows the nudge again.
  EXPECT_TRUE(Add(0, R"({"id": 14, "text": "Again"})"));
  EXPECT_TRUE(Visible(0));
  EXPECT_EQ(Text(0), "Again");
  EXPECT_TRUE(Has(Posted(), tndpokerlib::VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_SHOWN));
}

TEST_F(CNotificationNudgeTest, OneDismissalPassesEveryNotificationOfThatIdAndOneWithoutIdStaysElsewhere) {
  AddToBoth(R"({"id": 21, "text": "a"})");
  AddToBoth(R"({"id": 21, "text": "a again"})");
  AddToBoth(R"({"text": "no id"})");
  AddToBoth(R"({"id": 22, "text": "last"})");
  Posted();
  OtherPosted();
  Release(0, "ContainerContent");
  OtherPosted();
  EXPECT_EQ(Text(0), "no id") << "its own broadcast came back after the next one with that id was shown";
  EXPECT_EQ(Text(1), "a again") << "one broadcast: one step at the other table";
  std::vector<SPosted> posted = Release(0, "ButtonClose");
  EXPECT_FALSE(Has(posted, tndpokerlib::VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_CLICKED)) << "nothing to tell without an id";
  OtherPosted();
  EXPECT_EQ(Text(0), "last");
  EXPECT_EQ(Text(1), "a again") << "a notification without id is dropped at its own table only";
}

TEST_F(CNotificationNudgeTest, AClickPostsOnlyTheMessagesOfThePromotionsRecords) {
  // Rows: the record's "clickMsgId" and the message posted to every window
  // for it (0: none).
  struct SCase {
    const char* clickMsgId;
    uint32_t posted;
  };
  const SCase cases[] = {
      {"109033", tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED},
      {"\"110239\"", tndpokerlib::VRM_TNDPOKERLIB_SELECT_CASH_GAME},
      {"110208.9", tndpokerlib::VRM_TNDPOKERLIB_SELECT_GAME},
      {"108992", 0},
      {"514", 0},
      {"true", 0},
      {"[110208]", 0},
  };
  int64_t id = 100;
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.clickMsgId);
    const std::string json = R"({"id": )" + std::to_string(++id) + R"(, "text": "t", "clickMsgId": )" + row.clickMsgId +
                             R"(, "clickMsgParam": 7})";
    ASSERT_TRUE(Add(0, json.c_str()));
    const std::vector<SPosted> posted = Release(0, "ContainerContent");
    std::vector<uint32_t> others;
    for (const SPosted& message : posted) {
      const uint32_t known[] = {platform::kMsgLeftButtonUp, tndpokerlib::VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_SHOWN,
                                tndpokerlib::VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_HIDDEN,
                                tndpokerlib::VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_CLICKED};
      if (std::find(std::begin(known), std::end(known), message.id) == std::end(known)) others.push_back(message.id);
      if (message.id == row.posted) {
        EXPECT_EQ(message.data.ToInt64(), 7);
      }
    }
    EXPECT_EQ(others, row.posted == 0 ? std::vector<uint32_t>{} : std::vector<uint32_t>{row.posted});
    EXPECT_TRUE(Has(posted, tndpokerlib::VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_CLICKED)) << "dismissed either way";
    EXPECT_EQ(Has(OtherPosted(), row.posted), row.posted != 0) << "to every window without \"postMessage\"";
  }
}

TEST_F(CNotificationNudgeTest, ATouchOpensOnlyAConfiguredLinkFromTheMessageThread) {
  auto* config =
      tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(m_store.get(), tndpokerlib::kAppConfigTableGuid);
  ASSERT_NE(config, nullptr);
  ASSERT_TRUE(config->Update(R"({"dailySpecialsPage": "https://promotions.example/daily"})"));
  // Rows: the record's "deeplinkId" and the links opened for a touch.
  struct SCase {
    const char* deeplinkId;
    std::vector<std::string> opened;
  };
  const SCase cases[] = {
      {"\"dailySpecialsPage\"", {"dailySpecialsPage"}},
      {"\"https://elsewhere.example/x\"", {}},
      {"12", {}},
      {nullptr, {}},
  };
  int64_t id = 200;
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.deeplinkId != nullptr ? row.deeplinkId : "none");
    std::string json = R"({"id": )" + std::to_string(++id) + R"(, "text": "t")";
    if (row.deeplinkId != nullptr) json += std::string(R"(, "deeplinkId": )") + row.deeplinkId;
    ASSERT_TRUE(Add(0, (json + "}").c_str()));
    const size_t before = m_container->Links().size();
    // The touch's end is dispatched as the render thread does, stage locked.
    std::shared_ptr<libvint::CDisplayObject> content = Part(0, "ContainerContent");
    m_stage->Lock();
    content->DispatchEventWith("eventTouchEnd", false, nullptr);
    m_stage->Unlock();
    Posted();
    const std::vector<std::string> links = m_container->Links();
    EXPECT_EQ(std::vector<std::string>(links.begin() + static_cast<std::ptrdiff_t>(before), links.end()), row.opened);
    EXPECT_TRUE(m_nudges[0]->IsShown()) << "a touch alone dismisses nothing";
    Release(0, "ButtonClose");
  }
}

TEST_F(CNotificationNudgeTest, TheQueueKeepsTheNewestNotifications) {
  for (int id = 1; id <= 70; ++id) {
    const std::string json = R"({"id": )" + std::to_string(id) + R"(, "text": "n)" + std::to_string(id) + R"("})";
    ASSERT_TRUE(Add(0, json.c_str()));
  }
  EXPECT_EQ(Text(0), "n1") << "the first is shown at once";
  EXPECT_EQ(m_nudges[0]->QueuedCount(), CTndNotificationNudgeCtrl::kMaxQueued);
  Release(0, "ButtonClose");
  EXPECT_EQ(Text(0), "n7") << "the oldest waiting ones were dropped";
}

TEST_F(CNotificationNudgeTest, ALayoutChangeResumesTheNotificationOnTheNewStage) {
  ASSERT_TRUE(Add(0, R"({"id": 31, "text": "Layout"})"));
  m_stage->Lock();
  m_stage->AdvanceTime(1200);
  m_stage->Unlock();
  auto* animation =
      static_cast<libvint::IAnimation*>(Part(0, "ContainerAnimation")->QueryKind(libvint::kQueryKindAnimation));
  ASSERT_NE(animation, nullptr);
  const int32_t at = animation->GetCurrentFrame();
  EXPECT_GT(at, 0);
  OnWindow([&] { m_nudges[0]->SetOrientation(2); });
  EXPECT_FALSE(Visible(0));
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_EQ(animation->GetCurrentFrame(), 0);
  OnWindow([&] { m_nudges[0]->Resize(1, m_stage.get()); });
  EXPECT_TRUE(Visible(0));
  EXPECT_TRUE(animation->IsPlaying());
  EXPECT_EQ(animation->GetCurrentFrame(), at) << "from where it stopped";
  EXPECT_EQ(Text(0), "Layout");
  EXPECT_TRUE(m_nudges[0]->IsShown());
}

}  // namespace
