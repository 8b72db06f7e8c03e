#include "platform/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

// Sets environment variables for one test and puts the old values back, with
// the system's folders in use instead of the test roots meanwhile. HOME and
// XDG_CONFIG_HOME always point into the test's own folder unless a case
// changes them, so the real home is never read.
class CSystemFoldersTest : public testing::Test {
 protected:
  void SetUp() override {
    m_savedRoots = platform::folders::GetTestRoots();
    platform::folders::UseSystemRoots();
    Set("HOME", Home());
    Set("XDG_CONFIG_HOME", m_tree.Path() + "config");
    Unset("XDG_DATA_HOME");
    Unset("TMPDIR");
  }

  void TearDown() override {
    for (const auto& [name, value] : m_saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    if (m_savedRoots) platform::folders::UseTestRoots(*m_savedRoots);
  }

  void Set(const std::string& name, const std::string& value) {
    Save(name);
    setenv(name.c_str(), value.c_str(), 1);
  }

  void Unset(const std::string& name) {
    Save(name);
    unsetenv(name.c_str());
  }

  std::string Home() const { return m_tree.Path() + "home"; }

  void WriteUserDirs(const std::string& text) { m_tree.WriteFile("config/user-dirs.dirs", text); }

  CTempDir m_tree;

 private:
  void Save(const std::string& name) {
    if (m_saved.count(name)) return;
    const char* value = std::getenv(name.c_str());
    m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
  }

  std::map<std::string, std::optional<std::string>> m_saved;
  std::optional<platform::folders::STestRoots> m_savedRoots;
};

TEST_F(CSystemFoldersTest, DataRootTakesAnAbsoluteXdgDataHomeElseTheHomeShare) {
  EXPECT_EQ(platform::folders::UserDataRoot(), Home() + "/.local/share");
  Set("XDG_DATA_HOME", "/srv/data/");
  EXPECT_EQ(platform::folders::UserDataRoot(), "/srv/data");
  Set("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(platform::folders::UserDataRoot(), Home() + "/.local/share");
}

TEST_F(CSystemFoldersTest, HomeComesFromThePasswordDatabaseWithoutHomeVariable) {
  Unset("HOME");
  const auto data = platform::folders::UserDataRoot();
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->front(), '/');
  EXPECT_TRUE(data->ends_with("/.local/share")) << *data;
}

TEST_F(CSystemFoldersTest, DocumentsRootFollowsUserDirs) {
  const struct {
    const char* text;
    std::string expected;
  } cases[] = {
      {"", Home() + "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", Home() + "/Dokumente"},
      {"  XDG_DOCUMENTS_DIR = \"$HOME/Docs/\"\n", Home() + "/Docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", Home()},
      {"XDG_DOCUMENTS_DIR=\"/srv/shared docs\"\n", "/srv/shared docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/say \\\"hi\\\"\"\n", Home() + "/say \"hi\""},
      {"# XDG_DOCUMENTS_DIR=\"/commented\"\nXDG_DESKTOP_DIR=\"/desk\"\n", Home() + "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"relative\"\n", Home() + "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOMEWORK\"\n", Home() + "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"/unclosed\n", Home() + "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"/first\"\nXDG_DOCUMENTS_DIR=\"/second\"\n", "/second"},
  };
  for (const auto& c : cases) {
    WriteUserDirs(c.text);
    EXPECT_EQ(platform::folders::UserDocumentsRoot(), c.expected) << c.text;
  }
}

TEST_F(CSystemFoldersTest, AUserDirsFifoOrOversizedFileKeepsTheDefault) {
  const std::string path = m_tree.Path() + "config/user-dirs.dirs";
  WriteUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n" + std::string(70 * 1024, '#'));
  EXPECT_EQ(platform::folders::UserDocumentsRoot(), Home() + "/Documents") << "far larger than a desktop writes";
  std::filesystem::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(platform::folders::UserDocumentsRoot(), Home() + "/Documents") << "a FIFO is not waited on";
}

TEST_F(CSystemFoldersTest, UserDirsIsReadFromTheHomeConfigWithoutXdgConfigHome) {
  Unset("XDG_CONFIG_HOME");
  m_tree.WriteFile("home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  EXPECT_EQ(platform::folders::UserDocumentsRoot(), Home() + "/Papers");
}

TEST_F(CSystemFoldersTest, ScratchRootTakesAnAbsoluteTmpdirElseTmp) {
  EXPECT_EQ(platform::folders::ScratchRoot(), "/tmp");
  Set("TMPDIR", "/var/scratch/");
  EXPECT_EQ(platform::folders::ScratchRoot(), "/var/scratch");
  Set("TMPDIR", "scratch");
  EXPECT_EQ(platform::folders::ScratchRoot(), "/tmp");
}

TEST_F(CSystemFoldersTest, TestRootsReplaceEveryUserFolder) {
  platform::folders::UseTestRoots({"/t/data/", "/t/documents", "/t/scratch//"});
  EXPECT_EQ(platform::folders::UserDataRoot(), "/t/data");
  EXPECT_EQ(platform::folders::UserDocumentsRoot(), "/t/documents");
  EXPECT_EQ(platform::folders::ScratchRoot(), "/t/scratch");
  platform::folders::UseSystemRoots();
  EXPECT_EQ(platform::folders::UserDataRoot(), Home() + "/.local/share");
}

TEST(FoldersTest, TestProgramsRunWithTestRootsOutsideTheHome) {
  const auto roots = platform::folders::GetTestRoots();
  ASSERT_TRUE(roots.has_value());
  const char* home = std::getenv("HOME");
  if (home && *home) {
    EXPECT_FALSE(roots->data.starts_with(std::string(home) + "/")) << roots->data;
  }
  EXPECT_TRUE(std::filesystem::is_directory(roots->data));
  EXPECT_EQ(platform::folders::UserDataRoot(), roots->data);
}

TEST(FoldersTest, WorkingDirectoryFollowsChangeWorkingDirectory) {
  const std::string before = platform::folders::WorkingDirectory();
  CTempDir folder;
  ASSERT_TRUE(platform::folders::ChangeWorkingDirectory(folder.Path()));
  EXPECT_EQ(platform::folders::WorkingDirectory(), std::filesystem::canonical(folder.Path()).string());
  EXPECT_FALSE(platform::folders::ChangeWorkingDirectory(folder.Path() + "missing"));
  ASSERT_TRUE(platform::folders::ChangeWorkingDirectory(before));
}

TEST(FoldersTest, ExecutableDirectoryHoldsTheRunningProgram) {
  const std::string folder = platform::folders::ExecutableDirectory();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_TRUE(std::filesystem::exists(folder + "/platform_tests"));
}

}  // namespace
