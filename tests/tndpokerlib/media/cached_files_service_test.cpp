#include "tndpokerlib/media/cached_files_service.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/media/media_http_support.h"

namespace {

using mediatest::CFileAnswers;
using mediatest::EtagCounts;
using mediatest::SetEtagFile;
using tndpokerlib::CTndCachedFilesService;
using tndpokerlib::STndRequestedCachedFile;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files in the cache folder besides the index.
std::vector<std::string> CachedFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != CTndCachedFilesService::kIndexFileName) names.push_back(name);
  }
  return names;
}

// Counts the engine's log lines that hold a text while it lives.
class CLogLines : public libvint::ILibVintaroExternalLog {
 public:
  CLogLines() { libvint::CBoss::GetInstance()->SetExternalLog(this); }
  ~CLogLines() override { libvint::CBoss::GetInstance()->SetExternalLog(nullptr); }
  void Log(const char* line) override { m_lines.emplace_back(line != nullptr ? line : ""); }
  int CountContaining(const std::string& text) const {
    return static_cast<int>(std::count_if(
        m_lines.begin(), m_lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
  }

 private:
  std::vector<std::string> m_lines;
};

class CCachedFilesServiceTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_server.IsRunning()); }

  std::unique_ptr<CTndCachedFilesService> MakeService(int64_t maxFileBytes = 0, const std::string& base = {}) {
    CTndVariant section;
    section.SetKey("folder", m_folder.Path());
    if (maxFileBytes > 0) section.SetKey("maxFileBytes", static_cast<uint64_t>(maxFileBytes));
    if (!base.empty()) section.SetKey("baseUrl", base);
    CTndVariant configuration;
    configuration.SetKey(CTndCachedFilesService::kConfigSection, section);
    auto service = std::make_unique<CTndCachedFilesService>();
    EXPECT_TRUE(service->Init(configuration));
    return service;
  }
  std::string FileUrl(const std::string& name) const { return m_server.Url("/etag-file/" + name); }

  CTestHttpServer m_server;
  CTempDir m_folder;
  CFileAnswers m_answers;
};

TEST_F(CCachedFilesServiceTest, DownloadsOnceThenAnswersWithinTheCallWhileFresh) {
  SetEtagFile(m_server, "fresh", "1", 30, "alpha");
  auto service = MakeService();
  int user = 0;
  ASSERT_TRUE(service->RequestFile({FileUrl("fresh"), &user}, m_answers.Completion()));
  ASSERT_TRUE(m_answers.WaitFor(1));
  const CFileAnswers::SAnswer downloaded = m_answers.Answers()[0];
  EXPECT_TRUE(downloaded.succeeded);
  EXPECT_EQ(downloaded.userData, &user);
  EXPECT_NE(downloaded.thread, std::this_thread::get_id()) << "a download answers on its own thread";
  EXPECT_EQ(ReadAll(downloaded.path), "alpha");
  EXPECT_EQ(downloaded.path, m_folder.Path() + std::string(tndpokerlib::TndCachedFileNameForUrl(FileUrl("fresh"))))
      << "the file is named by the URL's hash";

  ASSERT_TRUE(service->RequestFile({FileUrl("fresh"), nullptr}, m_answers.Completion()));
  ASSERT_EQ(m_answers.Count(), 2u) << "inside its max-age the answer comes within the call";
  EXPECT_EQ(m_answers.Answers()[1].thread, std::this_thread::get_id());
  EXPECT_EQ(m_answers.Answers()[1].path, downloaded.path);
  EXPECT_EQ(EtagCounts(m_server, "fresh"), "1 1");
}

TEST_F(CCachedFilesServiceTest, RevalidatesByETagOnceStale) {
  SetEtagFile(m_server, "stale", "1", 0, "alpha");
  auto service = MakeService();
  ASSERT_TRUE(service->RequestFile({FileUrl("stale"), nullptr}, m_answers.Completion()));
  ASSERT_TRUE(m_answers.WaitFor(1));
  const std::string path = m_answers.Answers()[0].path;

  ASSERT_TRUE(service->RequestFile({FileUrl("stale"), nullptr}, m_answers.Completion()));
  ASSERT_TRUE(m_answers.WaitFor(2));
  EXPECT_EQ(EtagCounts(m_server, "stale"), "2 1") << "the second request got a 304";
  EXPECT_TRUE(m_answers.Answers()[1].succeeded);
  EXPECT_EQ(m_answers.Answers()[1].path, path);
  EXPECT_EQ(ReadAll(path), "alpha") << "a 304 keeps the file";
  EXPECT_NE(m_answers.Answers()[1].thread, std::this_thread::get_id());

  SetEtagFile(m_server, "stale", "2", 0, "beta");
  ASSERT_TRUE(service->RequestFile({FileUrl("stale"), nullptr}, m_answers.Completion()));
  ASSERT_TRUE(m_answers.WaitFor(3));
  EXPECT_EQ(EtagCounts(m_server, "stale"), "3 2");
  EXPECT_EQ(ReadAll(m_answers.Answers()[2].path), "beta") << "a new ETag replaces the file";
  EXPECT_EQ(CachedFiles(m_folder.Path()).size(), 1u);
}

