#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libvint/widgets/item_id_index.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"
#include "tests/libvint/core/engine_fixture.h"
#include "tests/libvint/widgets/item_id_search.h"

namespace {

// Rows whose ids are their positions, as the base gives them.
class CPositionRows : public libvint::CTndListDataProviderBase {
 public:
  explicit CPositionRows(int32_t count) : m_count(count) {}
  int32_t GetCount() override { return m_count; }
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t, const std::shared_ptr<libvint::CDisplayObject>&) override {
    return nullptr;
  }
  int32_t m_count;
};

// Rows with ids of their own and the index rebuilt wherever they change.
class CIdRows : public CPositionRows {
 public:
  CIdRows() : CPositionRows(0) {}
  void Set(std::vector<int32_t> ids) {
    m_ids = std::move(ids);
    m_count = static_cast<int32_t>(m_ids.size());
    m_index.Rebuild(m_count, [this](int32_t position) { return m_ids[static_cast<size_t>(position)]; });
  }
  int32_t GetItemId(int32_t position) override { return m_ids[static_cast<size_t>(position)]; }
  int32_t FindItemIdPosition(int32_t itemId) override { return m_index.Find(itemId); }
  std::vector<int32_t> m_ids;
  libvint::CItemIdIndex m_index;
};

class ItemIdIndexTest : public enginetest::CEngineTest {
 protected:
  void SetUp() override {
    CEngineTest::SetUp();
    StartEngine(0);
  }
};

TEST_F(ItemIdIndexTest, TheBaseFindsAPositionIdAtItselfAndNothingOutsideTheRows) {
  for (int32_t count : {0, 1, 5, 1000}) {
    CPositionRows rows(count);
    listtest::ExpectIndexMatchesRows(rows, {-1, 0, 1, count / 2, count - 1, count, count + 1, INT32_MIN, INT32_MAX},
                                     std::to_string(count) + " rows");
  }
}

TEST_F(ItemIdIndexTest, TheIndexAgreesWithAWalkOverTheRowsAfterEveryChange) {
  const std::vector<int32_t> probes = {-1, 0, 3, 7, 10, 11, 12, 20, 30, 40, 99, INT32_MIN};
  struct SStep {
    const char* change;
    std::vector<int32_t> ids;
  };
  const SStep steps[] = {
      {"empty", {}},
      {"ids added", {10, 20, 30}},
      {"more added in front and behind", {7, 10, 20, 30, 40}},
      {"one removed", {7, 10, 30, 40}},
      {"moved", {40, 30, 10, 7}},
      {"a duplicate", {40, 30, 10, 7, 30}},
      {"three of one id", {30, 30, 10, 30}},
      {"the duplicate removed", {30, 10, 7}},
      {"negative and extreme ids", {-1, INT32_MIN, 0, 3}},
      {"emptied", {}},
  };
  CIdRows rows;
  for (const SStep& step : steps) {
    rows.Set(step.ids);
    listtest::ExpectIndexMatchesRows(rows, probes, step.change);
  }
}

TEST_F(ItemIdIndexTest, RowsAddedOneByOneInAnyOrderMarkARepeatedId) {
  libvint::CItemIdIndex index;
  EXPECT_TRUE(index.Empty());
  index.Add(5, 2);
  index.Add(9, 0);
  index.Add(5, 1);
  index.Add(7, 3);
  EXPECT_EQ(libvint::IDataProvider::kPositionUnknown, index.Find(5));
  EXPECT_EQ(0, index.Find(9));
  EXPECT_EQ(3, index.Find(7));
  EXPECT_EQ(-1, index.Find(1));
  index.Clear();
  EXPECT_EQ(-1, index.Find(9));
}

}  // namespace
