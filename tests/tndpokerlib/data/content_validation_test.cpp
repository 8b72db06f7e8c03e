#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "foundation/external_log.h"
#include "tests/tndpokerlib/data/recording_log.h"
#include "tndpokerlib/data/poker_content_validation_helper_table.h"

namespace tndpokerlib {
namespace {

using testing::CRecordingLog;

const std::string kPackage = std::string(TND_TEST_DATA_DIR) + "/datastore/package";

// The checksums md5sum wrote for the package files, by relative name.
std::map<std::string, std::string> PackageChecksums() {
  std::map<std::string, std::string> sums;
  std::ifstream in(std::string(TND_TEST_DATA_DIR) + "/datastore/MD5SUMS");
  std::string sum;
  std::string name;
  while (in >> sum >> name) sums[name] = sum;
  return sums;
}

std::vector<std::string> ListedPaths(CTndPokerContentValidationHelperTable& table) {
  std::vector<std::string> paths;
  for (const auto& [path, file] : table.GetFiles()) paths.push_back(path);
  return paths;
}

class ContentValidationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sums = PackageChecksums();
    ASSERT_EQ(2u, m_sums.size());
    m_table.SetLogSink(&m_log);
  }

  std::string FileEntry(const std::string& name, const std::string& extra = "") {
    return R"({"file": ")" + name + R"(", "csum": ")" + m_sums[name] + "\"" + extra + "}";
  }

  std::string PackageManifest(const std::string& files) {
    return R"({"assets": {"src": ")" + kPackage + R"(", "files": [)" + files + "]}}";
  }

  std::map<std::string, std::string> m_sums;
  CRecordingLog m_log;
  CTndPokerContentValidationHelperTable m_table{1, 0};
};

TEST_F(ContentValidationTest, RealFilesWithTheirChecksumsPass) {
  ASSERT_TRUE(m_table.Initialize(PackageManifest(
      FileEntry("fonts/licence.txt") + "," + FileEntry("images/dot.png") + "," +
      R"({"file": "fonts/missing.ttf", "csum": "00000000000000000000000000000000", "mandatory": false})")));
  EXPECT_EQ(3u, m_table.GetFiles().size());
  EXPECT_TRUE(m_table.Validate("", false));
  EXPECT_TRUE(m_log.lines.empty());
}

TEST_F(ContentValidationTest, FirstFailureIsLoggedAndFails) {
  struct SCase {
    const char* name;
    std::string files;
    std::string line;
  };
  std::string upper = m_sums["images/dot.png"];
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const SCase cases[] = {
      {"wrong checksum", R"({"file": "fonts/licence.txt", "csum": "0123456789abcdef0123456789abcdef"})",
       "Broken file in the package " + kPackage + "/fonts/licence.txt"},
      {"upper-case checksum", R"({"file": "images/dot.png", "csum": ")" + upper + "\"}",
       "Broken file in the package " + kPackage + "/images/dot.png"},
      {"missing mandatory file", R"({"file": "fonts/gone.ttf", "csum": "x"})",
       "Package broken, file does not exist: " + kPackage + "/fonts/gone.ttf"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_log.lines.clear();
    ASSERT_TRUE(m_table.Initialize(PackageManifest(FileEntry("fonts/licence.txt") + "," + c.files)));
    EXPECT_FALSE(m_table.Validate("", false));
    EXPECT_EQ(std::vector<std::string>{c.line}, m_log.lines);
  }
}

TEST_F(ContentValidationTest, ValidateOfOnePath) {
  ASSERT_TRUE(m_table.Initialize(PackageManifest(FileEntry("images/dot.png"))));
  EXPECT_TRUE(m_table.Validate(kPackage + "/images/dot.png", true));
  EXPECT_TRUE(m_table.Validate("app:/assets/unlisted.png", false));
  EXPECT_FALSE(m_table.Validate("app:/assets/unlisted.png", true));
  EXPECT_EQ(std::vector<std::string>{"Package broken, file does not exist: app:/assets/unlisted.png"}, m_log.lines);
}

TEST_F(ContentValidationTest, ManifestPathsAndFilters) {
  struct SCase {
    const char* name;
    int32_t formFactor;
    int32_t platform;
    const char* manifest;
    std::vector<std::string> paths;
  };
  const SCase cases[] = {
      {"folder below the assets",
       1,
       0,
       R"({"fonts": {"folder": "fonts", "files": [{"file": "a.ttf", "csum": "c"}, 5, {"file": "b.ttf"}]}})",
       {"app:/assets/fonts/a.ttf"}},
      {"src is a root of its own",
       1,
       0,
       R"({"pkg": {"src": "cache:/x", "files": [{"folder": "sub", "files": [{"file": "a", "csum": "c"}]}]}})",
       {"cache:/x/sub/a"}},
      {"no src and no folder", 1, 0, R"({"pkg": {"files": [{"file": "a", "csum": "c"}]}})", {"app:/assets/a"}},
      {"phone or tablet on a tablet",
       3,
       0,
       R"({"pkg": {"deviceType": " phone | TABLET ", "file": "t", "csum": "c"}})",
       {"t"}},
      {"phone or tablet on a desktop",
       1,
       0,
       R"({"pkg": {"deviceType": " phone | TABLET ", "file": "t", "csum": "c"}})",
       {}},
      {"empty os skips everywhere", 1, 0, R"({"pkg": {"os": "", "file": "t", "csum": "c"}})", {}},
      {"os of the platform",
       1,
       1,
       R"({"a": {"os": "win|lnx", "file": "l", "csum": "c"}, "b": {"os": "win", "file": "w", "csum": "c"}})",
       {"l"}},
      {"nested filter skips its subtree",
       1,
       0,
       R"({"pkg": {"files": [{"deviceType": "device", "files": [{"file": "m", "csum": "c"}]}, {"file": "d", "csum": "c"}]}})",
       {"app:/assets/d"}},
      {"non-object members beside packages", 1, 0, R"({"a": 1, "b": {"file": "x", "csum": "c"}, "c": "text"})", {"x"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CTndPokerContentValidationHelperTable table(c.formFactor, c.platform);
    ASSERT_TRUE(table.Initialize(c.manifest));
    EXPECT_EQ(c.paths, ListedPaths(table));
  }
}

TEST_F(ContentValidationTest, RefusedManifestsKeepTheList) {
  ASSERT_TRUE(m_table.Initialize(PackageManifest(FileEntry("images/dot.png"))));
  for (const char* refused : {"{}", "", "not json", "[1]"}) {
    EXPECT_FALSE(m_table.Initialize(refused)) << refused;
    EXPECT_EQ(1u, m_table.GetFiles().size()) << refused;
  }
  CTndPokerContentValidationHelperTable empty(1, 0);
  EXPECT_TRUE(empty.Validate("", true));
}

}  // namespace
}  // namespace tndpokerlib
