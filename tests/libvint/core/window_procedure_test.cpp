#include "libvint/core/window_procedure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "tests/libvint/core/native_engine_fixture.h"

namespace {

using libvint::IWindow;
using libvint::TndIsEngineWindowMessage;
using libvint::TndWindowProc;
using nativetest::CNativeEngineTest;
using platform::CHeadlessWindowSystem;

platform::SEvent Message(platform::WindowId window, uint32_t code, uint64_t wparam = 0, int64_t lparam = 0) {
  platform::SEvent event;
  event.window = window;
  event.code = code;
  event.wparam = wparam;
  event.lparam = lparam;
  return event;
}

using SStroke = CHeadlessWindowSystem::SKeyStroke;

SStroke Key(uint16_t virtualKey, uint8_t scan, bool extended = false, bool down = true, std::u16string text = {}) {
  SStroke stroke;
  stroke.virtualKey = virtualKey;
  stroke.scan = scan;
  stroke.extended = extended;
  stroke.down = down;
  stroke.text = std::move(text);
  return stroke;
}

SStroke Letter(uint16_t virtualKey, uint8_t scan, std::u16string text, bool down = true) {
  return Key(virtualKey, scan, false, down, std::move(text));
}

TEST(TndIsEngineWindowMessageTest, KeepsTheEngineNumbersAndDropsTheRest) {
  for (uint32_t kept : {36u, 70u, 71u, 126u, 256u, 257u, 258u, 260u, 262u, 512u, 517u, 522u, 532u, 646u, 675u}) {
    EXPECT_EQ(TndIsEngineWindowMessage(kept), kept) << kept;
  }
  EXPECT_EQ(TndIsEngineWindowMessage(526), 522u);
  for (uint32_t dropped : {0u, 3u, 5u, 16u, 259u, 261u, 511u, 523u, 647u, 108996u}) {
    EXPECT_EQ(TndIsEngineWindowMessage(dropped), 0u) << dropped;
  }
}

// Without an initialised engine there is no windows manager: the rows that
// need none still run.
using CWindowProcWithoutManagerTest = CNativeEngineTest;

TEST_F(CWindowProcWithoutManagerTest, ButtonsHoldAndReleaseThePointer) {
  const platform::WindowId window = m_system.Open({});
  TndWindowProc(Message(window, platform::kMsgLeftButtonDown));
  EXPECT_EQ(m_system.PointerHolder(), window);
  TndWindowProc(Message(window, platform::kMsgLeftButtonUp));
  EXPECT_EQ(m_system.PointerHolder(), 0u);
  m_system.Close(window);
}

TEST_F(CWindowProcWithoutManagerTest, CloseEndsTheMainLoop) {
  const platform::WindowId window = m_system.Open({});
  TndWindowProc(Message(window, platform::kMsgClose));
  EXPECT_TRUE(Drain());
}

TEST_F(CWindowProcWithoutManagerTest, ApplicationRowsReachTheApplication) {
  const platform::WindowId window = m_system.Open({});
  EXPECT_EQ(TndWindowProc(Message(window, platform::kMsgActivateApp, 1)), 0);
  EXPECT_EQ(TndWindowProc(Message(window, platform::kMsgActivateApp, 0)), 0);
  EXPECT_THAT(m_windowApp.m_active, testing::ElementsAre(true, false));
  EXPECT_EQ(TndWindowProc(Message(window, platform::kMsgInputLanguageChange)), 0);
  EXPECT_EQ(m_windowApp.m_layoutReads, 1);
  m_windowApp.m_cursor = 4;
  EXPECT_EQ(TndWindowProc(Message(window, platform::kMsgSetCursor, 0, platform::kHitClient)), 1);
  EXPECT_EQ(m_system.PointerShape(), 4);
  m_windowApp.m_cursor = 2;
  TndWindowProc(Message(window, platform::kMsgSetCursor, 0, 2));
  EXPECT_EQ(m_system.PointerShape(), 4);
  m_system.Close(window);
}

// Records the presses and wheel turns that reach a display object on the
// render thread.
class CPointerProbe : public libvint::CDisplayObject {
 public:
  CPointerProbe() { SetTouchable(true); }
  bool OnTouchBegin(const CTndVariant& record) override {
    Note(record);
    return CDisplayObject::OnTouchBegin(record);
  }
  bool OnMouseWheel(const CTndVariant& record) override {
    Note(record);
    return CDisplayObject::OnMouseWheel(record);
  }
  bool WaitFor(size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, libvint_test::kGuard, [&] { return m_records.size() >= count; });
  }
  CTndVariant Last() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records.back();
  }

 private:
  void Note(const CTndVariant& record) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_records.push_back(record);
    }
    m_changed.notify_all();
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<CTndVariant> m_records;
};

