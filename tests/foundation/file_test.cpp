#include "foundation/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/foundation/virtual_paths_fixture.h"

namespace {

class CTndFileTest : public CVirtualPathsTest {
 protected:
  static std::string ReadOpenFile(CTndFile& file) {
    char buffer[64];
    return std::string(buffer, file.Read(buffer, sizeof(buffer)));
  }

  static bool WriteText(CTndFile& file, const std::string& text) {
    return file.Write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
  }

  // True when an entry of the working directory has a colon in its name.
  static bool WorkingDirectoryHasPrefixFolder() {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
      if (entry.path().string().find(':') != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(CTndFileTest, ModeBitsDecideAccessCreationAndPosition) {
  const struct {
    uint32_t mode;
    bool opensMissing;
    bool opensExisting;
    const char* readAtOpen;  // from an existing "old"
    const char* afterWrite;  // "new" written at open
  } cases[] = {
      {1, false, true, "old", "old"}, {17, false, true, "old", "old"},   {2, true, true, "", "new"},
      {18, true, true, "", "new"},    {4, true, true, "", "oldnew"},     {20, true, true, "", "oldnew"},
      {3, true, true, "", "new"},     {5, true, true, "", "oldnew"},     {8 | 1, false, true, "old", "new"},
      {8 | 2, true, true, "", "new"}, {8 | 4, true, true, "", "oldnew"}, {8, false, false, "", ""},
      {16, false, false, "", ""},     {0, false, false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::string missing = m_home.AppFolder() + "missing.txt";
    std::filesystem::remove(missing);
    EXPECT_EQ(CTndFile(missing, c.mode).IsOpen(), c.opensMissing);
    EXPECT_EQ(Exists(missing), c.opensMissing);

    const std::string existing = Put(m_home.AppFolder(), "existing.txt", "old");
    {
      CTndFile file(existing, c.mode);
      ASSERT_EQ(file.IsOpen(), c.opensExisting);
      EXPECT_EQ(ReadOpenFile(file), c.readAtOpen);
    }
    Put(m_home.AppFolder(), "existing.txt", "old");
    {
      CTndFile file(existing, c.mode);
      WriteText(file, "new");
    }
    if (c.opensExisting) {
      EXPECT_EQ(ReadAll(existing), c.afterWrite);
    }
  }
}

TEST_F(CTndFileTest, TwoAppendersAtOnceBothLand) {
  CTndFile first("doc:/Poker_log.txt", kTndFileAppend);
  CTndFile second("doc:/Poker_log.txt", kTndFileAppend);
  ASSERT_TRUE(first.IsOpen() && second.IsOpen());
  WriteText(first, "one\n");
  WriteText(second, "two\n");
  WriteText(first, "three\n");
  EXPECT_EQ(ReadAll(DocRoot() + "Poker_log.txt"), "one\ntwo\nthree\n");
}

TEST_F(CTndFileTest, WritingIntoAMissingCacheCreatesItsFoldersAndTheFile) {
  ASSERT_FALSE(Exists(CacheRoot()));
  CTndFile file("cache:/sub/settings.dat", kTndFileWrite | kTndFileBinary);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.GetFullPath(), CacheRoot() + "sub/settings.dat");
  WriteText(file, "abc");
  file.Close();
  EXPECT_EQ(ReadAll(CacheRoot() + "sub/settings.dat"), "abc");
}

TEST_F(CTndFileTest, WritingACachedCopyOfAnInstalledFileCreatesTheCacheFolder) {
  Put(AppRoot(), "assets/lobby/x.rdf.bin", "installed");
  CTndFile file("cache:/assets/lobby/x.rdf.bin", kTndFileWrite);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.GetFullPath(), CacheRoot() + "assets/lobby/x.rdf.bin");
}

TEST_F(CTndFileTest, ChainReadPrefersTheCachedCopyElseTheInstalledOne) {
  Put(AppRoot(), "assets/x.rdf.bin", "installed");
  {
    CTndFile file("cache:app:/assets/x.rdf.bin", kTndFileRead);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetFullPath(), AppRoot() + "assets/x.rdf.bin");
    EXPECT_EQ(ReadOpenFile(file), "installed");
  }
  EXPECT_FALSE(Exists(CacheRoot())) << "reading a shipped file made a cache folder";
  Put(CacheRoot(), "assets/x.rdf.bin", "cached");
  CTndFile file("cache:app:/assets/x.rdf.bin", kTndFileRead);
  EXPECT_EQ(file.GetFullPath(), CacheRoot() + "assets/x.rdf.bin");
  EXPECT_EQ(ReadOpenFile(file), "cached");
  EXPECT_FALSE(CTndFile("cache:app:/assets/none.rdf.bin", kTndFileRead).IsOpen());
  EXPECT_FALSE(CTndFile("cache:/new/folder/none.bin", kTndFileRead).IsOpen());
  EXPECT_FALSE(Exists(CacheRoot() + "new")) << "a read made folders";
}

TEST_F(CTndFileTest, NoPrefixFolderEverAppearsInTheWorkingDirectory) {
  for (const char* path : {"cache:/x", "app:/y", "doc:/z", "temp:/t", "cache:/dir/x", "cache:app:/w"}) {
    for (uint32_t mode : {kTndFileRead, kTndFileWrite, kTndFileAppend}) {
      CTndFile(path, mode);
      TndWriteWholeFile(path, "x", 1);
      TndCreateDirectory(path);
      TndFileExists(path);
    }
  }
  EXPECT_FALSE(WorkingDirectoryHasPrefixFolder());
  EXPECT_TRUE(Exists(CacheRoot() + "x"));
}

TEST_F(CTndFileTest, TempPathsCannotBeOpenedOrTestedAsFiles) {
  Put(TempRoot(), "x", "scratch");
  EXPECT_FALSE(CTndFile("temp:/x", kTndFileRead).IsOpen());
  EXPECT_FALSE(CTndFile("temp:/y", kTndFileWrite).IsOpen());
  EXPECT_FALSE(TndFileExists("temp:/x"));
  EXPECT_TRUE(TndDirectoryExists("temp:/"));
  EXPECT_TRUE(TndDeleteFile("temp:/x"));
  EXPECT_FALSE(Exists(TempRoot() + "x"));
}

TEST_F(CTndFileTest, OpeningAnEmptyPathFailsAndOpeningTwiceKeepsTheFile) {
  CTndFile empty("", kTndFileWrite);
  EXPECT_FALSE(empty.IsOpen());
  EXPECT_FALSE(empty.Open());
  EXPECT_EQ(empty.GetFullPath(), "");

  CTndFile file("cache:/a.txt", kTndFileWrite);
  ASSERT_TRUE(file.IsOpen());
  WriteText(file, "abc");
  EXPECT_TRUE(file.Open());
  WriteText(file, "def");
  file.Close();
  EXPECT_EQ(ReadAll(CacheRoot() + "a.txt"), "abcdef");
}

TEST_F(CTndFileTest, CloseAndSetModeLetTheFileBeOpenedAgainDifferently) {
  CTndFile file("cache:/log.txt", kTndFileWrite);
  WriteText(file, "first run\n");
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Read(nullptr, 0), 0u);
  file.SetMode(kTndFileRead);
  ASSERT_TRUE(file.Open());
  EXPECT_EQ(ReadOpenFile(file), "first run\n");
  EXPECT_FALSE(WriteText(file, "refused"));
}

TEST_F(CTndFileTest, PlainRelativePathsOpenFromTheWorkingDirectoryWithAnAbsoluteFullPath) {
  Put(AppRoot(), "assets/a.txt", "a");
  CTndFile file("assets\\a.txt", kTndFileRead);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.GetFullPath(), AppRoot() + "assets/a.txt");
  CTndFile missing("assets/none.txt", kTndFileRead);
  EXPECT_EQ(missing.GetFullPath(), "");
}