TEST_F(CCachedFilesServiceTest, ASecondServiceFindsTheIndex) {
  SetEtagFile(m_server, "kept", "1", 30, "kept body");
  {
    auto first = MakeService();
    ASSERT_TRUE(first->RequestFile({FileUrl("kept"), nullptr}, m_answers.Completion()));
    ASSERT_TRUE(m_answers.WaitFor(1));
  }
  auto second = MakeService();
  EXPECT_EQ(second->GetIndexCountForTests(), 1u);
  ASSERT_TRUE(second->RequestFile({FileUrl("kept"), nullptr}, m_answers.Completion()));
  ASSERT_EQ(m_answers.Count(), 2u) << "answered from the index within the call";
  EXPECT_EQ(ReadAll(m_answers.Answers()[1].path), "kept body");
  EXPECT_EQ(EtagCounts(m_server, "kept"), "1 1");
}

TEST_F(CCachedFilesServiceTest, ConcurrentRequestsShareOneDownload) {
  SetEtagFile(m_server, "shared", "1", 30, "shared body", "release-shared");
  auto service = MakeService();
  int users[3] = {};
  for (int& user : users) ASSERT_TRUE(service->RequestFile({FileUrl("shared"), &user}, m_answers.Completion()));
  EXPECT_EQ(m_answers.Count(), 0u);
  mediatest::Mark(m_server, "release-shared");
  ASSERT_TRUE(m_answers.WaitFor(3));
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(m_answers.Answers()[i].succeeded);
    EXPECT_EQ(m_answers.Answers()[i].userData, &users[i]) << "each waiter gets its own user data";
    EXPECT_EQ(m_answers.Answers()[i].path, m_answers.Answers()[0].path);
  }
  EXPECT_EQ(EtagCounts(m_server, "shared"), "1 1");
}

TEST_F(CCachedFilesServiceTest, NamesResolveAgainstTheBaseAndLocalPathsAnswerAtOnce) {
  SetEtagFile(m_server, "relative", "1", 30, "relative body");
  auto service = MakeService(0, m_server.Url("/etag-file/"));
  EXPECT_EQ(service->ResolveUrl("relative"), FileUrl("relative"));
  ASSERT_TRUE(service->RequestFile({"relative", nullptr}, m_answers.Completion()));
  ASSERT_TRUE(m_answers.WaitFor(1));
  EXPECT_EQ(ReadAll(m_answers.Answers()[0].path), "relative body");

  const std::string local = m_folder.WriteFile("local.txt", "local");
  ASSERT_TRUE(service->RequestFile({local, nullptr}, m_answers.Completion()));
  ASSERT_EQ(m_answers.Count(), 2u);
  EXPECT_EQ(m_answers.Answers()[1].path, local);

  struct SRefused {
    const char* file;
    bool withCompletion;
  };
  for (const SRefused& refused : {SRefused{"", true}, SRefused{"relative", false}, SRefused{"/no/such/file.png", true},
                                  SRefused{"ftp://host/x", true}}) {
    SCOPED_TRACE(refused.file);
    EXPECT_FALSE(
        service->RequestFile({refused.file, nullptr}, refused.withCompletion ? m_answers.Completion() : nullptr));
  }
  auto withoutBase = MakeService();
  EXPECT_FALSE(withoutBase->RequestFile({"relative", nullptr}, m_answers.Completion()));
  EXPECT_EQ(m_answers.Count(), 2u);
}

TEST_F(CCachedFilesServiceTest, FailedOrOversizedDownloadsLeaveNothingCached) {
  struct SCase {
    const char* path;
    const char* why;
  };
  auto service = MakeService(512);
  size_t answers = 0;
  for (const SCase& failing :
       {SCase{"/bytes?size=4096", "a body over the size cap is refused"},
        SCase{"/status/500", "an error status is a failure"}, SCase{"/etag-file/never-set", "a 404 is a failure"}}) {
    SCOPED_TRACE(failing.why);
    ASSERT_TRUE(service->RequestFile({m_server.Url(failing.path), nullptr}, m_answers.Completion()));
    ASSERT_TRUE(m_answers.WaitFor(++answers));
    EXPECT_FALSE(m_answers.Answers().back().succeeded);
    EXPECT_TRUE(m_answers.Answers().back().path.empty());
  }
  EXPECT_TRUE(CachedFiles(m_folder.Path()).empty()) << "no partial or temporary file stays";
  EXPECT_EQ(service->GetIndexCountForTests(), 0u);
}

