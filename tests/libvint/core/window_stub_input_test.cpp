#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/window_stub.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "tests/libvint/core/test_window.h"

namespace {

using libvint::CDisplayObject;
using libvint::CStage;
using libvint::IDisplayObject;
using libvint::SRect;
using libvint_test::AsStage;
using libvint_test::CFakeApp;
using libvint_test::CMessageRecorder;
using libvint_test::CTestWindow;
using libvint_test::KeyRecord;
using libvint_test::MouseRecord;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int32_t kKeyDown = 256;
constexpr int32_t kMove = 512;
constexpr int32_t kLeftDown = 513;
constexpr int32_t kLeftUp = 514;
constexpr int32_t kRightDown = 516;
constexpr int32_t kRightUp = 517;
constexpr int32_t kMiddleDown = 519;
constexpr int32_t kWheel = 522;
constexpr int32_t kLeave = 675;
constexpr uint32_t kSentinel = 99999;

using TLog = std::vector<std::string>;

// A display object that writes every input call it gets, with the stage
// position of its record, into a log shared by the test ("a:begin(10,20)"),
// and keeps the last record. Pointer calls answer as the base does; key
// calls answer takesKeys.
class CInputProbe : public CDisplayObject {
 public:
  CInputProbe(std::shared_ptr<TLog> log, const char* name) : m_log(std::move(log)) {
    SetName(name);
    SetTouchable(true);
  }

  bool OnTouchBegin(const CTndVariant& r) override { return Note("begin", r, CDisplayObject::OnTouchBegin(r)); }
  bool OnDoubleClick(const CTndVariant& r) override { return Note("double", r, CDisplayObject::OnDoubleClick(r)); }
  bool OnTouchEnd(const CTndVariant& r) override { return Note("end", r, CDisplayObject::OnTouchEnd(r)); }
  bool OnMiddleDown(const CTndVariant& r) override { return Note("middleDown", r, CDisplayObject::OnMiddleDown(r)); }
  bool OnMiddleUp(const CTndVariant& r) override { return Note("middleUp", r, CDisplayObject::OnMiddleUp(r)); }
  bool OnRightDown(const CTndVariant& r) override { return Note("rightDown", r, CDisplayObject::OnRightDown(r)); }
  bool OnRightUp(const CTndVariant& r) override { return Note("rightUp", r, CDisplayObject::OnRightUp(r)); }
  bool OnMouseEnter(const CTndVariant& r) override { return Note("enter", r, CDisplayObject::OnMouseEnter(r)); }
  bool OnTouchMove(const CTndVariant& r) override { return Note("move", r, CDisplayObject::OnTouchMove(r)); }
  bool OnMouseLeave(const CTndVariant& r) override { return Note("leave", r, CDisplayObject::OnMouseLeave(r)); }
  bool OnMouseWheel(const CTndVariant& r) override { return Note("wheel", r, CDisplayObject::OnMouseWheel(r)); }
  bool OnKeyDown(const CTndVariant& r) override { return Note("keyDown", r, m_takesKeys); }

  bool m_takesKeys = false;
  CTndVariant m_lastRecord;

 private:
  bool Note(const char* call, const CTndVariant& record, bool result) {
    CTndVariant* x = nullptr;
    CTndVariant* y = nullptr;
    std::string entry = GetName() + ":" + call;
    if (record.TryGet("xstage", &x) && record.TryGet("ystage", &y)) {
      entry += "(" + std::to_string(x->ToInt32()) + "," + std::to_string(y->ToInt32()) + ")";
    }
    m_log->push_back(entry);
    m_lastRecord = record;
    return result;
  }