int32_t IntOf(const CTndVariant& record, const char* key) {
  CTndVariant* value = nullptr;
  return record.TryGet(key, &value) ? value->ToInt32() : -12345;
}

bool BoolOf(const CTndVariant& record, const char* key) {
  CTndVariant* value = nullptr;
  return record.TryGet(key, &value) && value->ToBool();
}

// An engine whose main window shows one active stage over its client area,
// so that keys no object takes come back as posted messages.
class CWindowProcRoadTest : public CNativeEngineTest {
 protected:
  void SetUp() override {
    CNativeEngineTest::SetUp();
    StartEngine();
    m_main = Manager()->GetMainWindow();
    auto* stage = dynamic_cast<libvint::CStage*>(m_main->GetMainStage());
    stage->Lock();
    stage->SetViewportRect({0, 0, m_main->GetClientWidth(), m_main->GetClientHeight()});
    stage->SetSize(m_main->GetClientWidth(), m_main->GetClientHeight());
    stage->SetActive(true);
    m_probe = std::make_shared<CPointerProbe>();
    m_probe->SetSize(200, 200);
    stage->AddChild(m_probe);
    stage->Unlock();
    m_main->AddMessageCallback(m_recorder);
    Drain();
  }

  // Injects the strokes, then a sentinel key, and answers the key records
  // posted before the sentinel's.
  std::vector<CTndVariant> KeyRecordsOf(const std::vector<CHeadlessWindowSystem::SKeyStroke>& strokes) {
    for (const auto& stroke : strokes) m_system.InjectKey(stroke);
    m_system.InjectKey(Key(0x7B, 0x58));
    Drain();
    std::vector<CTndVariant> records;
    const auto isSentinel = [](const libvint_test::CMessageRecorder::SMessage& m) {
      return (m.id == 256 || m.id == 260) && IntOf(m.data, "key") == 0x7B;
    };
    const auto seen = [&] {
      for (const auto& m : m_recorder->Messages())
        if (isSentinel(m)) return true;
      return false;
    };
    if (!PassUntil(seen)) return records;
    for (const auto& m : m_recorder->Messages()) {
      if (isSentinel(m)) break;
      if (m.id >= 256 && m.id <= 262) records.push_back(m.data);
    }
    return records;
  }

  IWindow* m_main = nullptr;
  std::shared_ptr<CPointerProbe> m_probe;
  std::shared_ptr<libvint_test::CMessageRecorder> m_recorder = std::make_shared<libvint_test::CMessageRecorder>();
};

struct SKeyCase {
  const char* name;
  std::vector<CHeadlessWindowSystem::SKeyStroke> strokes;
  // Each record as "message:key:char" plus the modifier flags that are on.
  std::vector<std::string> expected;
};

std::string Describe(const CTndVariant& record) {
  std::string text = std::to_string(IntOf(record, "message")) + ":" + std::to_string(IntOf(record, "key")) + ":" +
                     std::to_string(IntOf(record, "char"));
  for (const char* flag : {"shift", "ctrl", "alt", "capslock"}) {
    if (BoolOf(record, flag)) text += std::string(" ") + flag;
  }
  return text;
}

class CWindowProcKeyTest : public CWindowProcRoadTest, public testing::WithParamInterface<SKeyCase> {};

