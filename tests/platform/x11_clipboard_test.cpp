#include "platform/x11_clipboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/clipboard.h"
#include "platform/window_system.h"
#include "tests/support/xvfb.h"

// After the rest: Xlib's macros (None, Bool...) clash with their names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using platform::CX11Clipboard;

class X11ClipboardTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_xvfb = new CXvfb(); }
  static void TearDownTestSuite() {
    delete s_xvfb;
    s_xvfb = nullptr;
  }

  void SetUp() override {
    if (!s_xvfb->Running()) TND_X11_UNAVAILABLE() << "no X server for the x11 clipboard: " << s_xvfb->Failure();
    m_peer = XOpenDisplay(s_xvfb->Name().c_str());
    ASSERT_NE(m_peer, nullptr);
    m_peerWindow = XCreateSimpleWindow(m_peer, DefaultRootWindow(m_peer), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(m_peer, m_peerWindow, PropertyChangeMask);
    m_clipboardAtom = XInternAtom(m_peer, "CLIPBOARD", False);
    m_utf8 = XInternAtom(m_peer, "UTF8_STRING", False);
  }

  void TearDown() override {
    if (m_peer == nullptr) return;
    XDestroyWindow(m_peer, m_peerWindow);
    XCloseDisplay(m_peer);
  }

  std::unique_ptr<CX11Clipboard> Connect() { return CX11Clipboard::Connect(s_xvfb->Name().c_str()); }

  // The peer's next event of the type for its window; none after a while.
  std::optional<XEvent> PeerEvent(int type) {
    XFlush(m_peer);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    XEvent event;
    while (std::chrono::steady_clock::now() < deadline) {
      if (XCheckTypedWindowEvent(m_peer, m_peerWindow, type, &event)) return event;
      std::this_thread::yield();
    }
    return std::nullopt;
  }

  // What the peer gets when it asks the clipboard's owner for a target.
  std::optional<std::string> PeerConvert(const char* target, Atom* typeOut = nullptr) {
    const Atom property = XInternAtom(m_peer, "PEER_PASTE", False);
    XConvertSelection(m_peer, m_clipboardAtom, XInternAtom(m_peer, target, False), property, m_peerWindow, CurrentTime);
    const auto notify = PeerEvent(SelectionNotify);
    if (!notify || notify->xselection.property == None) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(m_peer, m_peerWindow, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                       &after, &data);
    if (typeOut != nullptr) *typeOut = type;
    std::string value;
    if (data != nullptr) {
      const size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
      value.assign(reinterpret_cast<char*>(data), count * unit);
      XFree(data);
    }
    return value;
  }

  // The peer owns the clipboard once this returns: a paste started before
  // would find no owner and give nothing.
  void PeerTakesTheClipboard() {
    XSetSelectionOwner(m_peer, m_clipboardAtom, m_peerWindow, CurrentTime);
    XSync(m_peer, False);
  }

  // The peer, which owns the clipboard, answers requests with `answer` until
  // `done` is ready; `answer` gets the request and returns whether it
  // handled it (else the peer refuses).
  template <typename T>
  T ServeWhile(std::future<T> done, const std::function<bool(const XSelectionRequestEvent&)>& answer) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < deadline) {
      XEvent event;
      if (!XCheckTypedEvent(m_peer, SelectionRequest, &event)) {
        std::this_thread::yield();
        continue;
      }
      const XSelectionRequestEvent& request = event.xselectionrequest;
      XEvent reply{};
      reply.xselection.type = SelectionNotify;
      reply.xselection.requestor = request.requestor;
      reply.xselection.selection = request.selection;
      reply.xselection.target = request.target;
      reply.xselection.time = request.time;
      reply.xselection.property = answer(request) ? request.property : None;
      XSendEvent(m_peer, request.requestor, False, NoEventMask, &reply);
      XFlush(m_peer);
    }
    return done.get();
  }

  void PeerReply(Window requestor, Atom property, Atom type, const std::string& bytes) {
    XChangeProperty(m_peer, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  }

  static CXvfb* s_xvfb;
  Display* m_peer = nullptr;
  Window m_peerWindow = 0;
  Atom m_clipboardAtom = 0;
  Atom m_utf8 = 0;
};

