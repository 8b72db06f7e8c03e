#include <gtest/gtest.h>

#include <thread>

#include "browser/tandu_cef_browser_client.h"
#include "browser/tandu_cef_browser_client_impl.h"
#include "foundation/variant.h"
#include "platform/browser/browser.h"
#include "platform/browser/browser_host.h"
#include "platform/browser/browser_process.h"
#include "tests/browser/engine_harness.h"

namespace {

CTndVariant Record(std::initializer_list<std::pair<const char*, CTndVariant>> entries) {
  CTndVariant record;
  record.SetType(CTndVariant::TYPE_MAP);
  for (const auto& [key, value] : entries) {
    record.SetKey(key, value);
  }
  return record;
}

CTndVariant Double(double value) {
  CTndVariant variant;
  variant.SetDouble(value);
  return variant;
}

class BrowserInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_engine.OpenBrowser(m_listener, "about:blank", 64, 48));
    ASSERT_TRUE(m_engine.PumpUntil([&] { return m_listener.Has("paint"); }));
    m_browser = m_engine.LastBrowser();
    ASSERT_NE(m_browser, nullptr);
  }
  void TearDown() override {
    m_browser.reset();
    m_engine.Shutdown();
    EXPECT_EQ(m_engine.NewThreadViolations(), m_expectedViolations);
  }

  // The browser log lines added by `send`.
  std::vector<std::string> LogOf(const std::function<void(TanduRodado::CEFBrowser::ITanduCEFBrowserClient&)>& send) {
    const size_t before = m_browser->GetLog().size();
    send(*m_listener.Client());
    const auto log = m_browser->GetLog();
    return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(before), log.end());
  }

  CRecordingListener m_listener;
  CEngineHarness m_engine;
  std::shared_ptr<platform::browser::CBrowser> m_browser;
  int m_expectedViolations = 0;
};

TEST_F(BrowserInputTest, MouseRecordsBecomeTheExactEvents) {
  struct SCase {
    const char* name;
    std::function<void(TanduRodado::CEFBrowser::ITanduCEFBrowserClient&)> send;
    std::vector<std::string> log;
  };
  const std::vector<SCase> cases = {
      {"left down holds the left button",
       [](auto& client) {
         client.SendMouseClick(3, 4, Record({{"message", 513}}));
       },
       {"click x=3 y=4 button=left up=0 count=1 modifiers=16"}},
      {"a move while held carries the button and the modifiers",
       [](auto& client) {
         client.SendMouseMove(5, 6, Record({{"message", 512}, {"shift", true}, {"ctrl", true}}));
       },
       {"move x=5 y=6 modifiers=22 leave=0"}},
      {"left up releases it",
       [](auto& client) {
         client.SendMouseClick(5, 6, Record({{"message", 514}}));
       },
       {"click x=5 y=6 button=left up=1 count=1 modifiers=0"}},
      {"right and middle buttons",
       [](auto& client) {
         client.SendMouseClick(1, 1, Record({{"message", 519}}));
         client.SendMouseClick(1, 1, Record({{"message", 520}}));
         client.SendMouseClick(1, 1, Record({{"message", 516}, {"alt", true}}));
       },
       {"click x=1 y=1 button=middle up=0 count=1 modifiers=32", "click x=1 y=1 button=middle up=1 count=1 modifiers=0",
        "click x=1 y=1 button=right up=0 count=1 modifiers=72"}},
      {"another message is a left release that keeps the held states",
       [](auto& client) {
         client.SendMouseClick(2, 2, Record({{"message", 123}}));
       },
       {"click x=2 y=2 button=left up=1 count=1 modifiers=64"}},
      {"button keys overwrite the held states",
       [](auto& client) {
         client.SendMouseMove(0, 0, Record({{"message", 512}, {"rbutton", false}, {"lbutton", true}, {"cmd", true}}));
       },
       {"move x=0 y=0 modifiers=144 leave=0"}},
      {"mouse leave",
       [](auto& client) {
         client.SendMouseMove(9, 9, Record({{"message", 675}, {"lbutton", false}}));
       },
       {"move x=9 y=9 modifiers=0 leave=1"}},
      {"wheel notches become wheel units, text and floats read as numbers",
       [](auto& client) {
         client.SendMouseWheel(7, 8, Record({{"delta", 1}}));
         client.SendMouseWheel(7, 8, Record({{"delta", "-2"}, {"deltaX", Double(3.0)}, {"shift", true}}));
       },
       {"wheel x=7 y=8 modifiers=0 dx=0 dy=120", "wheel x=7 y=8 modifiers=2 dx=360 dy=-240"}},
  };
  for (const SCase& entry : cases) {
    EXPECT_EQ(LogOf(entry.send), entry.log) << entry.name;
  }
}

