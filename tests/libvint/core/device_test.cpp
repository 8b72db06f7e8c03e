#include "libvint/core/device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "libvint/core/window_stub.h"
#include "platform/clipboard.h"
#include "platform/headless_window_system.h"
#include "platform/system.h"
#include "tests/support/temp_dir.h"

namespace {

using libvint::CDevice;
using libvint::SMonitorInfo;
using libvint::SRect;

platform::SDisplay Display(const char* name, int32_t index, platform::SRect bounds, int32_t taskBar, bool primary) {
  platform::SDisplay display;
  display.name = name;
  display.index = index;
  display.bounds = bounds;
  display.workArea = {bounds.left, bounds.top, bounds.right, bounds.bottom - taskBar};
  display.primary = primary;
  return display;
}

// A window core whose native window is a window of the headless system.
class CWindowOnDisplay : public libvint::CWindowStub {
 public:
  explicit CWindowOnDisplay(uintptr_t nativeHandle) : CWindowStub(nullptr), m_nativeHandle(nativeHandle) {}
  uintptr_t GetNativeHandle() override { return m_nativeHandle; }

 protected:
  bool OnMoved(const libvint::SPoint&) override { return true; }
  bool OnResized(const libvint::SSize&) override { return true; }

 private:
  uintptr_t m_nativeHandle;
};

// The device over a headless screen and a machine tree of the test's own.
class CDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::clipboard::Empty();
    platform::system::UseTestSystem({m_machine.Path(), {}});
  }
  void TearDown() override {
    platform::UseWindowSystemForTests(nullptr);
    platform::system::UseRealSystem();
    platform::clipboard::Empty();
  }

  void UseDisplays(std::vector<platform::SDisplay> displays) {
    m_screen = std::make_unique<platform::CHeadlessWindowSystem>(std::move(displays));
    platform::UseWindowSystemForTests(m_screen.get());
  }

  CDevice& Device() { return *CDevice::GetInstance(); }

  CTempDir m_machine;
  std::unique_ptr<platform::CHeadlessWindowSystem> m_screen;
};

TEST_F(CDeviceTest, AnswersAsALandscapeWindowsDesktop) {
  EXPECT_EQ(CDevice::GetInstance(), &Device());
  EXPECT_EQ(Device().GetOSType(), libvint::kOSTypeWindows);
  EXPECT_EQ(Device().GetDeviceClass(), libvint::kDeviceClassDesktop);
  EXPECT_EQ(Device().GetOrientation(), libvint::kOrientationLandscape);
  EXPECT_TRUE(libvint::TndIsWindowsVersionOrGreater(10, 0, 0));
  EXPECT_TRUE(libvint::TndIsWindowsVersionOrGreater(6, 1, 1));
  EXPECT_FALSE(libvint::TndIsWindowsVersionOrGreater(10, 0, 1));
}

TEST_F(CDeviceTest, OsNameTellsTheRealSystem) {
  platform::system::UseRealSystem();
  TTndString<char> name;
  ASSERT_TRUE(Device().GetOSName(name));
  EXPECT_EQ(name, platform::system::SystemName());
  EXPECT_EQ(name.rfind("Linux", 0), 0u) << name;
}

TEST_F(CDeviceTest, MachineIdIsKeptPerApplicationId) {
  m_machine.WriteFile("etc/machine-id", "0123456789abcdef0123456789abcdef\n");
  Device().SetApplicationId("com.example.poker");
  TTndString<char> id;
  ASSERT_TRUE(Device().GetMachineId(id));
  EXPECT_EQ(id, "7ACB031C-22D0-265F-1443-931143083127");

  // Kept: a changed machine id is not read again for the same application.
  m_machine.WriteFile("etc/machine-id", "fedcba9876543210fedcba9876543210\n");
  TTndString<char> again;
  ASSERT_TRUE(Device().GetMachineId(again));
  EXPECT_EQ(again, id);

  Device().SetApplicationId("com.example.other");
  TTndString<char> other;
  ASSERT_TRUE(Device().GetMachineId(other));
  EXPECT_NE(other, id);
}

TEST_F(CDeviceTest, MachineIdFailsWithoutKeyOrMachineId) {
  m_machine.WriteFile("etc/machine-id", "0123456789abcdef0123456789abcdef\n");
  Device().SetApplicationId("");
  TTndString<char> id = "untouched";
  EXPECT_FALSE(Device().GetMachineId(id));
  EXPECT_EQ(id, "untouched");

  std::filesystem::remove(m_machine.Path() + "etc/machine-id");
  Device().SetApplicationId("com.example.missing");
  EXPECT_FALSE(Device().GetMachineId(id));
  EXPECT_EQ(id, "untouched");
}

