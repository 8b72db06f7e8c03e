#include "platform/fs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using platform::fs::Access;
using platform::fs::CHandle;
using platform::fs::Disposition;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::span<const std::byte> Bytes(const std::string& text) {
  return std::as_bytes(std::span<const char>(text.data(), text.size()));
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

bool Write(CHandle& handle, const std::string& text) { return handle.Write(text.data(), text.size()) == text.size(); }

class CFsTest : public testing::Test {
 protected:
  CTempDir m_tree;
};

TEST_F(CFsTest, DispositionsTreatExistingAndMissingFiles) {
  const struct {
    Disposition disposition;
    bool opensMissing;
    bool opensExisting;
    const char* contentAfterWrite;
  } cases[] = {
      {Disposition::OpenExisting, false, true, "NEW file"},
      {Disposition::CreateOrTruncate, true, true, "NEW"},
      {Disposition::CreateOrAppend, true, true, "old fileNEW"},
      {Disposition::CreateNew, true, false, nullptr},
  };
  for (const auto& c : cases) {
    const std::string missing = m_tree.Path() + "missing.txt";
    std::filesystem::remove(missing);
    EXPECT_EQ(CHandle::Open(missing, Access::Write, c.disposition).IsValid(), c.opensMissing);
    const std::string existing = m_tree.WriteFile("existing.txt", "old file");
    CHandle handle = CHandle::Open(existing, Access::Write, c.disposition);
    ASSERT_EQ(handle.IsValid(), c.opensExisting);
    if (!handle.IsValid()) continue;
    ASSERT_TRUE(Write(handle, "NEW"));
    handle.Close();
    EXPECT_EQ(ReadAll(existing), c.contentAfterWrite);
  }
}

TEST_F(CFsTest, TwoAppendersAtOnceNeverOverwriteEachOther) {
  const std::string path = m_tree.WriteFile("log.txt", "start\n");
  CHandle first = CHandle::Open(path, Access::Write, Disposition::CreateOrAppend);
  CHandle second = CHandle::Open(path, Access::Write, Disposition::CreateOrAppend);
  ASSERT_TRUE(Write(first, "one\n"));
  ASSERT_TRUE(Write(second, "two\n"));
  ASSERT_TRUE(first.SeekFromStart(0));
  ASSERT_TRUE(Write(first, "three\n"));
  EXPECT_EQ(ReadAll(path), "start\none\ntwo\nthree\n");
}

TEST_F(CFsTest, ReadsWritesSeeksAndReportsTheSize) {
  const std::string path = m_tree.Path() + "data.bin";
  CHandle handle = CHandle::Open(path, Access::ReadWrite, Disposition::CreateOrTruncate);
  ASSERT_TRUE(handle.IsValid());
  ASSERT_TRUE(Write(handle, "0123456789"));
  uint64_t size = 0;
  ASSERT_TRUE(handle.Size(size));
  EXPECT_EQ(size, 10u);
  ASSERT_TRUE(handle.SeekFromStart(4));
  char buffer[16] = {};
  EXPECT_EQ(handle.Read(buffer, sizeof(buffer)), 6u);
  EXPECT_EQ(std::string(buffer, 6), "456789");
  EXPECT_FALSE(handle.SeekFromStart(-1));
}

TEST_F(CFsTest, RefusesDirectoriesAndMissingFolders) {
  EXPECT_FALSE(CHandle::Open(m_tree.Path(), Access::Read, Disposition::OpenExisting).IsValid());
  EXPECT_FALSE(CHandle::Open(m_tree.Path() + "no/such/file", Access::Write, Disposition::CreateOrTruncate).IsValid());
}

// A stored file replaced by a FIFO (nobody writing) must not hang the
// client's start-up: the open returns at once, refused.
TEST_F(CFsTest, OpenRegularTakesRegularFilesOnlyAndNeverWaitsOnAFifo) {
  const std::string file = m_tree.Path() + "settings.dat";
  const std::string fifo = m_tree.Path() + "fifo.dat";
  ASSERT_TRUE(platform::fs::ReplaceWhole(file, Bytes("kept")));
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct SCase {
    std::string path;
    Access access;
    Disposition disposition;
    bool opens;
  };
  for (const SCase& c :
       std::vector<SCase>{{file, Access::Read, Disposition::OpenExisting, true},
                          {file, Access::Write, Disposition::CreateOrAppend, true},
                          {m_tree.Path() + "new.dat", Access::Write, Disposition::CreateNew, true},
                          {fifo, Access::Read, Disposition::OpenExisting, false},
                          {fifo, Access::ReadWrite, Disposition::OpenExisting, false},
                          {m_tree.Path(), Access::Read, Disposition::OpenExisting, false},
                          {"/dev/null", Access::Read, Disposition::OpenExisting, false},
                          {m_tree.Path() + "missing", Access::Read, Disposition::OpenExisting, false}}) {
    CHandle handle = CHandle::OpenRegular(c.path, c.access, c.disposition);
    EXPECT_EQ(handle.IsValid(), c.opens) << c.path;
  }
  // An opened file reads and blocks as any other once open.
  CHandle handle = CHandle::OpenRegular(file, Access::Read, Disposition::OpenExisting);
  char text[8] = {};
  EXPECT_EQ(handle.Read(text, sizeof text), 4u);
  EXPECT_EQ(::fcntl(handle.Descriptor(), F_GETFL) & O_NONBLOCK, 0);
}

TEST_F(CFsTest, CreatedFilesAreTheOwnersAlone) {
  for (const Disposition disposition : {Disposition::CreateOrAppend, Disposition::CreateOrTruncate}) {
    const std::string path = m_tree.Path() + "client.log";
    std::filesystem::remove(path);
    ASSERT_TRUE(CHandle::Open(path, Access::Write, disposition).IsValid());
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
}

TEST_F(CFsTest, HandlesAreNotInheritedByPrograms) {
  CHandle handle = CHandle::Open(m_tree.WriteFile("a.txt", "a"), Access::Read, Disposition::OpenExisting);
  ASSERT_TRUE(handle.IsValid());
  EXPECT_TRUE(::fcntl(handle.Descriptor(), F_GETFD) & FD_CLOEXEC);
}

TEST_F(CFsTest, InvalidHandlesMoveNothing) {
  CHandle handle;
  char byte = 0;
  uint64_t size = 7;
  EXPECT_EQ(handle.Read(&byte, 1), 0u);
  EXPECT_EQ(handle.Write(&byte, 1), 0u);
  EXPECT_FALSE(handle.Size(size));
  EXPECT_EQ(size, 7u);
  EXPECT_TRUE(handle.Close());
}

TEST_F(CFsTest, MovingAHandleHandsOverTheFile) {
  CHandle first = CHandle::Open(m_tree.WriteFile("a.txt", "abc"), Access::Read, Disposition::OpenExisting);
  CHandle second = std::move(first);
  EXPECT_FALSE(first.IsValid());
  char buffer[3];
  EXPECT_EQ(second.Read(buffer, 3), 3u);
}

TEST_F(CFsTest, MakeDirectoriesCreatesParentsOnceAndRefusesExistingOnes) {
  const std::string deep = m_tree.Path() + "a/b/c";
  EXPECT_TRUE(platform::fs::MakeDirectories(deep));
  EXPECT_TRUE(platform::fs::IsDirectory(deep));
  EXPECT_FALSE(platform::fs::MakeDirectories(deep));
  const std::string file = m_tree.WriteFile("file", "x");
  EXPECT_FALSE(platform::fs::MakeDirectories(file));
  EXPECT_FALSE(platform::fs::MakeDirectories(file + "/below"));
}

TEST_F(CFsTest, ExistsCountsDirectoriesButIsDirectoryNotFiles) {
  const std::string file = m_tree.WriteFile("f.txt", "x");
  EXPECT_TRUE(platform::fs::Exists(file));
  EXPECT_TRUE(platform::fs::Exists(m_tree.Path()));
  EXPECT_FALSE(platform::fs::IsDirectory(file));
  EXPECT_FALSE(platform::fs::Exists(m_tree.Path() + "none"));
  EXPECT_FALSE(platform::fs::Exists(""));
}

TEST_F(CFsTest, RemoveFileRemovesFilesOnly) {
  const std::string file = m_tree.WriteFile("f.txt", "x");
  std::filesystem::create_directory(m_tree.Path() + "d");
  EXPECT_TRUE(platform::fs::RemoveFile(file));
  EXPECT_FALSE(platform::fs::Exists(file));
  EXPECT_FALSE(platform::fs::RemoveFile(file));
  EXPECT_FALSE(platform::fs::RemoveFile(m_tree.Path() + "d"));
  EXPECT_TRUE(platform::fs::IsDirectory(m_tree.Path() + "d"));
}

TEST_F(CFsTest, AbsoluteCleansPathsAgainstTheWorkingDirectory) {
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(platform::fs::Absolute("x/./y/../z.txt"), cwd + "/x/z.txt");
  EXPECT_EQ(platform::fs::Absolute("/a/b/../c"), "/a/c");
  EXPECT_EQ(platform::fs::Absolute(""), std::nullopt);
  EXPECT_TRUE(platform::fs::IsAbsolute("/a"));
  EXPECT_FALSE(platform::fs::IsAbsolute("a/b"));
}

TEST_F(CFsTest, ReplaceWholeReplacesTheContentAndLeavesNoTemporaryFile) {
  const std::string path = m_tree.WriteFile("settings.dat", "old content that is longer");
  ASSERT_TRUE(platform::fs::ReplaceWhole(path, Bytes("new")));
  EXPECT_EQ(ReadAll(path), "new");
  ASSERT_TRUE(platform::fs::ReplaceWhole(m_tree.Path() + "fresh.dat", Bytes("")));
  EXPECT_EQ(ReadAll(m_tree.Path() + "fresh.dat"), "");
  EXPECT_EQ(FolderEntries(m_tree.Path()).size(), 2u);
}

TEST_F(CFsTest, ReplaceWholeKeepsThePermissionsOfTheReplacedFile) {
  const std::string path = m_tree.WriteFile("key.dat", "secret");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_TRUE(platform::fs::ReplaceWhole(path, Bytes("new secret")));
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(CFsTest, ReplaceWholeFailsWithoutItsFolderOrOnADirectory) {
  EXPECT_FALSE(platform::fs::ReplaceWhole(m_tree.Path() + "missing/x.dat", Bytes("x")));
  std::filesystem::create_directory(m_tree.Path() + "dir");
  EXPECT_FALSE(platform::fs::ReplaceWhole(m_tree.Path() + "dir", Bytes("x")));
  EXPECT_TRUE(platform::fs::IsDirectory(m_tree.Path() + "dir"));
  EXPECT_EQ(FolderEntries(m_tree.Path()).size(), 1u);
}

// Before the rename, the new bytes are complete in a file of their own beside
// the target, and the target still holds the old bytes.
TEST_F(CFsTest, ReplaceWholeHasTheNewFileCompleteBeforeTheRename) {
  const std::string path = m_tree.WriteFile("settings.dat", "old");
  const std::string fresh(100000, 'n');
  std::vector<std::string> seen;
  platform::fs::SetBeforeReplaceHookForTests([&] {
    for (const auto& name : FolderEntries(m_tree.Path())) seen.push_back(ReadAll(m_tree.Path() + name));
  });
  const bool replaced = platform::fs::ReplaceWhole(path, Bytes(fresh));
  platform::fs::SetBeforeReplaceHookForTests(nullptr);
  ASSERT_TRUE(replaced);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE((seen[0] == "old" && seen[1] == fresh) || (seen[1] == "old" && seen[0] == fresh));
}

TEST_F(CFsTest, ReplaceWholeLeavesTheOldFileWholeWhenKilledBeforeTheRename) {
  const std::string path = m_tree.WriteFile("settings.dat", "old settings");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::fs::SetBeforeReplaceHookForTests([] { ::raise(SIGKILL); });
    platform::fs::ReplaceWhole(path, Bytes(std::string(50000, 'x')));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_EQ(ReadAll(path), "old settings");
}

}  // namespace
