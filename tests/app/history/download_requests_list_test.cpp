#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "libvint/core/device.h"
#include "libvint/widgets/iprogress_bar.h"
#include "tests/app/history/history_downloads_fixture.h"

namespace historytest {
namespace {

// The row's children: 1 date, 2 game type, 3 status, 4 retry, 5 copy link,
// 6 download, 7 no-results text, 8 progress bar.
constexpr int32_t kDate = 1, kFormat = 2, kStatus = 3, kRetry = 4, kCopy = 5, kDownload = 6, kNoResults = 7,
                  kProgress = 8;
constexpr uint32_t kPending = 0xFFB0BEC5;
constexpr uint32_t kCompleted = 0xFFFFFFFF;

class DownloadRequestsListTest : public CHistoryDownloadsTest {
 protected:
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static std::vector<std::string> Tree(const std::string& folder) {
    std::vector<std::string> files;
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path().string());
    return files;
  }
  std::string Documents() { return m_harness.home.DocumentsFolder(); }
};

// The service lists A, B, C, D: the rows show D, C, B, A, each with its
// date in the user's zone, its game type and status texts in the pending or
// completed colour, and only the buttons its state offers.
TEST_F(DownloadRequestsListTest, RowsAreNewestFirstWithTheirTextsColoursAndButtons) {
  ASSERT_TRUE(tndpokerlib::TndSetUserTimeZone("America/New_York"));
  ASSERT_TRUE(SetExports(R"([
      {"id": 11, "created": 1773400000, "gametype": "jpsng", "status": "ready", "fileurl": ""},
      {"id": 12, "created": 1773410000, "gametype": "cg", "status": "failed", "periodstart": 1, "periodend": 2},
      {"id": 13, "created": 1773420000, "gametype": "mtt", "status": "ready", "fileurl": "https://x/e/13.zip"},
      {"id": 14, "created": 1773430000, "gametype": "holdem", "status": "queued"}])"));
  ASSERT_NO_FATAL_FAILURE(OpenDownloadsTab());
  struct SRow {
    int32_t id;
    const char* date;
    const char* format;
    const char* status;
    uint32_t color;
    bool retry, copy, download, noResults;
  };
  const SRow expected[] = {
      {14, "2026-03-13 15:26", "", "Queued", kPending, false, false, false, false},
      {13, "2026-03-13 12:40", "Tournaments", "Ready", kCompleted, false, true, true, false},
      {12, "2026-03-13 09:53", "Cash games", "Failed", kPending, true, false, false, false},
      {11, "2026-03-13 07:06", "Jackpot Sit & Go", "Ready", kCompleted, false, false, false, true},
  };
  const std::vector<libvint::CDisplayObject*> rows = Rows();
  ASSERT_EQ(rows.size(), std::size(expected));
  for (size_t i = 0; i < rows.size(); ++i) {
    const SRow& row = expected[i];
    EXPECT_EQ(rows[i]->GetTag().ToInt32(), row.id) << i;
    EXPECT_EQ(TextOf(Part(rows[i], kDate)), row.date) << row.id;
    EXPECT_EQ(TextOf(Part(rows[i], kFormat)), row.format) << row.id;
    EXPECT_EQ(TextOf(Part(rows[i], kStatus)), row.status) << row.id;
    for (int32_t text : {kDate, kFormat, kStatus}) EXPECT_EQ(Part(rows[i], text)->GetColor(), row.color) << row.id;
    EXPECT_EQ(Part(rows[i], kRetry)->IsVisible(), row.retry) << row.id;
    EXPECT_EQ(Part(rows[i], kCopy)->IsVisible(), row.copy) << row.id;
    EXPECT_EQ(Part(rows[i], kDownload)->IsVisible(), row.download) << row.id;
    EXPECT_EQ(Part(rows[i], kNoResults)->IsVisible(), row.noResults) << row.id;
    EXPECT_FALSE(Part(rows[i], kProgress)->IsVisible()) << row.id;
  }
}

// The script's ready exports downloaded into the manual export folder under
// the documents root, byte for byte, with and without a Content-Length: the
// bar stays in [0, 1] and at 0 while the size is unknown, and the row offers
// its download again once the service says the download ended; a second
// press finds the file and starts nothing.
TEST_F(DownloadRequestsListTest, AReadyFileIsDownloadedIntoTheManualFolderAndASecondPressFindsIt) {
  ASSERT_NO_FATAL_FAILURE(OpenDownloadsTab());
  const std::string zip = tndpokerlib::testing::HttpCall(m_double.Url("/exports/hh-export.zip"));
  ASSERT_GT(zip.size(), 1000u);
  EXPECT_NE(ManualFolder().find(Documents()), std::string::npos);
  EXPECT_EQ(ManualFolder().substr(ManualFolder().size() - std::string("History/Exports/Manual/").size()),
            "History/Exports/Manual/");
  struct SCase {
    int32_t id;
    const char* file;
    bool knownLength;
  };
  for (const SCase& each : {SCase{3, "hh-3.zip", true}, SCase{4, "hh-4.zip", false}}) {
    libvint::CDisplayObject* row = RowOf(each.id);
    ASSERT_NE(row, nullptr) << each.id;
    ASSERT_TRUE(Part(row, kDownload)->IsVisible());
    EXPECT_EQ(Click(Part(row, kDownload)), 0);
    std::vector<float> ratios;
    std::pair<int64_t, int64_t> progress;
    // Each 108746 the service posted goes to the page; the bar read after each.
    ASSERT_TRUE(tndpokerlib::testing::WaitUntil([&] {
      Deliver();
      libvint::CDisplayObject* bar = Part(RowOf(each.id), kProgress);
      if (bar->IsVisible()) ratios.push_back(dynamic_cast<libvint::IProgressBar*>(bar)->GetRatio());
      return !m_service->GetDownloadProgress(each.id, progress) && Part(RowOf(each.id), kDownload)->IsVisible();
    }));
    EXPECT_FALSE(m_poster->PostsOf(tndpokerlib::VRM_TNDPOKERLIB_HH_EXPORT_DOWNLOAD_PROGRESS).empty());
    for (float ratio : ratios) {
      EXPECT_GE(ratio, 0.0f) << each.id;
      EXPECT_LE(ratio, 1.0f) << each.id;
      if (!each.knownLength) {
        EXPECT_EQ(ratio, 0.0f) << "no Content-Length: the bar stays at 0";
      }
    }
    EXPECT_FALSE(Part(RowOf(each.id), kProgress)->IsVisible());
    EXPECT_EQ(ReadFile(ManualFolder() + each.file), zip) << each.id;
    EXPECT_EQ(InfoText(), "The download has started.") << each.id;

    m_poster->Clear();
    m_delivered = 0;
    EXPECT_EQ(Click(Part(RowOf(each.id), kDownload)), 0);
    Deliver();
    EXPECT_EQ(InfoText(), "This file is already in your exports folder.") << each.id;
    EXPECT_FALSE(m_service->GetDownloadProgress(each.id, progress)) << "nothing started";
  }
  EXPECT_EQ(Tree(ManualFolder()).size(), 2u) << "no partial file is left";
}

// A slow file's download seen row by row: while it runs the download
// button is hidden and the bar shows received over expected, rising in
// (0, 1); without a Content-Length it stays at 0; the row offers its
// download again only once the service says the download ended.
TEST_F(DownloadRequestsListTest, TheBarFollowsASlowDownloadAndStaysAtZeroWithoutALength) {
  struct SCase {
    int32_t id;
    const char* query;
    bool knownLength;
  };
  const SCase cases[] = {{41, "", true}, {42, "&nolength=1", false}};
  std::string exports = "[";
  for (const SCase& each : cases) {
    if (exports.size() > 1) exports += ",";
    exports += R"({"id": )" + std::to_string(each.id) + R"(, "status": "ready", "fileurl": ")" +
               m_files.Url("/slow?chunks=8&chunk=4096&delay_ms=150" + std::string(each.query)) + R"("})";
  }
  ASSERT_TRUE(SetExports(exports + "]"));
  ASSERT_NO_FATAL_FAILURE(OpenDownloadsTab());
  for (const SCase& each : cases) {
    std::filesystem::remove(ManualFolder() + "slow");
    EXPECT_EQ(Click(Part(RowOf(each.id), kDownload)), 0);
    std::vector<float> ratios;
    bool buttonWhileRunning = false;
    std::pair<int64_t, int64_t> progress;
    ASSERT_TRUE(tndpokerlib::testing::WaitUntil([&] {
      Deliver();
      libvint::CDisplayObject* bar = Part(RowOf(each.id), kProgress);
      const bool running = m_service->GetDownloadProgress(each.id, progress);
      if (bar->IsVisible()) {
        ratios.push_back(dynamic_cast<libvint::IProgressBar*>(bar)->GetRatio());
        buttonWhileRunning = buttonWhileRunning || Part(RowOf(each.id), kDownload)->IsVisible();
      }
      return !running && Part(RowOf(each.id), kDownload)->IsVisible();
    }));
    ASSERT_FALSE(ratios.empty()) << each.id << ": the bar showed while the file came";
    EXPECT_FALSE(buttonWhileRunning) << each.id;
    for (size_t i = 0; i < ratios.size(); ++i) {
      EXPECT_GE(ratios[i], i == 0 ? 0.0f : ratios[i - 1]) << each.id << " step " << i;
      EXPECT_LE(ratios[i], 1.0f) << each.id;
      if (!each.knownLength) {
        EXPECT_EQ(ratios[i], 0.0f) << "no Content-Length: the bar stays at 0";
      }
    }
    if (each.knownLength) {
      EXPECT_TRUE(std::any_of(ratios.begin(), ratios.end(), [](float r) { return r > 0.0f && r < 1.0f; }))
          << "part of the file shown";
    }
    EXPECT_FALSE(Part(RowOf(each.id), kProgress)->IsVisible());
    EXPECT_EQ(ReadFile(ManualFolder() + "slow").size(), 8u * 4096u) << each.id;
  }
}

