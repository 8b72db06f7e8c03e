#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "libvint/core/event_listener.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "tests/libvint/display/recording_window.h"

namespace {

using libvint::CDisplayObject;
using libvint::CEventListener;
using libvint::IEvent;
using testing::ElementsAre;

CTndVariant Pointer(int32_t x, int32_t y) {
  CTndVariant record;
  record.SetKey("x", x);
  record.SetKey("y", y);
  record.SetKey("xstage", x);
  record.SetKey("ystage", y);
  return record;
}

int32_t IntAt(const CTndVariant& record, const char* key) {
  CTndVariant* value = nullptr;
  return record.TryGet(key, &value) ? value->ToInt32() : -1;
}

// An object on a stage of a window that records what is posted and shown.
class CDisplayObjectMessagesTest : public testing::Test {
 protected:
  CDisplayObjectMessagesTest() {
    m_object->SetTouchable(true);
    m_stage->AddChild(m_object);
    for (const char* type : {"eventTouchBegin", "eventTouchMove", "eventTouchEnd", "eventTouchCancel", "timer"}) {
      m_listeners.push_back(CEventListener::Create(type, [this, type](IEvent*) { m_events.push_back(type); }));
    }
  }
  void ListenTo(const char* type) {
    for (const auto& listener : m_listeners) {
      if (listener->GetType() == type) m_object->AddEventListener(listener);
    }
  }

  libvint_test::CFakeClock m_clock;
  CRecordingWindow m_window;
  std::shared_ptr<libvint::CStage> m_stage = std::make_shared<libvint::CStage>(&m_window);
  std::shared_ptr<CDisplayObject> m_object = std::make_shared<CDisplayObject>();
  std::vector<std::shared_ptr<CEventListener>> m_listeners;
  std::vector<std::string> m_events;
};

TEST_F(CDisplayObjectMessagesTest, TouchHandlersPostTheirMessagesAndDispatchTheirEvents) {
  for (const char* type : {"eventTouchBegin", "eventTouchMove", "eventTouchEnd", "eventTouchCancel"}) {
    ListenTo(type);
  }
  EXPECT_TRUE(m_object->OnTouchBegin(Pointer(5, 6)));
  EXPECT_TRUE(m_object->OnTouchMove(Pointer(7, 6)));
  EXPECT_TRUE(m_object->OnTouchEnd(Pointer(7, 6)));
  EXPECT_TRUE(m_object->OnTouchCancel(Pointer(7, 6)));
  EXPECT_TRUE(m_object->OnMouseEnter(Pointer(7, 6)));
  EXPECT_TRUE(m_object->OnMouseWheel(Pointer(7, 6)));
  EXPECT_TRUE(m_object->OnMouseLeave(Pointer(7, 6)));
  EXPECT_THAT(m_window.PostedIds(), ElementsAre(513u, 512u, 514u, 2304u, 522u, 675u));
  EXPECT_THAT(m_events, ElementsAre("eventTouchBegin", "eventTouchMove", "eventTouchEnd", "eventTouchCancel"));
  const CRecordingWindow::SPosted& press = m_window.m_posted.front();
  EXPECT_EQ(press.sender.lock().get(), static_cast<libvint::IDisplayObject*>(m_object.get()));
  EXPECT_EQ(press.data.GetMap().at("xstage")->ToInt32(), 5);
}

TEST_F(CDisplayObjectMessagesTest, ObjectsThatTakeNoPointerRefuseTouchesButStillTakeHover) {
  const struct {
    const char* label;
    bool enabled, touchable, visible;
  } cases[] = {{"disabled", false, true, true}, {"untouchable", true, false, true}, {"hidden", true, true, false}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.label);
    m_window.m_posted.clear();
    m_object->SetEnabled(entry.enabled);
    m_object->SetTouchable(entry.touchable);
    m_object->SetVisible(entry.visible);
    EXPECT_FALSE(m_object->OnTouchBegin(Pointer(1, 1)));
    EXPECT_FALSE(m_object->OnTouchMove(Pointer(1, 1)));
    EXPECT_FALSE(m_object->OnTouchEnd(Pointer(1, 1)));
    EXPECT_FALSE(m_object->OnTouchCancel(Pointer(1, 1)));
    EXPECT_TRUE(m_object->OnMouseEnter(Pointer(1, 1)));
    EXPECT_THAT(m_window.PostedIds(), ElementsAre(2304u));
  }
}