TEST_P(CWindowProcKeyTest, KeysArriveWithTheirEngineCodes) {
  std::vector<std::string> described;
  for (const CTndVariant& record : KeyRecordsOf(GetParam().strokes)) described.push_back(Describe(record));
  EXPECT_EQ(described, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CWindowProcKeyTest,
    testing::Values(
        SKeyCase{"RightShiftByScanCode", {Key(0xA1, 0x36)}, {"256:161:0 shift"}},
        SKeyCase{"LeftControlByScanCode", {Key(0xA2, 0x1D)}, {"256:162:0 ctrl"}},
        SKeyCase{"RightControlByExtendedBit", {Key(0xA3, 0x1D, true)}, {"256:163:0 ctrl"}},
        // Alt makes system keys; its key-up (261) is dropped on the way, and
        // the window releases it once the next key shows Alt up.
        SKeyCase{"RightAltIsASystemKeyWhoseDroppedReleaseComesWithTheNextKey",
                 {Key(0xA5, 0x38, true), Key(0xA5, 0x38, true, false)},
                 {"260:165:0 alt", "257:165:0"}},
        SKeyCase{"AltF4ReachesTheEngineAsKeys", {Key(0xA4, 0x38), Key(0x73, 0x3E)}, {"260:164:0 alt", "260:115:0 alt"}},
        SKeyCase{"F10IsASystemKey", {Key(0x79, 0x44)}, {"260:121:0", "257:121:0"}},
        SKeyCase{"LetterAndItsCharacter",
                 {Letter(0x41, 0x1E, u"a"), Letter(0x41, 0x1E, u"a", false)},
                 {"256:65:97", "258:97:97", "257:65:97"}},
        SKeyCase{"CapsLockMakesTheUpperCaseLetter",
                 {Key(0x14, 0x3A), Key(0x14, 0x3A, false, false), Letter(0x41, 0x1E, u"A")},
                 {"256:20:0 capslock", "257:20:0 capslock", "256:65:65 capslock", "258:65:65 capslock"}},
        SKeyCase{"DeadKeyMakesNoCharacter", {Key(0xDE, 0x28)}, {"256:222:0"}},
        SKeyCase{"TwoUnitsMakeNoCharacterOnTheKey",
                 {Letter(0x45, 0x12, u"\U0001F600")},
                 {"256:69:0", "258:55357:55357", "258:56832:56832"}}),
    [](const testing::TestParamInfo<SKeyCase>& info) { return std::string(info.param.name); });

TEST_F(CWindowProcRoadTest, ClickReachesTheDisplayObjectWithItsPosition) {
  const platform::WindowId window = m_main->GetNativeHandle();
  m_system.InjectPointerMove(window, {40, 30});
  m_system.InjectButton(CHeadlessWindowSystem::EButton::Left, true);
  Drain();
  EXPECT_EQ(m_system.PointerHolder(), window);
  ASSERT_TRUE(m_probe->WaitFor(1));
  const CTndVariant record = m_probe->Last();
  EXPECT_EQ(IntOf(record, "message"), 513);
  EXPECT_EQ(IntOf(record, "x"), 40);
  EXPECT_EQ(IntOf(record, "y"), 30);
  EXPECT_TRUE(BoolOf(record, "lbutton"));
  m_system.InjectButton(CHeadlessWindowSystem::EButton::Left, false);
  Drain();
  EXPECT_EQ(m_system.PointerHolder(), 0u);
}

struct SWheelCase {
  const char* name;
  int32_t delta;
  bool horizontal;
  const char* key;
  int32_t notches;
};

class CWindowProcWheelTest : public CWindowProcRoadTest, public testing::WithParamInterface<SWheelCase> {};

TEST_P(CWindowProcWheelTest, WheelArrivesInWholeNotchesAtTheClientPoint) {
  const SWheelCase& c = GetParam();
  m_system.InjectPointerMove(m_main->GetNativeHandle(), {40, 30});
  m_system.InjectWheel(c.delta, c.horizontal);
  Drain();
  ASSERT_TRUE(m_probe->WaitFor(1));
  const CTndVariant record = m_probe->Last();
  EXPECT_EQ(IntOf(record, "message"), 522);
  EXPECT_EQ(IntOf(record, c.key), c.notches);
  EXPECT_EQ(IntOf(record, "x"), 40);
  EXPECT_EQ(IntOf(record, "y"), 30);
}

INSTANTIATE_TEST_SUITE_P(Wheels, CWindowProcWheelTest,
                         testing::Values(SWheelCase{"HorizontalNotch", 120, true, "deltaX", 1},
                                         SWheelCase{"PartialHorizontalNotch", 60, true, "deltaX", 0},
                                         SWheelCase{"TwoNotchesDown", -240, false, "delta", -2}),
                         [](const testing::TestParamInfo<SWheelCase>& info) { return std::string(info.param.name); });

}  // namespace