// Copy link puts the URL on the clipboard; retry asks the server for the
// same game type and period; a press beside the buttons hides the info text.
TEST_F(DownloadRequestsListTest, CopyPutsTheUrlOnTheClipboardAndRetryAsksForTheSamePeriod) {
  ASSERT_TRUE(SetExports(R"([
      {"id": 21, "gametype": "sng", "status": "failed", "periodstart": 1772150400, "periodend": 1772755200},
      {"id": 22, "gametype": "cg", "status": "ready", "fileurl": "https://files.example/e/22.zip?sig=q%2Bx"}])"));
  ASSERT_NO_FATAL_FAILURE(OpenDownloadsTab());
  EXPECT_EQ(Click(Part(RowOf(22), kCopy)), 0);
  Deliver();
  EXPECT_EQ(libvint::CDevice::GetInstance()->GetClipboardText(),
            TndUtf8ToWide("https://files.example/e/22.zip?sig=q%2Bx"));
  EXPECT_EQ(InfoText(), "The link was copied.");
  EXPECT_EQ(Click(Part(RowOf(22), kDate)), -1);
  Deliver();
  EXPECT_EQ(InfoText(), "<hidden>");

  const size_t before = ExportRequests(0).size();
  EXPECT_EQ(Click(Part(RowOf(21), kRetry)), 0);
  const std::vector<CTndVariant> sent = ExportRequests(before + 1);
  ASSERT_EQ(sent.size(), before + 1);
  EXPECT_EQ(TndRecord::TextMember(sent.back(), "gametype"), "sng");
  EXPECT_EQ(TndRecord::UInt64Member(sent.back(), "periodstart"), 1772150400u);
  EXPECT_EQ(TndRecord::UInt64Member(sent.back(), "periodend"), 1772755200u);
}