CXvfb* X11ClipboardTest::s_xvfb = nullptr;

TEST_F(X11ClipboardTest, TextCopiedInOneWindowPastesInAnother) {
  const std::u16string kLong(300000, u'\u2660');
  struct SCase {
    const char* what;
    std::u16string text;
  };
  const SCase cases[] = {
      {"ASCII", u"Table 7"},
      {"accents and suits", u"Caf\u00E9 \u2660\u2665 \u20AC5"},
      {"outside the BMP", u"ace \U0001F0A1 of spades"},
      {"empty", u""},
      {"long", kLong},
  };
  auto lobby = Connect();
  auto table = Connect();
  ASSERT_NE(lobby, nullptr);
  ASSERT_NE(table, nullptr);
  for (const SCase& c : cases) {
    ASSERT_TRUE(lobby->PutUnits(c.text)) << c.what;
    EXPECT_EQ(table->GetUnits(), c.text) << c.what;
    EXPECT_EQ(lobby->GetUnits(), c.text) << c.what << ": its own copy";
    EXPECT_FALSE(table->GetBytes().has_value()) << c.what;
  }

  ASSERT_TRUE(table->PutUnits(u"back"));
  EXPECT_EQ(lobby->GetUnits(), u"back") << "copying elsewhere replaces the content";
  EXPECT_EQ(table->GetUnits(), u"back");
}

TEST_F(X11ClipboardTest, BytesStayBytesForTheirOwnerAndPasteAsUtf8Elsewhere) {
  auto lobby = Connect();
  auto table = Connect();
  ASSERT_TRUE(lobby->PutBytes("caf\xC3\xA9"));
  EXPECT_EQ(lobby->GetBytes(), "caf\xC3\xA9");
  EXPECT_FALSE(lobby->GetUnits().has_value()) << "the other form is not there";
  EXPECT_EQ(table->GetUnits(), u"caf\u00E9");
  EXPECT_EQ(PeerConvert("UTF8_STRING"), "caf\xC3\xA9");

  ASSERT_TRUE(lobby->PutUnits(u"units"));
  EXPECT_FALSE(lobby->GetBytes().has_value());
}

TEST_F(X11ClipboardTest, AnswersOtherClientsWithItsTargetsAndRefusesTheRest) {
  auto clipboard = Connect();
  ASSERT_TRUE(clipboard->PutUnits(u"\u2660 A"));
  EXPECT_EQ(XGetSelectionOwner(m_peer, m_clipboardAtom), clipboard->NativeWindow());

  Atom type = None;
  const auto targets = PeerConvert("TARGETS", &type);
  ASSERT_TRUE(targets.has_value());
  EXPECT_EQ(type, XA_ATOM);
  std::vector<Atom> offered(targets->size() / sizeof(long));
  for (size_t i = 0; i < offered.size(); ++i) offered[i] = reinterpret_cast<const long*>(targets->data())[i];
  EXPECT_NE(std::find(offered.begin(), offered.end(), m_utf8), offered.end());

  EXPECT_EQ(PeerConvert("UTF8_STRING", &type), "\xE2\x99\xA0 A");
  EXPECT_EQ(type, m_utf8);
  EXPECT_FALSE(PeerConvert("image/png").has_value());
}

TEST_F(X11ClipboardTest, ReadsWhatAnotherOwnerOffers) {
  auto clipboard = Connect();
  struct SCase {
    const char* what;
    std::function<bool(const XSelectionRequestEvent&)> answer;
    std::optional<std::u16string> expected;
  };
  const SCase cases[] = {
      {"UTF-8",
       [this](const XSelectionRequestEvent& r) {
         if (r.target != m_utf8) return false;
         PeerReply(r.requestor, r.property, m_utf8, "\xE2\x82\xAC 10");
         return true;
       },
       u"\u20AC 10"},
      {"Latin-1 only",
       [this](const XSelectionRequestEvent& r) {
         if (r.target != XA_STRING) return false;
         PeerReply(r.requestor, r.property, XA_STRING, "caf\xE9");
         return true;
       },
       u"caf\u00E9"},
      {"nothing it can convert", [](const XSelectionRequestEvent&) { return false; }, std::nullopt},
  };
  PeerTakesTheClipboard();
  for (const SCase& c : cases) {
    auto pasted = std::async(std::launch::async, [&] { return clipboard->GetUnits(); });
    EXPECT_EQ(ServeWhile(std::move(pasted), c.answer), c.expected) << c.what;
  }
}

