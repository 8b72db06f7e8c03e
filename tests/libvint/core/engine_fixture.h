#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/media/assets_manager.h"
#include "libvint/render/video_driver_directx11.h"
#include "tests/libvint/core/test_window.h"

namespace enginetest {

// A window core without a native side, drawing no frames, whose message
// thread runs, so that posted messages really travel through its queue.
class CRunningWindow {
 public:
  CRunningWindow()
      : m_window(std::make_unique<libvint_test::CTestWindow>(nullptr)),
        m_recorder(std::make_shared<libvint_test::CMessageRecorder>()) {
    m_window->AddMessageCallback(m_recorder);
    m_window->StartMessageThread();
  }

  libvint::IWindow* Get() const { return m_window.get(); }
  void EndThreads() { m_window->StopAndJoinThreads(); }
  // What arrived once `count` messages have, or the guard time has passed.
  std::vector<libvint_test::CMessageRecorder::SMessage> WaitFor(size_t count) {
    m_recorder->WaitFor(count);
    return m_recorder->Messages();
  }
  // What arrived from `from` up to the first `mark`, once it has (see
  // CMessageRecorder::TakeUntil).
  std::vector<libvint_test::CMessageRecorder::SMessage> TakeUntil(uint32_t mark, size_t& from) {
    return m_recorder->TakeUntil(mark, from);
  }
  // Messages of this id are not recorded.
  void Ignore(uint32_t id) { m_recorder->Ignore(id); }
  // What arrived so far, without waiting.
  std::vector<libvint_test::CMessageRecorder::SMessage> Messages() { return m_recorder->Messages(); }

 private:
  std::unique_ptr<libvint_test::CTestWindow> m_window;
  std::shared_ptr<libvint_test::CMessageRecorder> m_recorder;
};

// The steps the engine's parts report, in order, each with the parts the
// singleton held at that moment.
class CJournal {
 public:
  void Note(const std::string& step) {
    m_entries.push_back(step + ": " + DescribeBoss());
    if (m_onNote) m_onNote(step);
  }
  // Told every step as it is noted, on the thread that notes it.
  void OnNote(std::function<void(const std::string&)> listener) { m_onNote = std::move(listener); }
  const std::vector<std::string>& Entries() const { return m_entries; }
  void Clear() { m_entries.clear(); }

  // The parts the singleton holds, in the order Init makes them.
  static std::string DescribeBoss() {
    libvint::CBoss* boss = libvint::CBoss::FindInstance();
    if (boss == nullptr) {
      return "no engine";
    }
    std::string parts;
    const auto add = [&parts](bool present, const char* name) {
      if (present) parts += parts.empty() ? name : std::string(" ") + name;
    };
    add(boss->GetWindowsManager() != nullptr, "windows");
    add(boss->GetSoundsManager() != nullptr, "sound");
    add(boss->GetLocalizer(nullptr) != nullptr, "localizer");
    add(boss->GetAssetsManager() != nullptr, "assets");
    add(boss->GetDisplayObjectsCreator() != nullptr, "creator");
    return parts.empty() ? "nothing" : parts;
  }

 private:
  std::vector<std::string> m_entries;
  std::function<void(const std::string&)> m_onNote;
};

// Stands for the windows manager: its Init publishes the given driver the
// way the first native window does, and it owns the test windows.
class CFakeWindowsManager : public libvint::IEngineWindows {
 public:
  CFakeWindowsManager(CJournal& journal, libvint::IVideoDriver* driver, bool initSucceeds)
      : m_journal(journal), m_driver(driver), m_initSucceeds(initSucceeds) {}
  ~CFakeWindowsManager() override { m_journal.Note("windows deleted"); }