// URLs from the server name the local file only through their last path
// segment, sanitised: a name that is empty, "." or ".." is refused, and no
// press writes anything outside the manual folder.
TEST_F(DownloadRequestsListTest, ExportUrlsNeverNameAFileOutsideTheManualFolder) {
  struct SCase {
    const char* url;
    const char* localName;
  };
  const std::string base = m_double.Url("/exports/u1/");
  const SCase cases[] = {
      {"a/b.zip?sig=1", "b.zip"},
      {"hh-3.zip#part", "hh-3.zip"},
      {"dir/", ""},
      {"..", ""},
      {"a/..", ""},
      {"%2e%2e", "_2e_2e"},
      {"x/%2e%2e/y.zip", "y.zip"},
      {"..%2f..%2fevil", "_._2f.._2fevil"},
  };
  std::string exports = "[";
  int32_t id = 30;
  for (const SCase& each : cases) {
    const std::string local = m_service->GetLocalPathForExportUrl((base + each.url).c_str()).c_str();
    if (*each.localName == '\0') {
      EXPECT_EQ(local, "") << each.url;
    } else {
      EXPECT_EQ(local, ManualFolder() + each.localName) << each.url;
    }
    if (id != 30) exports += ",";
    exports += R"({"id": )" + std::to_string(id) + R"(, "status": "ready", "fileurl": ")" + base + each.url + R"("})";
    ++id;
  }
  ASSERT_TRUE(SetExports(exports + "]"));
  ASSERT_NO_FATAL_FAILURE(OpenDownloadsTab());
  // The first name already there: the press says so and fetches nothing.
  std::filesystem::create_directories(ManualFolder());
  std::ofstream(ManualFolder() + "b.zip") << "kept";
  const std::vector<std::string> outside = Tree(Documents());
  EXPECT_EQ(Click(Part(RowOf(30), kDownload)), 0);
  Deliver();
  EXPECT_EQ(InfoText(), "This file is already in your exports folder.");
  EXPECT_EQ(ReadFile(ManualFolder() + "b.zip"), "kept");
  for (int32_t refused : {32, 33, 34}) {
    m_poster->Clear();
    m_delivered = 0;
    EXPECT_EQ(Click(Part(RowOf(refused), kDownload)), 0) << refused;
    std::pair<int64_t, int64_t> progress;
    EXPECT_FALSE(m_service->GetDownloadProgress(refused, progress)) << refused << ": refused, nothing started";
  }
  for (const std::string& file : Tree(Documents()))
    EXPECT_EQ(file.rfind(ManualFolder(), 0), 0u) << file << " is outside the manual folder";
  EXPECT_EQ(Tree(Documents()).size(), outside.size());
}

}  // namespace
}  // namespace historytest
