#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/clipboard.h"
#include "platform/x11_clipboard.h"
#include "tests/libvint/widgets/edit_box_test_support.h"
#include "tests/support/xvfb.h"

namespace editboxtest {
namespace {

// Edit boxes on the display's shared clipboard of a virtual X server, with
// a second client standing for another program.
class X11Clipboard : public CEditBoxTest {
 protected:
  static void SetUpTestSuite() { s_xvfb = new CXvfb(); }
  static void TearDownTestSuite() {
    delete s_xvfb;
    s_xvfb = nullptr;
  }

  void SetUp() override {
    if (!s_xvfb->Running()) TND_X11_UNAVAILABLE() << "no X server for the x11 clipboard: " << s_xvfb->Failure();
    CEditBoxTest::SetUp();
    m_started = true;
    m_clipboard = platform::CX11Clipboard::Connect(s_xvfb->Name().c_str());
    m_otherProgram = platform::CX11Clipboard::Connect(s_xvfb->Name().c_str());
    ASSERT_NE(m_clipboard, nullptr);
    ASSERT_NE(m_otherProgram, nullptr);
    platform::clipboard::UseClipboard(m_clipboard.get());
  }
  void TearDown() override {
    if (!m_started) return;
    platform::clipboard::UseClipboard(nullptr);
    CEditBoxTest::TearDown();
  }

  static CXvfb* s_xvfb;
  bool m_started = false;
  std::unique_ptr<platform::CX11Clipboard> m_clipboard;
  std::unique_ptr<platform::CX11Clipboard> m_otherProgram;
};

CXvfb* X11Clipboard::s_xvfb = nullptr;

TEST_F(X11Clipboard, CopiedTextReachesAnotherProgramAndItsTextPastesBack) {
  auto box = MakeBox(400, 30);
  box->SetText("caf\xC3\xA9 noir");
  Focus(*box);
  box->SetSelection(0, 4, false);
  ASSERT_TRUE(Press(*box, 'C', 3, false, true));
  EXPECT_EQ(m_otherProgram->GetUnits(), std::optional<std::u16string>(u"caf\u00e9"));

  ASSERT_TRUE(m_otherProgram->PutUnits(u"th\u00e9\nvert"));
  box->SetCaretPosition(0);
  ASSERT_TRUE(Press(*box, 'V', 22, false, true));
  EXPECT_EQ(box->GetText(), "th\xC3\xA9vertcaf\xC3\xA9 noir") << "the line feed is dropped";
}

}  // namespace
}  // namespace editboxtest