TEST_F(CTndFileTest, DrivePathsAreTriedAsTheyStand) {
  Put(AppRoot(), "C:/data/file.bin", "drive");
  CTndFile file("C:/data/file.bin", kTndFileRead);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(ReadOpenFile(file), "drive");
  EXPECT_FALSE(CTndFile("C:/data/none.bin", kTndFileRead).IsOpen());
}

TEST_F(CTndFileTest, SizeSeekAndTheLow32BitsOfLargeFiles) {
  CTndFile file("cache:/s.bin", kTndFileReadWrite | kTndFileWrite);
  WriteText(file, "hello");
  EXPECT_EQ(file.GetSize(), 5u);
  EXPECT_TRUE(file.Seek(1));
  EXPECT_EQ(ReadOpenFile(file), "ello");
  EXPECT_FALSE(file.Seek(-1));
  file.Close();
  EXPECT_FALSE(file.Seek(0));
  EXPECT_EQ(file.GetSize(), 0u);

  std::filesystem::resize_file(CacheRoot() + "s.bin", (uint64_t{1} << 32) + 7);  // sparse
  CTndFile large("cache:/s.bin", kTndFileRead);
  EXPECT_EQ(large.GetSize(), 7u);
}

TEST_F(CTndFileTest, ExistenceFollowsTheChainRules) {
  Put(AppRoot(), "x", "installed");
  EXPECT_FALSE(TndFileExists("doc:app:/x"));
  EXPECT_TRUE(TndFileExists("cache:app:/x"));
  EXPECT_TRUE(TndFileExists("x"));
  EXPECT_TRUE(TndFileExists("app:/"));  // a directory counts
  EXPECT_FALSE(TndDirectoryExists("app:/x"));
  EXPECT_TRUE(TndDirectoryExists("app:/"));
  EXPECT_FALSE(TndFileExists("app:/none"));
  EXPECT_FALSE(TndFileExists(""));
}