// A text too large for one property comes in pieces (INCR): each piece once
// the reader deleted the last, an empty one at the end.
TEST_F(X11ClipboardTest, ReadsALargeTextInPieces) {
  auto clipboard = Connect();
  const std::vector<std::string> pieces = {"first \xE2\x99", "\xA0 second ", "third", ""};
  size_t next = 0;
  Window reader = 0;
  Atom property = 0;
  PeerTakesTheClipboard();
  auto pasted = std::async(std::launch::async, [&] { return clipboard->GetUnits(); });
  XEvent event;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (pasted.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
         std::chrono::steady_clock::now() < deadline) {
    if (XCheckTypedEvent(m_peer, SelectionRequest, &event)) {
      const XSelectionRequestEvent& request = event.xselectionrequest;
      reader = request.requestor;
      property = request.property;
      XSelectInput(m_peer, reader, PropertyChangeMask);
      const long size = 4096;
      XChangeProperty(m_peer, reader, property, XInternAtom(m_peer, "INCR", False), 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&size), 1);
      XEvent reply{};
      reply.xselection = {SelectionNotify, 0,        False,       m_peer, reader, request.selection,
                          request.target,  property, request.time};
      XSendEvent(m_peer, reader, False, NoEventMask, &reply);
    } else if (XCheckTypedWindowEvent(m_peer, reader, PropertyNotify, &event)) {
      if (event.xproperty.atom == property && event.xproperty.state == PropertyDelete && next < pieces.size()) {
        PeerReply(reader, property, m_utf8, pieces[next++]);
      }
    } else {
      XFlush(m_peer);
      std::this_thread::yield();
    }
  }
  EXPECT_EQ(pasted.get(), u"first \u2660 second third");
  EXPECT_EQ(next, pieces.size());
}

TEST_F(X11ClipboardTest, EmptyLeavesTheClipboardWithoutOwnerOrText) {
  auto lobby = Connect();
  auto table = Connect();
  ASSERT_TRUE(lobby->PutUnits(u"gone soon"));
  table->Empty();
  EXPECT_EQ(XGetSelectionOwner(m_peer, m_clipboardAtom), static_cast<Window>(None));
  EXPECT_FALSE(lobby->GetUnits().has_value());
  EXPECT_FALSE(table->GetUnits().has_value());
}

TEST_F(X11ClipboardTest, OwnerThatNeverAnswersGivesNothingAfterTheTimeout) {
  auto clipboard = Connect();
  XSetSelectionOwner(m_peer, m_clipboardAtom, m_peerWindow, CurrentTime);
  XSync(m_peer, False);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(clipboard->GetUnits().has_value());
  EXPECT_GE(std::chrono::steady_clock::now() - started, CX11Clipboard::kReadTimeout);
  EXPECT_TRUE(clipboard->PutUnits(u"still usable")) << "a read that timed out leaves the clipboard working";
  EXPECT_EQ(PeerConvert("UTF8_STRING"), "still usable");
}

// Windows() is made once per process, so each choice runs in a fresh copy of
// the test program.
TEST_F(X11ClipboardTest, ProgramClipboardIsTheDisplaysWithTheX11BackEnd) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string display = s_xvfb->Name();
  struct SCase {
    const char* backEnd;
    bool shared;
  };
  for (const SCase c : {SCase{"x11", true}, SCase{"headless", false}}) {
    EXPECT_EXIT(
        {
          setenv("DISPLAY", display.c_str(), 1);
          setenv("TND_WINDOW_SYSTEM", c.backEnd, 1);
          platform::Windows();
          platform::clipboard::PutUnits(u"from the program");
          auto other = CX11Clipboard::Connect(display.c_str());
          const bool shared = other != nullptr && other->GetUnits() == u"from the program";
          std::_Exit(shared == c.shared ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.backEnd;
  }
}

}  // namespace