TEST_F(CDisplayObjectMessagesTest, SpotTouchCancelsAPressThatMovesBeyondTheSlop) {
  ListenTo("eventTouchCancel");
  m_object->SetSpotTouchMode(true);
  m_object->OnTouchBegin(Pointer(100, 100));
  m_object->OnTouchMove(Pointer(108, 92));
  EXPECT_TRUE(m_object->IsPressed());
  m_object->OnTouchMove(Pointer(109, 100));
  EXPECT_FALSE(m_object->IsPressed());
  EXPECT_THAT(m_events, ElementsAre("eventTouchCancel"));
  m_window.m_posted.clear();
  EXPECT_TRUE(m_object->OnTouchEnd(Pointer(109, 100)));
  EXPECT_TRUE(m_window.m_posted.empty());
}

TEST_F(CDisplayObjectMessagesTest, TooltipShowsAfterTheDelayAtTheEnterPointAndHidesOnPress) {
  m_object->SetTooltip("help");
  m_object->OnMouseEnter(Pointer(30, 40));
  m_stage->AdvanceTime(300);
  m_object->OnTouchMove(Pointer(31, 41));
  m_stage->AdvanceTime(300);
  EXPECT_TRUE(m_window.m_tooltips.empty());
  m_stage->AdvanceTime(200);
  EXPECT_THAT(m_window.m_tooltips, ElementsAre("help@31,41"));
  m_object->OnTouchBegin(Pointer(31, 41));
  EXPECT_THAT(m_window.m_tooltips, ElementsAre("help@31,41", "hide"));
  EXPECT_FALSE(m_object->IsTooltipShown());
}

TEST_F(CDisplayObjectMessagesTest, TimerIntervalsAtOrBelowFifteenMillisecondsStopIt) {
  const struct {
    int32_t intervalMs;
    bool accepted;
    int32_t running;
  } cases[] = {{-1, false, 40}, {0, true, 0}, {15, true, 0}, {16, true, 16}, {1000, true, 1000}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.intervalMs);
    ASSERT_TRUE(m_object->SetTimer(40, true));
    EXPECT_EQ(m_object->SetTimer(entry.intervalMs, true), entry.accepted);
    EXPECT_EQ(m_object->GetTimerInterval(), entry.running);
  }
}

TEST_F(CDisplayObjectMessagesTest, ATimerPostsWmTimerOnTheClockAndRepeatsOnlyWhenAsked) {
  m_object->SetTimer(100, true);
  m_clock.AdvanceMs(99);
  m_stage->AdvanceTime(99);
  EXPECT_TRUE(m_window.m_posted.empty());
  m_clock.AdvanceMs(1);
  m_stage->AdvanceTime(1);
  m_clock.AdvanceMs(100);
  m_stage->AdvanceTime(100);
  EXPECT_THAT(m_window.PostedIds(), ElementsAre(275u, 275u));
  m_object->SetTimer(50, false);
  m_clock.AdvanceMs(500);
  m_stage->AdvanceTime(500);
  m_clock.AdvanceMs(500);
  m_stage->AdvanceTime(500);
  EXPECT_THAT(m_window.PostedIds(), ElementsAre(275u, 275u, 275u));
  EXPECT_EQ(m_object->GetTimerInterval(), 0);
}

// A game arms its reply timer on its main thread while the window's render
// thread steps the stage under its lock: the step never sees the new
// interval with the start of an arming long past.
TEST_F(CDisplayObjectMessagesTest, ATimerArmedWhileAnotherThreadStepsWaitsItsWholeInterval) {
  std::atomic<bool> stop = false;
  std::thread render([&] {
    while (!stop) {
      m_stage->Lock();
      m_stage->AdvanceTime(0);
      m_stage->Unlock();
    }
  });
  for (int arming = 0; arming < 20000; ++arming) {
    m_object->SetTimer(1000, false);
    m_object->SetTimer(0, false);
    m_clock.AdvanceMs(2000);
    m_object->SetTimer(1000, false);
  }
  stop = true;
  render.join();
  EXPECT_TRUE(m_window.m_posted.empty()) << m_window.m_posted.size() << " fired at once";
}

TEST_F(CDisplayObjectMessagesTest, ATimerListenerTakesTheExpiryInsteadOfTheMessage) {
  ListenTo("timer");
  m_object->SetTimer(20, false);
  m_clock.AdvanceMs(20);
  m_stage->AdvanceTime(20);
  EXPECT_THAT(m_events, ElementsAre("timer"));
  EXPECT_TRUE(m_window.m_posted.empty());
}