TEST_F(CTndFileTest, CreateDirectoryMakesParentsAndFallsThroughTheChain) {
  EXPECT_TRUE(TndCreateDirectory("cache:/a/b/c"));
  EXPECT_TRUE(std::filesystem::is_directory(CacheRoot() + "a/b/c"));
  EXPECT_FALSE(TndCreateDirectory("cache:/a/b/c"));

  std::filesystem::create_directories(DocRoot() + "d");
  EXPECT_TRUE(TndCreateDirectory("doc:app:/d"));
  EXPECT_TRUE(std::filesystem::is_directory(AppRoot() + "d"));
}

TEST_F(CTndFileTest, DeleteRemovesTheCachedCopyButNeverTheInstalledOne) {
  Put(CacheRoot(), "x", "cached");
  Put(AppRoot(), "x", "installed");
  EXPECT_TRUE(TndDeleteFile("cache:app:/x"));
  EXPECT_FALSE(Exists(CacheRoot() + "x"));
  EXPECT_TRUE(Exists(AppRoot() + "x"));
  EXPECT_FALSE(TndDeleteFile("cache:app:/x"));
  EXPECT_TRUE(Exists(AppRoot() + "x")) << "a cache path reached the installed copy";
  EXPECT_TRUE(TndDeleteFile("app:/x"));
  EXPECT_FALSE(Exists(AppRoot() + "x"));
  EXPECT_FALSE(TndDeleteFile("app:/"));
}

TEST_F(CTndFileTest, RealPathFormsRefuseRelativePaths) {
  Put(AppRoot(), "rel/f.txt", "x");
  EXPECT_TRUE(TndFileExistsAbs((AppRoot() + "rel/f.txt").c_str()));
  EXPECT_TRUE(TndDirectoryExistsAbs((AppRoot() + "rel").c_str()));
  EXPECT_FALSE(TndFileExistsAbs("rel/f.txt"));
  EXPECT_FALSE(TndDirectoryExistsAbs("rel"));
  EXPECT_FALSE(TndCreateDirectoryAbs("made/here"));
  EXPECT_FALSE(Exists(AppRoot() + "made"));
  EXPECT_FALSE(TndDeleteFileAbs("rel/f.txt"));
  EXPECT_TRUE(Exists(AppRoot() + "rel/f.txt"));
  EXPECT_FALSE(TndFileExistsAbs(nullptr));
  EXPECT_TRUE(TndCreateDirectoryAbs((AppRoot() + "made\\here").c_str()));
  EXPECT_TRUE(TndDeleteFileAbs((AppRoot() + "rel/f.txt").c_str()));
}