  std::shared_ptr<TLog> m_log;
};

class WindowStubInputTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_window.AttachDriver());
    ASSERT_TRUE(m_window.Create());
    m_window.AddMessageCallback(m_recorder);
    m_main = AsStage(m_window.GetMainStage());
    Prepare(m_main, {0, 0, 800, 600}, 800, 600);
  }
  void TearDown() override { m_window.Destroy(); }

  static void Prepare(CStage* stage, const SRect& viewport, int32_t width, int32_t height) {
    stage->SetViewportRect(viewport);
    stage->SetSize(width, height);
    stage->SetActive(true);
  }
  CStage* AddStage(const SRect& viewport, int32_t width, int32_t height) {
    CStage* stage = AsStage(m_window.CreateStage());
    Prepare(stage, viewport, width, height);
    return stage;
  }
  std::shared_ptr<CInputProbe> AddProbe(CStage* stage, const char* name, const SRect& bounds) {
    auto probe = std::make_shared<CInputProbe>(m_log, name);
    probe->SetPosition(bounds.left, bounds.top);
    probe->SetSize(bounds.right - bounds.left, bounds.bottom - bounds.top);
    stage->Lock();
    stage->AddChild(probe);
    stage->Unlock();
    return probe;
  }
  // The way the windows manager and the render thread hand records on.
  void Send(const CTndVariant& record) {
    m_window.QueueInputMessage(record);
    m_window.ProcessInputQueue();
  }
  void Mouse(int32_t message, int32_t x, int32_t y) { Send(MouseRecord(message, x, y)); }
  // The messages delivered since the last call, once everything posted so
  // far has arrived (a sentinel posted last marks the end).
  std::vector<CMessageRecorder::SMessage> DeliveredSinceLastCheck() {
    m_window.PostMessage(nullptr, kSentinel, CTndVariant());
    for (;;) {
      const std::vector<CMessageRecorder::SMessage> all = m_recorder->Messages();
      for (size_t index = m_checked; index < all.size(); ++index) {
        if (all[index].id != kSentinel) continue;
        std::vector<CMessageRecorder::SMessage> delivered(all.begin() + m_checked, all.begin() + index);
        m_checked = index + 1;
        return delivered;
      }
      if (!m_recorder->WaitFor(all.size() + 1)) return {{0, CTndVariant("timed out")}};
    }
  }
  std::vector<uint32_t> IdsDeliveredSinceLastCheck() {
    std::vector<uint32_t> ids;
    for (const CMessageRecorder::SMessage& message : DeliveredSinceLastCheck()) {
      ids.push_back(message.id);
    }
    return ids;
  }

  CFakeApp m_app;
  CTestWindow m_window{&m_app};
  std::shared_ptr<CMessageRecorder> m_recorder = std::make_shared<CMessageRecorder>();
  std::shared_ptr<TLog> m_log = std::make_shared<TLog>();
  CStage* m_main = nullptr;
  size_t m_checked = 0;
};

std::vector<int32_t> NumbersOf(const std::vector<CTndVariant>& records) {
  std::vector<int32_t> numbers;
  for (const CTndVariant& record : records) {
    CTndVariant* message = nullptr;
    numbers.push_back(record.TryGet("message", &message) ? message->ToInt32() : -1);
  }
  return numbers;
}

TEST_F(WindowStubInputTest, ConsecutiveMovesCollapseIntoTheNewestAndNothingElseMerges) {
  struct SCase {
    const char* name;
    std::vector<int32_t> queued;
    std::vector<int32_t> dispatched;
  };
  const SCase cases[] = {
      {"move, move, move", {kMove, kMove, kMove}, {kMove}},
      {"move, press, move", {kMove, kLeftDown, kMove}, {kMove, kLeftDown, kMove}},
      {"press, move, move", {kLeftDown, kMove, kMove}, {kLeftDown, kMove}},
      {"wheel, wheel", {kWheel, kWheel}, {kWheel, kWheel}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_window.m_dispatched.clear();
    int32_t x = 0;
    for (const int32_t message : c.queued) {
      EXPECT_FALSE(m_window.QueueInputMessage(MouseRecord(message, ++x, 0)));
    }
    m_window.ProcessInputQueue();
    EXPECT_EQ(NumbersOf(m_window.m_dispatched), c.dispatched);
    // The move that stays is the newest one.
    EXPECT_EQ(m_window.m_dispatched.back().GetMap().at("x")->ToInt32(), x);
  }
}

CTndVariant MoveRecord(const CTndVariant& message, int32_t x, const int32_t* y) {
  CTndVariant record;
  record.SetKey("message", message);
  record.SetKey("x", x);
  if (y) record.SetKey("y", *y);
  return record;
}

TEST_F(WindowStubInputTest, RoutesWindowRecordsToTheNativeWindowAndReadsTheNumberOfAnyScalarType) {
  const int32_t y = 30;
  CTndVariant asDouble;
  asDouble.SetDouble(3.9);
  Send(MoveRecord(CTndVariant("3"), 40, &y));
  Send(MoveRecord(asDouble, 41, &y));
  Send(MoveRecord(CTndVariant(3), 7, nullptr));
  EXPECT_THAT(m_window.m_moves, ElementsAre(libvint::SPoint{40, 30}, libvint::SPoint{41, 30}, libvint::SPoint{7, 0}));

  CTndVariant size;
  size.SetKey("message", 5);
  size.SetKey("width", 1280);
  size.SetKey("height", 720);
  Send(size);
  EXPECT_THAT(m_window.m_resizes, ElementsAre(libvint::SSize{1280, 720}));

  // Records without a usable number, or with a number the window does not handle, are dropped.
  CTndVariant asVector;
  asVector.PushBack(3);
  for (const CTndVariant& message : {CTndVariant(true), asVector, CTndVariant(9999)}) {
    EXPECT_FALSE(m_window.DispatchInputMessage(MoveRecord(message, 1, &y)));
  }
  EXPECT_FALSE(m_window.DispatchInputMessage(TndEmptyVariant()));
  EXPECT_EQ(m_window.m_moves.size(), 3u);
  EXPECT_THAT(IdsDeliveredSinceLastCheck(), IsEmpty());
}

TEST_F(WindowStubInputTest, FullScreenRecordsArePostedOnWithEmptyData) {
  CTndVariant entered;
  entered.SetKey("message", 4103);
  entered.SetKey("extra", 1);
  Send(entered);
  CTndVariant left;
  left.SetKey("message", 4104);
  Send(left);
  const std::vector<CMessageRecorder::SMessage> delivered = DeliveredSinceLastCheck();
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0].id, 4103u);
  EXPECT_EQ(delivered[1].id, 4104u);
  EXPECT_EQ(delivered[0].data.GetType(), CTndVariant::TYPE_EMPTY);
}

