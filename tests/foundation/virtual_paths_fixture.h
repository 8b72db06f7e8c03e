#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/client_log.h"
#include "foundation/path_resolver.h"
#include "tests/support/fake_home.h"

// A fake home with the resolver's roots computed from it for the application
// folder "MorvikPoker"; the working directory is the fake home's "app" folder.
class CVirtualPathsTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetRoots();
    CTndPathResolver::GetInstance()->SetApplicationName("MorvikPoker");
  }
  void TearDown() override { ResetRoots(); }

  // A line still queued for the log writer would land under the roots that
  // follow, in another test's tree: it is written first.
  static void ResetRoots() {
    CClientLog::GetInstance()->Flush();
    CTndPathResolver::GetInstance()->ResetForTests();
  }

  std::string CacheRoot() const { return m_home.DataFolder() + "MorvikPoker/"; }
  std::string DocRoot() const { return m_home.DocumentsFolder() + "MorvikPoker/"; }
  std::string TempRoot() const { return m_home.ScratchFolder() + "MorvikPoker/"; }
  std::string AppRoot() const { return std::filesystem::canonical(m_home.AppFolder()).string() + "/"; }

  // Writes a file below the given root (a real folder ending in '/').
  static std::string Put(const std::string& root, const std::string& relative, const std::string& bytes) {
    const std::filesystem::path full = root + relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
    return full.string();
  }

  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  CFakeHome m_home;
};