TEST_F(CTndFileTest, Md5OfCommittedFilesMatchesMd5sum) {
  const struct {
    const char* name;
    const char* md5;  // from md5sum
  } cases[] = {
      {"hello.txt", "746308829575e17c3331bbcb00c0898b"},
      {"numbers.txt", "ea4d0a24dabcaa11f9aa979b872d162b"},  // 8893 bytes: three chunks
      {"binary.bin", "e2b05fb80de2f45131a43281cbb2b306"},
      {"empty.txt", "d41d8cd98f00b204e9800998ecf8427e"},
  };
  for (const auto& c : cases) {
    TTndString<char> md5;
    EXPECT_TRUE(TndGetFileMd5(std::string(TND_TEST_DATA_DIR) + "/files/" + c.name, md5)) << c.name;
    EXPECT_EQ(md5, c.md5) << c.name;
  }
}

TEST_F(CTndFileTest, Md5MatchesTheRfc1321TestSuite) {
  const struct {
    const char* input;
    const char* md5;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    Put(CacheRoot(), "vector.bin", c.input);
    TTndString<char> md5;
    EXPECT_TRUE(TndGetFileMd5("cache:/vector.bin", md5));
    EXPECT_EQ(md5, c.md5) << c.input;
  }
}

TEST_F(CTndFileTest, Md5OfAMissingFileLeavesTheResultAlone) {
  TTndString<char> md5 = "previous";
  EXPECT_FALSE(TndGetFileMd5("cache:app:/none.bin", md5));
  EXPECT_EQ(md5, "previous");
}

TEST_F(CTndFileTest, Md5OfAFifoFailsAtOnce) {
  Put(CacheRoot(), "kept.bin", "x");
  const std::string fifo = std::string(CacheRoot()) + "fifo.bin";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  TTndString<char> md5 = "previous";
  EXPECT_FALSE(TndGetFileMd5("cache:/fifo.bin", md5)) << "nobody writes it: reading would wait for ever";
  EXPECT_EQ(md5, "previous");
}

TEST_F(CTndFileTest, WriteWholeFileCreatesOrReplacesTheResolvedFile) {
  const std::string first = "first content, long";
  ASSERT_TRUE(TndWriteWholeFile("cache:/settings.dat", first.data(), first.size()));
  EXPECT_EQ(ReadAll(CacheRoot() + "settings.dat"), first);
  ASSERT_TRUE(TndWriteWholeFile("cache:/settings.dat", "second", 6));
  EXPECT_EQ(ReadAll(CacheRoot() + "settings.dat"), "second");
  ASSERT_TRUE(TndWriteWholeFile("cache:/empty.dat", nullptr, 0));
  EXPECT_EQ(ReadAll(CacheRoot() + "empty.dat"), "");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(CacheRoot()), {}), 2);
}

TEST_F(CTndFileTest, WriteWholeFileFollowsTheOpenChain) {
  Put(AppRoot(), "assets/a.bin", "installed");
  ASSERT_TRUE(TndWriteWholeFile("cache:app:/assets/a.bin", "cached", 6));
  EXPECT_EQ(ReadAll(CacheRoot() + "assets/a.bin"), "cached");
  EXPECT_EQ(ReadAll(AppRoot() + "assets/a.bin"), "installed");
  EXPECT_FALSE(TndWriteWholeFile("temp:/a.bin", "x", 1));
  EXPECT_FALSE(TndWriteWholeFile("", "x", 1));
  EXPECT_FALSE(TndWriteWholeFile("cache:/a.bin", nullptr, 1));
}

}  // namespace
