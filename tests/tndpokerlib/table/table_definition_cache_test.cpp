#include "tndpokerlib/table/table_definition_cache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/folders.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/support/temp_dir.h"

namespace {

using tndpokerlib::CTndTableDefinitionCache;

// A compiled definition of the asset set, copied where the test may remove it.
class CTableDefinitionCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::vector<uint8_t> bytes =
        mediatest::ReadFile(platform::folders::ExecutableDirectory() + "/assets/table/mttBreakPopup.rdf.bin");
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    m_path = m_folder.WriteFile("break.rdf.bin", std::string(bytes.begin(), bytes.end()));
  }
  static int64_t AutoClose(CTndObject& record) {
    CTndVariant* value = nullptr;
    CTndVariant* configuration = nullptr;
    if (!record.GetEntries().count("defMttBreakAdvancedPopupConfiguration")) return -1;
    configuration = record.GetEntries()["defMttBreakAdvancedPopupConfiguration"].get();
    return configuration->TryGet("autoCloseBeforeBreakEndsTime", &value) ? value->ToInt64() : -1;
  }

  CTempDir m_folder;
  std::string m_path;
  CTndTableDefinitionCache m_cache;
};

TEST_F(CTableDefinitionCacheTest, EachTableGetsARecordOfItsOwnFromAFileReadOnce) {
  CTndObject first;
  first.GetEntries()["leftOver"] = std::make_shared<CTndVariant>(1);
  ASSERT_TRUE(m_cache.Load(m_path.c_str(), first));
  EXPECT_TRUE(m_cache.Contains(m_path.c_str()));
  EXPECT_EQ(first.GetEntries().count("leftOver"), 0u) << "the record is replaced, not added to";
  ASSERT_EQ(AutoClose(first), 30);
  // A view changes its table's record in place; the next table never sees it.
  first.GetEntries()["defMttBreakAdvancedPopupConfiguration"]->SetKey("autoCloseBeforeBreakEndsTime", 5);
  ASSERT_EQ(std::remove(m_path.c_str()), 0);
  CTndObject second;
  ASSERT_TRUE(m_cache.Load(m_path.c_str(), second)) << "not read again";
  EXPECT_EQ(AutoClose(second), 30);
  EXPECT_EQ(AutoClose(first), 5);
  EXPECT_EQ(second.GetEntries().size(), first.GetEntries().size());
}

TEST_F(CTableDefinitionCacheTest, AFileThatIsMissingOrNoDefinitionIsNotKept) {
  const std::string garbage = m_folder.WriteFile("garbage.rdf.bin", "no compiled definition");
  for (const std::string& path : {garbage, m_folder.Path() + "missing.rdf.bin"}) {
    CTndObject record;
    EXPECT_FALSE(m_cache.Load(path.c_str(), record)) << path;
    EXPECT_FALSE(m_cache.Contains(path.c_str())) << path;
  }
}

}  // namespace
