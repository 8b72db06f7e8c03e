#include "platform/folder_picker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/headless_window_system.h"
#include "platform/x11_window_system.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb.h"

// After the rest: Xlib's macros clash with their names.
#include <X11/Xlib.h>

namespace {

using platform::dialogs::CFolderPick;
using platform::dialogs::EFolderPickOutcome;
using platform::dialogs::PickFolderAsync;
using platform::dialogs::SFolderPickResult;

// Keeps the one result a pick may report, for the test thread to wait on.
struct SResultBox {
  std::promise<SFolderPickResult> promise;
  int calls = 0;

  platform::dialogs::FolderPickCompletion Completion() {
    return [this](const SFolderPickResult& result) {
      if (++calls == 1) promise.set_value(result);
    };
  }
  std::optional<SFolderPickResult> Wait() {
    std::future<SFolderPickResult> future = promise.get_future();
    if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready) return std::nullopt;
    return future.get();
  }
};

class CFolderPickerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::dialogs::UseFolderPickerForTests(nullptr);
    platform::UseWindowSystemForTests(nullptr);
  }
};

TEST_F(CFolderPickerTest, TheHeadlessBackEndHasNoDialog) {
  platform::CHeadlessWindowSystem headless;
  platform::UseWindowSystemForTests(&headless);
  SResultBox box;
  PickFolderAsync(headless.Open({}), "/tmp", box.Completion());
  ASSERT_EQ(box.calls, 1) << "reported before the call returns";
  EXPECT_EQ(box.Wait()->outcome, EFolderPickOutcome::kUnavailable);
}

// A scripted picker sees the owner and the start folder; the pick reports
// once, and never after it was cancelled.
TEST_F(CFolderPickerTest, TheTestPickerEndsThePickOnceAndNeverAfterACancel) {
  std::shared_ptr<CFolderPick> scripted;
  platform::WindowId seenOwner = 0;
  std::string seenStart;
  platform::dialogs::UseFolderPickerForTests(
      [&](platform::WindowId owner, const std::string& start, const std::shared_ptr<CFolderPick>& pick) {
        seenOwner = owner;
        seenStart = start;
        scripted = pick;
      });
  SResultBox box;
  const auto pick = PickFolderAsync(7, "/home/me/hands/", box.Completion());
  EXPECT_EQ(seenOwner, 7u);
  EXPECT_EQ(seenStart, "/home/me/hands/");
  ASSERT_EQ(scripted, pick);
  EXPECT_EQ(box.calls, 0) << "the pick runs on";
  std::thread([&] { scripted->Complete({EFolderPickOutcome::kChosen, "/srv/hh"}); }).join();
  scripted->Complete({EFolderPickOutcome::kCancelled, {}});
  EXPECT_EQ(box.calls, 1);
  EXPECT_EQ(box.Wait()->folderUtf8, "/srv/hh");

  SResultBox cancelled;
  const auto second = PickFolderAsync(7, "", cancelled.Completion());
  second->Cancel();
  scripted->Complete({EFolderPickOutcome::kChosen, "/late"});
  EXPECT_EQ(cancelled.calls, 0);
}