TEST_F(CDisplayObjectMessagesTest, NothingIsPostedOffTheStage) {
  auto detached = std::make_shared<CDisplayObject>();
  EXPECT_EQ(detached->PostMessage(4101, CTndVariant(1)), 0);
  m_object->RemoveFromParent();
  m_object->OnMouseEnter(Pointer(0, 0));
  EXPECT_TRUE(m_window.m_posted.empty());
  m_stage->PostMessage(4102, CTndVariant(2));
  ASSERT_EQ(m_window.m_posted.size(), 1u);
  EXPECT_EQ(m_window.m_posted[0].sender.lock().get(), static_cast<libvint::IDisplayObject*>(m_stage.get()));
}

TEST_F(CDisplayObjectMessagesTest, MiddleAndRightButtonsPostTheirMessagesWithTheRecord) {
  using THandler = bool (CDisplayObject::*)(const CTndVariant&);
  const std::pair<THandler, uint32_t> buttons[] = {
      {&CDisplayObject::OnRightDown, 516},
      {&CDisplayObject::OnRightUp, 517},
      {&CDisplayObject::OnMiddleDown, 519},
      {&CDisplayObject::OnMiddleUp, 520},
  };
  for (const auto& [handler, id] : buttons) {
    m_window.m_posted.clear();
    EXPECT_TRUE(((*m_object).*handler)(Pointer(3, 4))) << id;
    ASSERT_EQ(m_window.m_posted.size(), 1u) << id;
    EXPECT_EQ(m_window.m_posted[0].id, id);
    EXPECT_EQ(m_window.m_posted[0].sender.lock(), m_object);
    EXPECT_EQ(IntAt(m_window.m_posted[0].data, "xstage"), 3);
    EXPECT_EQ(IntAt(m_window.m_posted[0].data, "ystage"), 4);
  }
  m_window.m_posted.clear();
  m_object->SetEnabled(false);
  for (const auto& [handler, id] : buttons) EXPECT_FALSE(((*m_object).*handler)(Pointer(3, 4)));
  EXPECT_TRUE(m_window.m_posted.empty());
}

TEST_F(CDisplayObjectMessagesTest, AButtonPressHidesAShownTooltip) {
  m_object->SetTooltip("tip");
  m_object->OnMouseEnter(Pointer(1, 1));
  m_clock.AdvanceMs(600);
  m_stage->AdvanceTime(600);
  ASSERT_TRUE(m_object->IsTooltipShown());
  m_object->SetTouchable(false);
  EXPECT_FALSE(m_object->OnRightDown(Pointer(1, 1)));
  EXPECT_FALSE(m_object->IsTooltipShown());
  EXPECT_EQ(m_window.m_tooltips.back(), "hide");
}

// Who takes key down (256) and key up (257): touchable and enabled, and
// either accepting the keyboard or focusable and focused; never a character.
TEST_F(CDisplayObjectMessagesTest, KeysArePostedOnlyByAnObjectThatTakesTheKeyboard) {
  struct SCase {
    bool touchable, enabled, accepts, focusable, focused, takes;
  };
  const SCase cases[] = {
      {true, true, true, false, false, true},   {true, true, false, true, true, true},
      {true, true, false, true, false, false},  {true, true, false, false, true, false},
      {false, true, true, true, true, false},   {true, false, true, true, true, false},
      {true, true, false, false, false, false},
  };
  CTndVariant key;
  key.SetKey("message", 256);
  key.SetKey("wParam", 65);
  for (const SCase& c : cases) {
    m_window.m_posted.clear();
    m_object->SetTouchable(c.touchable);
    m_object->SetEnabled(c.enabled);
    m_object->SetAcceptsKeyboard(c.accepts);
    m_object->SetFocusable(c.focusable);
    m_object->SetFocused(c.focused);
    EXPECT_EQ(m_object->OnKeyDown(key), c.takes);
    EXPECT_EQ(m_object->OnKeyUp(key), c.takes);
    EXPECT_FALSE(m_object->OnChar(key));
    if (!c.takes) {
      EXPECT_TRUE(m_window.m_posted.empty());
      continue;
    }
    EXPECT_THAT(m_window.PostedIds(), ElementsAre(256u, 257u));
    EXPECT_EQ(m_window.m_posted[0].sender.lock(), m_object);
    EXPECT_EQ(IntAt(m_window.m_posted[0].data, "wParam"), 65);
  }
}

}  // namespace