// A FIFO in the index's place that nobody writes: the service starts at
// once and puts an empty index there.
TEST_F(CCachedFilesServiceTest, AFifoInTheIndexsPlaceIsNotWaitedOnAndIsReplaced) {
  const std::string index = m_folder.Path() + CTndCachedFilesService::kIndexFileName;
  std::filesystem::remove(index);
  ASSERT_EQ(mkfifo(index.c_str(), 0600), 0);
  auto service = MakeService();
  EXPECT_EQ(service->GetIndexCountForTests(), 0u);
  EXPECT_TRUE(std::filesystem::is_regular_file(index));
  EXPECT_EQ(ReadAll(index), "tndwebcache 1\n");
}

TEST_F(CCachedFilesServiceTest, ADamagedIndexIsLoggedOnceAndRebuiltEmpty) {
  const std::string index = m_folder.Path() + CTndCachedFilesService::kIndexFileName;
  const std::string url = "https://cdn.example/a.png";
  const std::string good = "tndwebcache 1\n" + std::string(tndpokerlib::TndCachedFileNameForUrl(url)) +
                           "\t\"e1\"\t99\t" + std::string(32, 'a') + "\t5\t" + url + "\n";
  const struct {
    const char* name;
    std::string text;
    bool fifo;
    int damagedLines;
  } cases[] = {
      {"a good index", good, false, 0},
      {"another header", "webcache 2\n", false, 1},
      {"binary garbage", std::string("\x00\xff\x13tndwebcache 1\n", 17), false, 1},
      {"a last line cut short", good.substr(0, good.size() - 4), false, 1},
      {"a line with a field missing", "tndwebcache 1\nname\tetag\t99\n", false, 1},
      {"a FIFO", "", true, 1},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    std::filesystem::remove(index);
    if (entry.fifo) {
      ASSERT_EQ(mkfifo(index.c_str(), 0600), 0);
    } else {
      std::ofstream(index, std::ios::binary) << entry.text;
    }
    CLogLines log;
    auto service = MakeService();
    EXPECT_EQ(log.CountContaining("[CTndCachedFilesService::Init] The cache index is damaged"), entry.damagedLines);
    EXPECT_EQ(service->GetIndexCountForTests(), entry.damagedLines == 0 ? 1u : 0u);
    if (entry.damagedLines > 0) {
      EXPECT_EQ(ReadAll(index), "tndwebcache 1\n");
    }
  }
}

TEST_F(CCachedFilesServiceTest, ADamagedIndexOrFileIsRebuiltByDownloadingAgain) {
  SetEtagFile(m_server, "repair", "1", 30, "good body");
  std::string path;
  {
    auto service = MakeService();
    ASSERT_TRUE(service->RequestFile({FileUrl("repair"), nullptr}, m_answers.Completion()));
    ASSERT_TRUE(m_answers.WaitFor(1));
    path = m_answers.Answers()[0].path;
  }
  m_folder.WriteFile(std::filesystem::path(path).filename().string(), "tampered");
  {
    auto service = MakeService();
    ASSERT_TRUE(service->RequestFile({FileUrl("repair"), nullptr}, m_answers.Completion()));
    ASSERT_TRUE(m_answers.WaitFor(2));
    EXPECT_EQ(ReadAll(m_answers.Answers()[1].path), "good body") << "a file that fails its MD5 is fetched again";
    EXPECT_EQ(EtagCounts(m_server, "repair"), "2 2");
  }
  m_folder.WriteFile(CTndCachedFilesService::kIndexFileName, "tndwebcache 1\nnot\ta\tvalid line\n");
  auto service = MakeService();
  EXPECT_EQ(service->GetIndexCountForTests(), 0u);
  EXPECT_EQ(ReadAll(m_folder.Path() + CTndCachedFilesService::kIndexFileName), "tndwebcache 1\n")
      << "the damaged index is replaced by an empty one";
  ASSERT_TRUE(service->RequestFile({FileUrl("repair"), nullptr}, m_answers.Completion()));
  ASSERT_TRUE(m_answers.WaitFor(3));
  EXPECT_TRUE(m_answers.Answers()[2].succeeded);
  EXPECT_EQ(EtagCounts(m_server, "repair"), "3 3");
}

TEST_F(CCachedFilesServiceTest, ShutdownDropsTheAnswersOfRunningDownloads) {
  SetEtagFile(m_server, "late", "1", 30, "late body", "release-late");
  auto service = MakeService();
  ASSERT_TRUE(service->RequestFile({FileUrl("late"), nullptr}, m_answers.Completion()));
  service->Shutdown();
  mediatest::Mark(m_server, "release-late");
  EXPECT_EQ(m_answers.Count(), 0u);
  EXPECT_FALSE(service->RequestFile({FileUrl("late"), nullptr}, m_answers.Completion()));
}

}  // namespace