// The x11 back-end runs zenity, found on the PATH: here a script of the
// test's that writes down its arguments and answers as the case says.
class CZenityPickerTest : public CFolderPickerTest {
 protected:
  static void SetUpTestSuite() { s_xvfb = new CXvfb(); }
  static void TearDownTestSuite() {
    delete s_xvfb;
    s_xvfb = nullptr;
  }
  void SetUp() override {
    if (!s_xvfb->Running()) TND_X11_UNAVAILABLE() << "no X server for the x11 back-end: " << s_xvfb->Failure();
    m_system = platform::CX11WindowSystem::Connect(s_xvfb->Name().c_str());
    ASSERT_NE(m_system, nullptr);
    platform::UseWindowSystemForTests(m_system.get());
    const char* path = std::getenv("PATH");
    m_path = path != nullptr ? path : "";
    setenv("PATH", m_bin.Path().c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", m_path.c_str(), 1);
    CFolderPickerTest::TearDown();
    m_system.reset();
  }
  void InstallZenity(const std::string& answer) {
    const std::string script = m_bin.WriteFile("zenity", "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + Arguments() +
                                                             "\necho $$ > " + m_bin.Path() + "pid\n" + answer + "\n");
    chmod(script.c_str(), 0755);
  }
  std::string Arguments() const { return m_bin.Path() + "arguments"; }
  static std::string Read(const std::string& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  static CXvfb* s_xvfb;
  std::unique_ptr<platform::CX11WindowSystem> m_system;
  CTempDir m_bin;
  std::string m_path;
};

CXvfb* CZenityPickerTest::s_xvfb = nullptr;

TEST_F(CZenityPickerTest, ZenityAnswersThePickAndIsAttachedToTheOwner) {
  const struct {
    const char* why;
    const char* answer;  // the script's last line; none: no zenity at all
    EFolderPickOutcome outcome;
    const char* folder;
  } cases[] = {
      {"a chosen folder, its line end dropped", "echo '/home/me/My Hands'; exit 0", EFolderPickOutcome::kChosen,
       "/home/me/My Hands"},
      {"the dialog cancelled", "exit 1", EFolderPickOutcome::kCancelled, ""},
      {"zenity failing", "exit 5", EFolderPickOutcome::kUnavailable, ""},
      {"no zenity on the machine", nullptr, EFolderPickOutcome::kUnavailable, ""},
  };
  const platform::WindowId owner = m_system->Open({.titleUtf8 = "Lobby"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::filesystem::remove(m_bin.Path() + "zenity");
    std::filesystem::remove(Arguments());
    if (c.answer != nullptr) InstallZenity(c.answer);
    SResultBox box;
    PickFolderAsync(owner, "/home/me/hands", box.Completion());
    const std::optional<SFolderPickResult> result = box.Wait();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, c.outcome);
    EXPECT_EQ(result->folderUtf8, c.folder);
    if (c.answer == nullptr) continue;
    EXPECT_EQ(Read(Arguments()), "--file-selection\n--directory\n--filename=/home/me/hands/\n--modal\n--attach=" +
                                     std::to_string(m_system->NativeWindow(owner)) + "\n");
  }
}

// Cancelling ends the dialog's process, and the pick reports nothing.
TEST_F(CZenityPickerTest, CancelEndsTheDialogAndDropsTheCompletion) {
  InstallZenity("exec /bin/sleep 300");
  SResultBox box;
  const auto pick = PickFolderAsync(m_system->Open({}), "", box.Completion());
  const std::string pidFile = m_bin.Path() + "pid";
  std::string pid;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       pid.empty() && std::chrono::steady_clock::now() < until;) {
    pid = Read(pidFile);
    std::this_thread::yield();
  }
  ASSERT_FALSE(pid.empty()) << "the script never started";
  pid.pop_back();
  pick->Cancel();
  // The worker reaps the ended dialog: its process entry goes away.
  const std::string entry = "/proc/" + pid;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       std::filesystem::exists(entry) && std::chrono::steady_clock::now() < until;) {
    std::this_thread::yield();
  }
  EXPECT_FALSE(std::filesystem::exists(entry));
  EXPECT_EQ(box.calls, 0);
}

// The machine's own zenity takes the arguments: its dialog maps on the
// owner's display and stays until the pick is cancelled, which ends it
// without an answer.
TEST_F(CZenityPickerTest, TheMachinesZenityShowsItsDialogUntilCancelled) {
  if (!std::filesystem::exists("/usr/bin/zenity")) GTEST_SKIP() << "zenity is not installed";
  setenv("PATH", m_path.c_str(), 1);
  const char* display = std::getenv("DISPLAY");
  const std::string ownDisplay = display != nullptr ? display : "";
  setenv("DISPLAY", s_xvfb->Name().c_str(), 1);
  Display* peer = XOpenDisplay(s_xvfb->Name().c_str());
  ASSERT_NE(peer, nullptr);
  // The dialog's windows come and go between the tree's query and the look
  // at each; Xlib's own handler would end the whole run on such a window.
  const XErrorHandler previousHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const auto viewable = [peer] {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    int shown = 0;
    if (XQueryTree(peer, DefaultRootWindow(peer), &root, &parent, &children, &count) == 0) return 0;
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(peer, children[i], &attributes) != 0 && attributes.map_state == IsViewable) ++shown;
    }
    if (children != nullptr) XFree(children);
    return shown;
  };
  const platform::WindowId owner = m_system->Open({.titleUtf8 = "Lobby"});
  const int before = viewable();
  SResultBox box;
  const auto pick = PickFolderAsync(owner, m_bin.Path(), box.Completion());
  bool mapped = false;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       !mapped && box.calls == 0 && std::chrono::steady_clock::now() < until;) {
    mapped = viewable() > before;
    std::this_thread::yield();
  }
  EXPECT_TRUE(mapped) << "no dialog came up";
  EXPECT_EQ(box.calls, 0) << "zenity ended at once: it refused the arguments";
  pick->Cancel();
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       viewable() > before && std::chrono::steady_clock::now() < until;) {
    std::this_thread::yield();
  }
  EXPECT_EQ(viewable(), before) << "the cancel ends the dialog";
  EXPECT_EQ(box.calls, 0);
  XCloseDisplay(peer);
  XSetErrorHandler(previousHandler);
  setenv("DISPLAY", ownDisplay.c_str(), 1);
  if (display == nullptr) unsetenv("DISPLAY");
}

}  // namespace