TEST_F(WindowStubInputTest, WindowToStageScalesThroughTheViewportTruncatingTowardZero) {
  struct SCase {
    const char* name;
    SRect viewport;
    int32_t width;
    int32_t height;
    int32_t x;
    int32_t y;
    int32_t expectedX;
    int32_t expectedY;
  };
  const SCase cases[] = {
      {"doubled", {0, 0, 800, 600}, 1600, 1200, 400, 300, 800, 600},
      {"offset viewport", {100, 50, 500, 350}, 400, 300, 300, 200, 200, 150},
      {"left of the viewport", {100, 50, 500, 350}, 400, 300, 50, 20, -50, -30},
      {"truncated down", {0, 0, 3, 3}, 2, 2, 1, 1, 0, 0},
      {"truncated toward zero", {0, 0, 3, 3}, 2, 2, -1, 2, 0, 1},
      {"empty viewport", {10, 10, 10, 90}, 400, 300, 50, 50, 0, 0},
  };
  auto probe = AddProbe(m_main, "a", {0, 0, 10, 10});
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare(m_main, c.viewport, c.width, c.height);
    int32_t x = c.x;
    int32_t y = c.y;
    m_window.WindowToStage(probe.get(), x, y);
    EXPECT_EQ(x, c.expectedX);
    EXPECT_EQ(y, c.expectedY);
  }
  auto detached = std::make_shared<CInputProbe>(m_log, "detached");
  int32_t x = 50;
  int32_t y = 60;
  m_window.WindowToStage(detached.get(), x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(WindowStubInputTest, AClickGoesToTheTopMostStageUnderItInThatStagesUnits) {
  Prepare(m_main, {0, 0, 1600, 600}, 1600, 600);
  AddProbe(m_main, "under", {0, 0, 1600, 600});
  CStage* top = AddStage({0, 0, 800, 600}, 1600, 1200);
  AddProbe(top, "scaled", {0, 0, 1600, 1200});
  Mouse(kLeftDown, 400, 300);
  Mouse(kLeftUp, 400, 300);
  // Beyond the top stage's viewport the click falls through to the stage below.
  Mouse(kLeftDown, 801, 300);
  EXPECT_THAT(*m_log, ElementsAre("scaled:begin(800,600)", "scaled:end(800,600)", "under:begin(801,300)"));
}

TEST_F(WindowStubInputTest, AReleaseGoesToThePressedObjectWhereverThePointerIs) {
  AddProbe(m_main, "button", {100, 100, 150, 150});
  Mouse(kLeftDown, 110, 120);
  m_app.ClearCursors();
  EXPECT_TRUE(m_window.DispatchInputMessage(MouseRecord(kLeftUp, 400, 500)));
  EXPECT_EQ(m_app.LastCursor(), 1);
  // The target is forgotten, and a release without a press goes nowhere.
  Mouse(kLeftUp, 110, 120);
  Mouse(kRightUp, 110, 120);
  EXPECT_THAT(*m_log, ElementsAre("button:begin(110,120)", "button:end(400,500)"));
  EXPECT_EQ(m_app.LastCursor(), 1);
}

TEST_F(WindowStubInputTest, ADragKeepsReachingThePressedObjectInItsOwnStageAcrossStages) {
  Prepare(m_main, {0, 0, 400, 600}, 800, 1200);
  AddProbe(m_main, "button", {0, 0, 200, 200});
  CStage* top = AddStage({400, 0, 800, 600}, 400, 600);
  AddProbe(top, "panel", {0, 0, 400, 600});

  Mouse(kLeftDown, 50, 50);
  Mouse(kMove, 600, 300);
  Mouse(kMove, 100, 150);
  Mouse(kLeftUp, 600, 300);
  Mouse(kMove, 600, 300);
  EXPECT_THAT(*m_log, ElementsAre("button:begin(100,100)", "button:move(1200,600)", "button:move(200,300)",
                                  "button:end(1200,600)", "panel:enter(200,300)"));
}

TEST_F(WindowStubInputTest, HoverMovesFromObjectToObjectAndEndsOverEmptyArea) {
  AddProbe(m_main, "a", {0, 0, 100, 100});
  auto b = AddProbe(m_main, "b", {200, 0, 300, 100});
  b->SetCursor(3);

  Mouse(kMove, 50, 50);
  Mouse(kMove, 250, 50);
  EXPECT_EQ(m_app.LastCursor(), 3);
  Mouse(kMove, 260, 50);
  Mouse(kMove, 500, 500);
  EXPECT_EQ(m_app.LastCursor(), 1);
  Mouse(kMove, 510, 500);
  // A move that no stage takes (beyond every viewport) ends the hover too.
  Mouse(kMove, 50, 50);
  Mouse(kMove, 900, 50);
  EXPECT_THAT(*m_log, ElementsAre("a:enter(50,50)", "a:leave(250,50)", "b:enter(250,50)", "b:move(260,50)",
                                  "b:leave(500,500)", "a:enter(50,50)", "a:leave(900,50)"));
}

TEST_F(WindowStubInputTest, LeavingTheWindowReleasesEveryButtonThenEndsTheHover) {
  AddProbe(m_main, "a", {0, 0, 100, 100});
  Mouse(kMove, 10, 10);
  Mouse(kLeftDown, 10, 10);
  Mouse(kRightDown, 10, 10);
  Mouse(kMiddleDown, 10, 10);
  m_log->clear();
  m_app.ClearCursors();

  Mouse(kLeave, 300, 400);
  EXPECT_THAT(*m_log, ElementsAre("a:end(300,400)", "a:middleUp(300,400)", "a:rightUp(300,400)", "a:leave(300,400)"));
  EXPECT_EQ(m_app.LastCursor(), 1);
  m_log->clear();
  Mouse(kLeftUp, 10, 10);
  Mouse(kLeave, 10, 10);
  EXPECT_THAT(*m_log, IsEmpty());
}

TEST_F(WindowStubInputTest, ALeftPressMovesTheFocusToFocusableObjectsOnly) {
  auto field = AddProbe(m_main, "field", {0, 0, 100, 100});
  field->SetFocusable(true);
  auto label = AddProbe(m_main, "label", {200, 0, 300, 100});

  Mouse(kLeftDown, 10, 10);
  Mouse(kLeftUp, 10, 10);
  EXPECT_TRUE(field->IsFocused());
  EXPECT_EQ(m_window.GetFocusedObject(), field->GetSharedPtr());

  // A press on an object that takes no focus only takes it from the previous one.
  Mouse(kLeftDown, 210, 10);
  Mouse(kLeftUp, 210, 10);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_FALSE(label->IsFocused());
  EXPECT_EQ(m_window.GetFocusedObject(), nullptr);

  // Only the left button moves the focus.
  Mouse(kRightDown, 10, 10);
  Mouse(kRightUp, 10, 10);
  EXPECT_FALSE(field->IsFocused());

  // A press where nothing, not even the stage, is hit takes the focus too.
  Mouse(kLeftDown, 10, 10);
  Mouse(kLeftUp, 10, 10);
  ASSERT_TRUE(field->IsFocused());
  Mouse(kLeftDown, 500, 500);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(m_window.GetFocusedObject(), nullptr);
}

TEST_F(WindowStubInputTest, AHitOnTheStageItselfKeepsTheFocus) {
  m_main->SetTouchable(true);
  auto field = AddProbe(m_main, "field", {0, 0, 100, 100});
  field->SetFocusable(true);
  Mouse(kLeftDown, 10, 10);
  Mouse(kLeftUp, 10, 10);
  Mouse(kLeftDown, 500, 500);
  EXPECT_TRUE(field->IsFocused());
  EXPECT_EQ(m_window.GetFocusedObject(), field->GetSharedPtr());
}

TEST_F(WindowStubInputTest, TheWheelGoesToTheHoveredObjectWithIntegerDeltas) {
  auto a = AddProbe(m_main, "a", {0, 0, 100, 100});
  AddProbe(m_main, "b", {200, 0, 300, 100});
  Mouse(kMove, 10, 10);
  m_log->clear();

  CTndVariant vertical = MouseRecord(kWheel, 250, 50);
  vertical.GetOrAdd("delta")->SetInt16(-2);
  Send(vertical);
  ASSERT_THAT(*m_log, ElementsAre("a:wheel(250,50)"));
  const CTndVariant* delta = a->m_lastRecord.GetMap().at("delta").get();
  EXPECT_EQ(delta->GetType(), CTndVariant::TYPE_INT32);
  EXPECT_EQ(delta->ToInt32(), -2);

  CTndVariant horizontal = MouseRecord(kWheel, 250, 50);
  horizontal.SetKey("deltaX", 3);
  Send(horizontal);
  EXPECT_EQ(a->m_lastRecord.GetMap().at("delta")->ToInt32(), 0);
  EXPECT_EQ(a->m_lastRecord.GetMap().at("deltaX")->ToInt32(), 3);
}

TEST_F(WindowStubInputTest, TheWheelOverEmptyAreaEndsTheHoverUnlessAButtonIsHeld) {
  AddProbe(m_main, "a", {0, 0, 100, 100});
  CTndVariant wheel = MouseRecord(kWheel, 500, 500);
  wheel.SetKey("delta", 1);
  Mouse(kMove, 10, 10);
  Mouse(kRightDown, 10, 10);
  m_log->clear();
  Send(wheel);
  EXPECT_THAT(*m_log, IsEmpty());

  Mouse(kRightUp, 10, 10);
  m_log->clear();
  Send(wheel);
  EXPECT_THAT(*m_log, ElementsAre("a:leave(500,500)"));
}

TEST_F(WindowStubInputTest, TheWheelOverAnotherStageThanTheHoveredObjectsReachesNoObject) {
  Prepare(m_main, {0, 0, 400, 600}, 400, 600);
  AddProbe(m_main, "a", {0, 0, 100, 100});
  CStage* top = AddStage({400, 0, 800, 600}, 400, 600);
  AddProbe(top, "b", {0, 0, 400, 600});
  Mouse(kMove, 10, 10);
  m_log->clear();
  CTndVariant wheel = MouseRecord(kWheel, 500, 50);
  wheel.SetKey("delta", 1);
  Send(wheel);
  EXPECT_THAT(*m_log, IsEmpty());
}

TEST_F(WindowStubInputTest, AKeyNoObjectTakesIsPostedWithItsRecordOnlyWhenAStageWasOffered) {
  m_main->SetActive(false);
  EXPECT_FALSE(m_window.DispatchInputMessage(KeyRecord(kKeyDown, 65)));
  EXPECT_THAT(IdsDeliveredSinceLastCheck(), IsEmpty());

  m_main->SetActive(true);
  EXPECT_FALSE(m_window.DispatchInputMessage(KeyRecord(kKeyDown, 65)));
  const std::vector<CMessageRecorder::SMessage> delivered = DeliveredSinceLastCheck();
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].id, 256u);
  const CTndVariant& data = delivered[0].data;
  EXPECT_EQ(data.GetMap().at("key")->ToInt32(), 65);
  EXPECT_EQ(data.GetMap().at("message")->ToInt32(), kKeyDown);
}

TEST_F(WindowStubInputTest, KeysAreOfferedToTheStagesFirstToLastUntilOneTakesThem) {
  auto first = AddProbe(m_main, "first", {0, 0, 10, 10});
  first->SetAcceptsKeyboard(true);
  CStage* top = AddStage({0, 0, 800, 600}, 800, 600);
  auto second = AddProbe(top, "second", {0, 0, 10, 10});
  second->SetAcceptsKeyboard(true);
  second->m_takesKeys = true;

  EXPECT_TRUE(m_window.DispatchInputMessage(KeyRecord(kKeyDown, 13)));
  first->m_takesKeys = true;
  EXPECT_TRUE(m_window.DispatchInputMessage(KeyRecord(kKeyDown, 13)));
  EXPECT_THAT(*m_log, ElementsAre("first:keyDown", "second:keyDown", "first:keyDown"));
  EXPECT_THAT(IdsDeliveredSinceLastCheck(), IsEmpty());
}

}  // namespace
