#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "libvint/core/window_message_callback.h"
#include "tests/browser/web_view_window_harness.h"

namespace {

using tndpokerlib::CPokerWebView;
using EButton = platform::CHeadlessWindowSystem::EButton;

// The numbered messages the window's message thread delivers.
class CMessageRecorder : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) override {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_ids.push_back(id);
    m_senders.push_back(sender);
    return 0;
  }
  bool Has(uint32_t id) {
    const std::lock_guard<std::mutex> hold(m_lock);
    return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
  }
  bool HasFrom(uint32_t id, const libvint::IDisplayObject* sender) {
    const std::lock_guard<std::mutex> hold(m_lock);
    for (size_t i = 0; i < m_ids.size(); ++i) {
      if (m_ids[i] == id && m_senders[i] == sender) {
        return true;
      }
    }
    return false;
  }

 private:
  std::mutex m_lock;
  std::vector<uint32_t> m_ids;
  std::vector<const libvint::IDisplayObject*> m_senders;
};

class PokerWebViewInputTest : public CWebViewWindowTest {
 protected:
  static constexpr int32_t kViewX = 20;
  static constexpr int32_t kViewY = 10;

  std::shared_ptr<CPokerWebView> OpenView() {
    CTndVariant record;
    record.SetKey("url", Page("<html><body bgcolor=\"#336699\"></body></html>"));
    const auto view = AddView(record, kViewX, kViewY, 100, 80);
    view->CreateBrowser();
    EXPECT_TRUE(PassUntil([&] { return view->IsValid() && !Browser()->GetLog().empty(); }));
    return view;
  }
  void Focus(const std::shared_ptr<CPokerWebView>& view) {
    m_stage->Lock();
    m_window->SetFocusedObject(view);
    view->SetFocused(true);
    m_stage->Unlock();
  }
  // The browser's input lines (clicks, moves, wheel turns and keys).
  static std::vector<std::string> InputLog() {
    std::vector<std::string> lines;
    for (const std::string& line : Browser()->GetLog()) {
      if (line.rfind("click", 0) == 0 || line.rfind("move", 0) == 0 || line.rfind("wheel", 0) == 0 ||
          line.rfind("key", 0) == 0) {
        lines.push_back(line);
      }
    }
    return lines;
  }
  static bool Starts(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }
};

TEST_F(PokerWebViewInputTest, PointerAndKeysReachThePageInOrderInViewPixelsAndMarkActivity) {
  const auto view = OpenView();
  Focus(view);
  const int marksBefore = m_container->m_activityMarks.load();
  const platform::WindowId window = m_window->GetNativeHandle();
  // Each input travels the whole road before the next, as a user's does.
  const auto step = [&](const std::function<void()>& inject) {
    const size_t before = InputLog().size();
    inject();
    PassUntil([&] { return InputLog().size() > before; }, 2000);
  };
  step([&] {
    m_system.InjectPointerMove(window, {kViewX + 30, kViewY + 25});
    m_system.InjectButton(EButton::Left, true);
  });
  step([&] { m_system.InjectPointerMove(window, {kViewX + 40, kViewY + 35}); });
  step([&] { m_system.InjectButton(EButton::Left, false); });
  step([&] { m_system.InjectWheel(120, false); });
  m_system.InjectKey({'A', 0x1E, false, true, u"a"});
  m_system.InjectKey({'A', 0x1E, false, false, u""});
  ASSERT_TRUE(PassUntil([] {
    const auto lines = InputLog();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return Starts(l, "key"); }) >= 3;
  }));
  const std::vector<std::string> lines = InputLog();
  ASSERT_GE(lines.size(), 7u);
  const auto click = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return Starts(l, "click"); });
  ASSERT_NE(click, lines.end());
  EXPECT_TRUE(Starts(*click, "click x=30 y=25 button=left up=0")) << *click;
  EXPECT_TRUE(Starts(*(click + 1), "move x=40 y=35")) << *(click + 1);
  EXPECT_TRUE(Starts(*(click + 2), "click x=40 y=35 button=left up=1")) << *(click + 2);
  EXPECT_TRUE(Starts(*(click + 3), "wheel x=40 y=35")) << *(click + 3);
  EXPECT_NE((click + 3)->find("dy=120"), std::string::npos) << *(click + 3);
  EXPECT_TRUE(Starts(*(click + 4), "key type=keydown")) << *(click + 4);
  EXPECT_NE((click + 4)->find("windows=65"), std::string::npos) << *(click + 4);
  EXPECT_TRUE(Starts(*(click + 5), "key type=char")) << *(click + 5);
  EXPECT_TRUE(Starts(*(click + 6), "key type=keyup")) << *(click + 6);
  EXPECT_EQ(m_container->m_activityMarks.load() - marksBefore, 3) << "press, wheel and key down";
}

