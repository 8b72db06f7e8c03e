#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/path_resolver.h"
#include "libvint/media/assets_manager.h"
#include "platform/folders.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/tndpokerlib/services/client_services_fixture.h"
#include "tndpokerlib/media/cached_files_service.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib::testing {

// The engine started in the test program's folder, with "app:" there and a
// cached-files service on a temporary web cache behind the process's
// container, for services that load their textures through the
// cached-assets loader. Runs on the test's thread.
class CCachedAssetsEngineTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    m_previousDirectory = platform::folders::WorkingDirectory();
    platform::folders::ChangeWorkingDirectory(platform::folders::ExecutableDirectory());
    ASSERT_NE(StartEngine(), nullptr);
    // "app:" is taken from the working directory when the roots are set.
    CTndPathResolver::GetInstance()->ResetForTests();
    CTndPathResolver::GetInstance()->SetApplicationName("MorvikPoker");
    // The loader fetches through the web cache of the container.
    CTndVariant section;
    section.SetKey("folder", m_cacheFolder.Path());
    CTndVariant configuration;
    configuration.SetKey(CTndCachedFilesService::kConfigSection, section);
    m_files = std::make_shared<CTndCachedFilesService>();
    ASSERT_TRUE(m_files->Init(configuration));
    ASSERT_TRUE(TndGetPokerServiceContainer()->RegisterService(kTndCachedFilesServiceGuid, m_files));
  }
  void TearDown() override {
    if (Assets() != nullptr) PassUntil([&] { return !Assets()->IsLoading(); });
    TndReleasePokerServiceContainer();
    if (m_files) m_files->Shutdown();
    nativetest::CNativeEngineTest::TearDown();
    platform::folders::ChangeWorkingDirectory(m_previousDirectory);
  }
  libvint::CAssetsManager* Assets() { return dynamic_cast<libvint::CAssetsManager*>(m_boss->GetAssetsManager()); }

  // Made first: its home changes the working directory, which SetUp then sets.
  CClientServicesHarness m_harness;
  std::string m_previousDirectory;
  CTempDir m_cacheFolder;
  std::shared_ptr<CTndCachedFilesService> m_files;
};

}  // namespace tndpokerlib::testing