TEST_F(BrowserInputTest, KeyRecordsBecomeTheExactEvents) {
  struct SCase {
    CTndVariant record;
    const char* line;
  };
  const SCase cases[] = {
      {Record({{"message", 256}, {"key", 65}, {"char", 97}, {"ctrl", true}}),
       "key type=keydown modifiers=4 windows=65 native=65 system=0 char=97 unmodified=97 editable=0"},
      {Record({{"message", 257}, {"key", 65}, {"nativeKey", 30}, {"alt", true}, {"numlock", true}}),
       "key type=keyup modifiers=264 windows=65 native=30 system=0 char=0 unmodified=0 editable=0"},
      {Record({{"message", 258},
               {"key", 97},
               {"char", 97},
               {"ctrl", true},
               {"alt", true},
               {"shift", true},
               {"capslock", true}}),
       "key type=char modifiers=3 windows=97 native=97 system=0 char=97 unmodified=97 editable=0"},
      {Record({{"message", 260}, {"key", 18}, {"cmd", true}}),
       "key type=rawkeydown modifiers=128 windows=18 native=18 system=0 char=0 unmodified=0 editable=0"},
  };
  for (const SCase& entry : cases) {
    EXPECT_EQ(LogOf([&](auto& client) { client.SendKey(entry.record); }), std::vector<std::string>{entry.line});
  }
}

TEST_F(BrowserInputTest, ResizeAndInvalidateGiveNewPaintsAndFocusIsPassedOn) {
  auto& client = *m_listener.Client();
  EXPECT_TRUE(LogOf([](auto& c) { c.Resize(64, 48); }).empty()) << "the same size tells the browser nothing";
  EXPECT_EQ(LogOf([](auto& c) { c.Resize(30, 20); }), std::vector<std::string>{"resized"});
  EXPECT_EQ(LogOf([](auto& c) { c.SetFocus(true); }), std::vector<std::string>{"focus 1"});
  EXPECT_EQ(client.GetWidth(), 30);
  ASSERT_TRUE(m_engine.PumpUntil([&] { return m_listener.Has("paint 30x20"); }));
  const size_t paints = m_listener.Count("paint");
  m_browser->GetHost()->Invalidate(platform::browser::EPaintElementType::kView);
  ASSERT_TRUE(m_engine.PumpUntil([&] { return m_listener.Count("paint") == paints + 1; }));
}

TEST_F(BrowserInputTest, PopupIsPaintedAtItsRectangleUntilHidden) {
  m_browser->ShowPopup(platform::browser::SRect{4, 5, 10, 6});
  ASSERT_TRUE(m_engine.PumpUntil([&] { return m_listener.Has("popuppaint buffer 4 5 10 6"); }));
  m_browser->GetHost()->Invalidate(platform::browser::EPaintElementType::kView);
  ASSERT_TRUE(m_engine.PumpUntil([&] { return m_listener.Count("popuppaint buffer") == 2; }))
      << "a view paint repaints the popup over it";
  m_browser->HidePopup();
  EXPECT_TRUE(m_listener.Has("popuppaint null 0 0 0 0"));
  const size_t paints = m_listener.Count("paint");
  ASSERT_TRUE(m_engine.PumpUntil([&] { return m_listener.Count("paint") > paints; }));
  EXPECT_EQ(m_listener.Count("popuppaint buffer"), 2u);
}

TEST_F(BrowserInputTest, CursorChangesReachTheListener) {
  m_browser->ChangeCursor(platform::browser::kCursorHand);
  EXPECT_TRUE(m_listener.Has("cursor 2"));
}

TEST_F(BrowserInputTest, HostCallsOffTheMainThreadAreRefused) {
  auto& client = *m_listener.Client();
  const size_t before = m_browser->GetLog().size();
  std::thread other([&] { client.SendMouseClick(1, 1, Record({{"message", 513}})); });
  other.join();
  EXPECT_EQ(m_browser->GetLog().size(), before);
  EXPECT_EQ(m_engine.NewThreadViolations(), 1);
  m_expectedViolations = 1;
}

TEST(BrowserContextMenuTest, PageMenuShowsOnlyWhenEnabled) {
  for (const bool enabled : {false, true}) {
    CRecordingListener listener;
    CEngineHarness engine;
    ASSERT_TRUE(engine.OpenBrowser(listener, "about:blank", 8, 8, enabled));
    auto& client = *listener.Client();
    client.SendMouseClick(2, 2, Record({{"message", 516}}));
    client.SendMouseClick(2, 2, Record({{"message", 517}}));
    const auto log = engine.LastBrowser()->GetLog();
    EXPECT_EQ(log.back(), enabled ? "contextmenu shown=1" : "contextmenu shown=0");
  }
}

TEST(BrowserClientWithoutBrowserTest, DoesNothingButKeepsItsSize) {
  const auto client = std::make_shared<TanduRodado::CEFBrowser::CTanduCEFBrowserClientImpl>(nullptr, 5, 6);
  client->SendMouseClick(1, 1, Record({{"message", 513}}));
  client->SendKey(Record({{"message", 256}}));
  client->SetFocus(true);
  client->LoadURL("http://127.0.0.1/");
  client->Reload(true);
  client->ExecuteJavaScript("x");
  client->Close();
  client->Resize(7, 8);
  EXPECT_EQ(client->GetWidth(), 7);
  EXPECT_EQ(client->GetHeight(), 8);
  EXPECT_FALSE(client->HasBrowser());
  EXPECT_FALSE(client->IsClosed());
}

}  // namespace