TEST_F(PokerWebViewInputTest, ACharacterIsForwardedButLeftToTheStage) {
  const auto view = OpenView();
  CTndVariant record;
  record.SetKey("message", 258);
  record.SetKey("key", 97);
  record.SetKey("char", 97);
  m_stage->Lock();
  EXPECT_FALSE(view->OnChar(record));
  m_stage->Unlock();
  EXPECT_TRUE(PassUntil([] { return !InputLog().empty() && Starts(InputLog().back(), "key type=char"); }));
}

TEST_F(PokerWebViewInputTest, WithoutABrowserAPressMarksActivityAndIsAPlainPress) {
  CTndVariant record;
  record.SetKey("url", Page("<html></html>"));
  const auto view = AddView(record, kViewX, kViewY, 100, 80);
  const auto messages = std::make_shared<CMessageRecorder>();
  m_window->AddMessageCallback(messages);
  m_system.InjectPointerMove(m_window->GetNativeHandle(), {kViewX + 5, kViewY + 5});
  m_system.InjectButton(EButton::Left, true);
  EXPECT_TRUE(PassUntil([&] { return messages->Has(513); }));
  EXPECT_EQ(m_container->m_activityMarks.load(), 1);
  m_system.InjectButton(EButton::Left, false);
  EXPECT_TRUE(PassUntil([&] { return messages->Has(514); }));
  EXPECT_TRUE(platform::browser::CBrowserProcess::GetBrowsers().empty());
}

// The stage's record of a pointer event at (x, y) in stage pixels.
CTndVariant PointerRecord(int32_t message, int32_t x, int32_t y) {
  CTndVariant record;
  record.SetKey("message", message);
  record.SetKey("xstage", x);
  record.SetKey("ystage", y);
  return record;
}

// Each handler hands the stage's record on; its "message" alone tells the
// browser which button and direction, or that the pointer left.
TEST_F(PokerWebViewInputTest, RightMiddleAndLeaveReachThePageAsTheirMessagesSay) {
  struct SCase {
    bool (CPokerWebView::*handler)(const CTndVariant&);
    int32_t message;
    const char* line;
  };
  const SCase cases[] = {
      {&CPokerWebView::OnRightDown, 516, "click x=5 y=6 button=right up=0"},
      {&CPokerWebView::OnRightUp, 517, "click x=5 y=6 button=right up=1"},
      {&CPokerWebView::OnMiddleDown, 519, "click x=5 y=6 button=middle up=0"},
      {&CPokerWebView::OnMiddleUp, 520, "click x=5 y=6 button=middle up=1"},
      {&CPokerWebView::OnMouseLeave, 675, "move x=5 y=6 modifiers=0 leave=1"},
  };
  const auto view = OpenView();
  const int marksBefore = m_container->m_activityMarks.load();
  for (const SCase& c : cases) {
    const size_t before = InputLog().size();
    m_stage->Lock();
    EXPECT_TRUE(((*view).*c.handler)(PointerRecord(c.message, kViewX + 5, kViewY + 6))) << c.message;
    m_stage->Unlock();
    ASSERT_TRUE(PassUntil([&] { return InputLog().size() > before; })) << c.message;
    EXPECT_TRUE(Starts(InputLog()[before], c.line)) << InputLog()[before];
  }
  EXPECT_EQ(m_container->m_activityMarks.load() - marksBefore, 2) << "the two presses";
}