  bool Init() override {
    m_journal.Note("windows init");
    if (m_driver != nullptr) {
      libvint::CBoss::FindInstance()->SetVideoDriver(m_driver);
    }
    return m_initSucceeds;
  }
  uint64_t GetWindowsCount() override {
    const std::lock_guard lock(m_windowsMutex);
    return m_windows.size();
  }
  libvint::IWindow* GetWindowAt(uint64_t index) override {
    const std::lock_guard lock(m_windowsMutex);
    return index < m_windows.size() && m_windows[index] ? m_windows[index]->Get() : nullptr;
  }
  void PostToEachWindow(uint32_t id, const CTndVariant& data) override {
    const std::lock_guard lock(m_windowsMutex);
    for (const auto& window : m_windows) {
      if (window) window->Get()->PostMessage(nullptr, id, data);
    }
  }
  // A window added while the engine runs: the engine's threads post to
  // each window (PostToEachWindow) meanwhile.
  CRunningWindow& AddWindow() {
    const std::lock_guard lock(m_windowsMutex);
    return *m_windows.emplace_back(std::make_unique<CRunningWindow>());
  }
  void StopWindowThreads() override { m_journal.Note("windows stop"); }
  void ResumeWindows() override { m_journal.Note("windows resume"); }
  void EndWindowThreads() override {
    m_journal.Note("windows threads end");
    for (const auto& window : m_windows) {
      if (window) window->EndThreads();
    }
  }
  void DestroyWindows() override {
    m_journal.Note("windows destroy");
    m_windows.clear();
  }

  // A null entry stands for a slot that is empty when it is fetched. Set
  // before the engine's threads run, or through AddWindow.
  std::vector<std::unique_ptr<CRunningWindow>> m_windows;
  std::recursive_mutex m_windowsMutex;

 private:
  CJournal& m_journal;
  libvint::IVideoDriver* m_driver;
  bool m_initSucceeds;
};

// Notes when the singleton lets its game modules manager go.
struct SGameModulesProbe {
  explicit SGameModulesProbe(CJournal& journal) : m_journal(journal) {}
  ~SGameModulesProbe() { m_journal.Note("game modules deleted"); }
  CJournal& m_journal;
};

// Each test starts without an engine singleton; the part factories make the
// fakes above, recording into m_journal. Whatever a test leaves is shut down.
class CEngineTest : public testing::Test {
 protected:
  void SetUp() override {
    libvint::CBoss::Shutdown();
    InstallFactories(true, true);
  }
  void TearDown() override {
    libvint::CBoss::Shutdown();
    libvint::CBoss::SetPartFactories({});
  }

  void InstallFactories(bool initSucceeds, bool publishDriver) {
    libvint::CBoss::SPartFactories factories;
    factories.createWindowsManager = [this, initSucceeds, publishDriver] {
      m_journal.Note("windows created");
      auto windows =
          std::make_unique<CFakeWindowsManager>(m_journal, publishDriver ? &m_driver : nullptr, initSucceeds);
      m_windows = windows.get();
      for (int index = 0; index < m_windowCount; ++index) {
        windows->m_windows.push_back(std::make_unique<CRunningWindow>());
      }
      return windows;
    };
    // The real manager is not here yet: the probe rides on the pointer's
    // control block, so it goes when the singleton lets the manager go.
    factories.createGameModulesManager = [this] {
      m_journal.Note("game modules created");
      return std::shared_ptr<libvint::CGameModulesManager>(std::make_shared<SGameModulesProbe>(m_journal), nullptr);
    };
    libvint::CBoss::SetPartFactories(std::move(factories));
  }

  // An initialised engine with `windows` test windows.
  libvint::CBoss* StartEngine(int windows) {
    m_windowCount = windows;
    libvint::CBoss* boss = libvint::CBoss::GetInstance();
    EXPECT_TRUE(boss->Init());
    m_journal.Clear();
    return boss;
  }

  CRunningWindow& Window(size_t index) { return *m_windows->m_windows[index]; }

  CJournal m_journal;
  libvint::CVideoDriverDirectX11 m_driver;
  CFakeWindowsManager* m_windows = nullptr;
  int m_windowCount = 0;
};

}  // namespace enginetest
