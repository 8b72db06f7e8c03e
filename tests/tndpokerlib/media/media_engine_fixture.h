#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "platform/folders.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_http_server.h"
#include "tndpokerlib/media/cached_files_service.h"
#include "tndpokerlib/query_poker_service.h"

namespace mediatest {

// What reached a window's message callbacks, with each message's sender.
class CSenderRecorder : public libvint::IWindowMessageCallback {
 public:
  struct SMessage {
    uint32_t id;
    CTndVariant data;
    libvint::IDisplayObject* sender;
  };

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    const std::lock_guard lock(m_mutex);
    m_messages.push_back({id, data, sender});
    return 0;
  }
  std::vector<SMessage> Of(uint32_t id) {
    const std::lock_guard lock(m_mutex);
    std::vector<SMessage> found;
    for (const SMessage& message : m_messages) {
      if (message.id == id) found.push_back(message);
    }
    return found;
  }
  std::vector<uint32_t> Ids(const std::vector<uint32_t>& among) {
    const std::lock_guard lock(m_mutex);
    std::vector<uint32_t> ids;
    for (const SMessage& message : m_messages) {
      for (uint32_t id : among) {
        if (message.id == id) ids.push_back(id);
      }
    }
    return ids;
  }

 private:
  std::mutex m_mutex;
  std::vector<SMessage> m_messages;
};

// The engine on a headless window system with its real assets manager, the
// main window's messages recorded, a stage with an owner object on it, and
// the web cache (on a folder of its own, fetching from the loopback server)
// in the process-wide service container. The test thread is the main
// thread: Pass runs a main-loop pass.
class CMediaEngineTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_TRUE(m_server.IsRunning());
    ASSERT_NE(StartEngine(), nullptr);
    m_window = Manager()->GetMainWindow();
    ASSERT_NE(m_window, nullptr);
    m_window->AddMessageCallback(m_recorder);
    m_stage = dynamic_cast<libvint::CStage*>(m_window->CreateStage());
    ASSERT_NE(m_stage, nullptr);
    m_owner = std::make_shared<libvint::CDisplayObject>();
    m_stage->AddChild(m_owner);

    CTndVariant section;
    section.SetKey("folder", m_cacheFolder.Path());
    CTndVariant configuration;
    configuration.SetKey(tndpokerlib::CTndCachedFilesService::kConfigSection, section);
    m_files = std::make_shared<tndpokerlib::CTndCachedFilesService>();
    ASSERT_TRUE(m_files->Init(configuration));
    ASSERT_TRUE(
        tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTndCachedFilesServiceGuid, m_files));
  }
  void TearDown() override {
    // The engine's tear-down lets the windows' driver go before the assets
    // manager: a request still decoding would use it after that.
    if (Assets() != nullptr) PassUntil([&] { return !Assets()->IsLoading(); });
    tndpokerlib::TndReleasePokerServiceContainer();
    if (m_files) m_files->Shutdown();
    m_owner.reset();
    nativetest::CNativeEngineTest::TearDown();
  }

  libvint::CAssetsManager* Assets() { return libvint::TndFindAssetsManager(); }
  // A file of the asset set built beside the test program.
  static std::string AssetFile(const std::string& relative) {
    return platform::folders::ExecutableDirectory() + "/assets/" + relative;
  }
  static CTndVariant Texture(const std::string& id, const std::string& file) {
    CTndVariant record;
    record.SetKey("id", id);
    record.SetKey("file", file);
    return record;
  }
  bool PassUntilMessage(uint32_t id, size_t count = 1) {
    return PassUntil([&] { return m_recorder->Of(id).size() >= count; });
  }
  static uintptr_t Address(const void* object) { return reinterpret_cast<uintptr_t>(object); }

  CTestHttpServer m_server;
  CTempDir m_cacheFolder;
  std::shared_ptr<CSenderRecorder> m_recorder = std::make_shared<CSenderRecorder>();
  libvint::IWindow* m_window = nullptr;
  libvint::CStage* m_stage = nullptr;
  std::shared_ptr<libvint::CDisplayObject> m_owner;
  std::shared_ptr<tndpokerlib::CTndCachedFilesService> m_files;
};

}  // namespace mediatest