TEST_F(CDeviceTest, MachineIdIsTheSameOnEveryThread) {
  m_machine.WriteFile("etc/machine-id", "0123456789abcdef0123456789abcdef\n");
  Device().SetApplicationId("com.example.threads");
  std::vector<TTndString<char>> ids(8);
  std::vector<std::thread> threads;
  for (TTndString<char>& id : ids) {
    threads.emplace_back([&id, this] {
      TTndString<char> name;
      Device().GetMachineId(id);
      Device().GetOSName(name);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const TTndString<char>& id : ids) EXPECT_EQ(id, ids.front());
  EXPECT_EQ(ids.front().size(), 36u);
}

TEST_F(CDeviceTest, UiLanguageComesFromTheLocale) {
  TTndString<char> language;
  platform::system::UseTestSystem({m_machine.Path(), {{"LANG", "en_US.UTF-8"}}});
  Device().GetUILanguage(language);
  EXPECT_EQ(language, "en_US");
  platform::system::UseTestSystem({m_machine.Path(), {{"LANG", "fil_PH.UTF-8"}}});
  Device().GetUILanguage(language);
  EXPECT_EQ(language, "fil-PH");
}

TEST_F(CDeviceTest, ConnectivityFollowsRoutesAndAdapters) {
  EXPECT_FALSE(Device().IsInternetConnected());
  EXPECT_FALSE(Device().HasConnectedNetworkAdapter());
  m_machine.WriteFile("proc/net/route",
                      "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
                      "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n");
  m_machine.WriteFile("sys/class/net/eth0/operstate", "up\n");
  m_machine.WriteFile("sys/class/net/eth0/carrier", "1\n");
  m_machine.WriteFile("sys/class/net/eth0/device/vendor", "0x8086\n");
  EXPECT_TRUE(Device().IsInternetConnected());
  EXPECT_TRUE(Device().HasConnectedNetworkAdapter());
}

TEST_F(CDeviceTest, SingleMonitorIsPrimaryWithItsWorkAreaInside) {
  UseDisplays(platform::CHeadlessWindowSystem::DefaultDisplays());
  std::vector<SMonitorInfo> monitors;
  ASSERT_TRUE(Device().GetMonitors(monitors));
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_EQ(Device().GetMonitorsCount(), 1);
  const SMonitorInfo& only = monitors.front();
  EXPECT_TRUE(only.primary);
  EXPECT_NE(only.handle, 0u);
  EXPECT_GE(only.workArea.left, only.monitor.left);
  EXPECT_GE(only.workArea.top, only.monitor.top);
  EXPECT_LE(only.workArea.right, only.monitor.right);
  EXPECT_LE(only.workArea.bottom, only.monitor.bottom);
}

TEST_F(CDeviceTest, MonitorsSortPrimaryFirstThenLeftThenTop) {
  UseDisplays({
      Display("DP-1", 0, {1920, 0, 3840, 1080}, 0, false),
      Display("DP-2", 1, {-1920, 500, 0, 1580}, 40, false),
      Display("HDMI-1", 2, {0, 0, 1920, 1080}, 40, true),
      Display("DP-3", 3, {-1920, -580, 0, 500}, 0, false),
  });
  std::vector<SMonitorInfo> monitors;
  ASSERT_TRUE(Device().GetMonitors(monitors));
  std::vector<std::string> order;
  for (const SMonitorInfo& monitor : monitors) order.push_back(monitor.name);
  EXPECT_EQ(order, (std::vector<std::string>{"HDMI-1", "DP-3", "DP-2", "DP-1"}));
  EXPECT_EQ(Device().GetMonitorsCount(), 4);

  const SMonitorInfo& lower = monitors[2];
  EXPECT_EQ(lower.index, 1);
  EXPECT_EQ(lower.monitor, (SRect{-1920, 500, 0, 1580}));
  EXPECT_EQ(lower.workArea, (SRect{-1920, 500, 0, 1540}));
  EXPECT_FALSE(lower.primary);
}

TEST_F(CDeviceTest, PrimaryOnTheRightStillComesFirst) {
  UseDisplays({
      Display("left", 0, {0, 0, 1920, 1080}, 40, false),
      Display("right", 1, {1920, 0, 3840, 1080}, 40, true),
  });
  std::vector<SMonitorInfo> monitors;
  ASSERT_TRUE(Device().GetMonitors(monitors));
  ASSERT_EQ(monitors.size(), 2u);
  EXPECT_EQ(monitors[0].name, "right");
  EXPECT_EQ(monitors[1].name, "left");
}

TEST_F(CDeviceTest, RectanglesOfTheNearestDisplay) {
  UseDisplays({
      Display("left", 0, {0, 0, 1920, 1080}, 40, true),
      Display("right", 1, {1920, 0, 3840, 1200}, 60, false),
  });
  SRect display;
  SRect workArea;
  // Mostly on the right-hand display.
  ASSERT_TRUE(Device().GetDisplayRectFromRect({1800, 100, 2800, 700}, display));
  ASSERT_TRUE(Device().GetWorkAreaRectFromRect({1800, 100, 2800, 700}, workArea));
  EXPECT_EQ(display, (SRect{1920, 0, 3840, 1200}));
  EXPECT_EQ(workArea, (SRect{1920, 0, 3840, 1140}));
  // Off every display: the closest one.
  ASSERT_TRUE(Device().GetDisplayRectFromRect({-500, 10, -400, 20}, display));
  EXPECT_EQ(display, (SRect{0, 0, 1920, 1080}));
}

TEST_F(CDeviceTest, RectanglesOfTheDisplayAWindowIsOn) {
  UseDisplays({
      Display("left", 0, {0, 0, 1920, 1080}, 40, true),
      Display("right", 1, {1920, 0, 3840, 1200}, 60, false),
  });
  platform::SWindowSpec spec;
  spec.x = 2000;
  spec.y = 100;
  spec.outerWidth = 800;
  spec.outerHeight = 600;
  const platform::WindowId native = m_screen->Open(spec);
  CWindowOnDisplay window(native);
  SRect display;
  SRect workArea;
  ASSERT_TRUE(Device().GetDisplayRect(&window, display));
  ASSERT_TRUE(Device().GetWorkAreaRect(&window, workArea));
  EXPECT_EQ(display, (SRect{1920, 0, 3840, 1200}));
  EXPECT_EQ(workArea, (SRect{1920, 0, 3840, 1140}));
  m_screen->Close(native);
}

TEST_F(CDeviceTest, WindowRectanglesNeedANativeWindow) {
  UseDisplays(platform::CHeadlessWindowSystem::DefaultDisplays());
  const SRect untouched{1, 2, 3, 4};
  SRect out = untouched;
  EXPECT_FALSE(Device().GetDisplayRect(nullptr, out));
  EXPECT_FALSE(Device().GetWorkAreaRect(nullptr, out));
  CWindowOnDisplay withoutNative(0);
  EXPECT_FALSE(Device().GetDisplayRect(&withoutNative, out));
  CWindowOnDisplay closed(0xDEAD0);
  EXPECT_FALSE(Device().GetWorkAreaRect(&closed, out));
  EXPECT_EQ(out, untouched);
}

TEST_F(CDeviceTest, RectanglesNeedADisplay) {
  UseDisplays({});
  SRect out{1, 2, 3, 4};
  EXPECT_FALSE(Device().GetDisplayRectFromRect({0, 0, 10, 10}, out));
  EXPECT_EQ(out, (SRect{1, 2, 3, 4}));
  EXPECT_EQ(Device().GetMonitorsCount(), 0);
}

TEST_F(CDeviceTest, ClipboardCarriesWideAndEightBitText) {
  EXPECT_TRUE(Device().GetClipboardText().empty());

  const wchar_t units[] = {L'h', 0xE9, 0xD83D, 0xDE00, 0};
  Device().SetClipboardTextW(units);
  EXPECT_EQ(Device().GetClipboardText(), TTndString<wchar_t>(units));

  // 8-bit text is read back as UTF-8.
  Device().SetClipboardText("caf\xC3\xA9 \xF0\x9F\x98\x80");
  const wchar_t decoded[] = {L'c', L'a', L'f', 0xE9, L' ', 0xD83D, 0xDE00, 0};
  EXPECT_EQ(Device().GetClipboardText(), TTndString<wchar_t>(decoded));
}

TEST_F(CDeviceTest, EmptyClipboardTextLeavesTheClipboardAsItWas) {
  Device().SetClipboardText("kept");
  Device().SetClipboardText("");
  Device().SetClipboardText(nullptr);
  Device().SetClipboardTextW(L"");
  Device().SetClipboardTextW(nullptr);
  EXPECT_EQ(Device().GetClipboardText(), L"kept");
}

TEST_F(CDeviceTest, UuidsAreFreshEachTime) {
  const TTndString<char> first = Device().CreateUuid();
  const TTndString<char> second = Device().CreateUuid();
  EXPECT_EQ(first.size(), 36u);
  EXPECT_EQ(second.size(), 36u);
  EXPECT_NE(first, second);
}

}  // namespace