// Without a browser the view answers as a plain display object of the same
// flags does, and presses, wheel turns and key downs still count as user
// activity; the wheel's inherited handling posts its window message.
TEST_F(PokerWebViewInputTest, WithoutABrowserTheViewAnswersAsAPlainDisplayObject) {
  struct SCase {
    bool (libvint::CDisplayObject::*handler)(const CTndVariant&);
    int32_t message;
    bool marksActivity;
  };
  const SCase cases[] = {
      {&libvint::CDisplayObject::OnRightDown, 516, true},  {&libvint::CDisplayObject::OnRightUp, 517, false},
      {&libvint::CDisplayObject::OnMiddleDown, 519, true}, {&libvint::CDisplayObject::OnMiddleUp, 520, false},
      {&libvint::CDisplayObject::OnMouseWheel, 522, true}, {&libvint::CDisplayObject::OnKeyDown, 256, true},
      {&libvint::CDisplayObject::OnKeyUp, 257, false},     {&libvint::CDisplayObject::OnChar, 258, false},
  };
  CTndVariant definition;
  definition.SetKey("url", Page("<html></html>"));
  const auto view = AddView(definition, kViewX, kViewY, 100, 80);
  const auto plain = AddView(std::make_shared<libvint::CDisplayObject>(), kViewX, kViewY + 90, 100, 50);
  plain->SetEnabled(true);
  plain->SetTouchable(true);
  plain->SetFocusable(true);
  Focus(view);
  const auto messages = std::make_shared<CMessageRecorder>();
  m_window->AddMessageCallback(messages);
  for (const SCase& c : cases) {
    const int marksBefore = m_container->m_activityMarks.load();
    const CTndVariant record = PointerRecord(c.message, kViewX + 5, kViewY + 6);
    m_stage->Lock();
    plain->SetFocused(true);
    const bool expected = ((*plain).*c.handler)(record);
    view->SetFocused(true);
    EXPECT_EQ(((*view).*c.handler)(record), expected) << c.message;
    m_stage->Unlock();
    EXPECT_EQ(m_container->m_activityMarks.load() - marksBefore, c.marksActivity ? 1 : 0) << c.message;
  }
  EXPECT_TRUE(PassUntil([&] { return messages->HasFrom(522, view.get()); }));
  m_window->RemoveMessageCallback(messages);
  EXPECT_TRUE(platform::browser::CBrowserProcess::GetBrowsers().empty());
}

// Destroying a view with an open browser, or with one still asked for,
// while the page paints, changes its title and opens popups: the browser
// closes and nothing calls into the freed view (AddressSanitizer watches).
TEST_F(PokerWebViewInputTest, DestroyingTheViewWhileItsBrowserIsOpenLeavesNoCallbackIntoIt) {
  const std::string busy = Page(
      "<html><body bgcolor=\"#336699\"><script>var n = 0; function tick() { n += 1; document.title = 't' + n;"
      " if (n % 5 == 0) { window.open('about:blank'); } setTimeout(tick, 1); } tick();</script></body></html>");
  for (int round = 0; round < 3; ++round) {
    CTndVariant record;
    record.SetKey("url", busy);
    std::shared_ptr<CPokerWebView> view = AddView(record, 0, 0, 60, 40);
    view->CreateBrowser();
    if (round > 0) {
      ASSERT_TRUE(PassUntil([&] { return view->IsValid(); }));
      Browser()->ShowPopup(platform::browser::SRect{5, 5, 10, 10});
      Browser()->ChangeCursor(2);
      Pass();
    }
    m_stage->Lock();
    m_stage->RemoveChildren();
    m_stage->Unlock();
    m_views.clear();
    if (round == 2) {
      // The last reference goes on another thread, as a render thread's would.
      std::thread([moved = std::move(view)]() mutable { moved.reset(); }).join();
    }
    view.reset();
    EXPECT_TRUE(PassUntilNoBrowser()) << "round " << round;
  }
}

}  // namespace
