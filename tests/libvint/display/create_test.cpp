#include "libvint/display/create.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

using libvint::TndCreate;

// Counts the records it loads; its constructor throws what a test asks for.
struct SProbe {
  enum class EThrow { Nothing, BadAlloc, RuntimeError };
  static inline EThrow s_throw = EThrow::Nothing;

  SProbe() {
    if (s_throw == EThrow::BadAlloc) throw std::bad_alloc();
    if (s_throw == EThrow::RuntimeError) throw std::runtime_error("probe");
  }
  void LoadDefinition(const CTndVariant& record) {
    ++loads;
    loadedType = record.GetType();
  }

  int loads = 0;
  int32_t loadedType = CTndVariant::TYPE_EMPTY;
};

CTndVariant Map() {
  CTndVariant map;
  map.SetKey("name", int32_t{1});
  return map;
}

class TndCreateTest : public testing::Test {
 protected:
  void TearDown() override { SProbe::s_throw = SProbe::EThrow::Nothing; }
};

TEST_F(TndCreateTest, RunningOutOfMemoryGivesNullWithOrWithoutARecord) {
  SProbe::s_throw = SProbe::EThrow::BadAlloc;
  const CTndVariant record = Map();
  EXPECT_EQ(TndCreate<SProbe>(), nullptr);
  EXPECT_EQ(TndCreate<SProbe>(&record), nullptr);
}

// Only running out of memory is turned into null; the display-object creator
// reports any other failure with the type's name.
TEST_F(TndCreateTest, OtherConstructionFailuresReachTheCaller) {
  SProbe::s_throw = SProbe::EThrow::RuntimeError;
  EXPECT_THROW(TndCreate<SProbe>(), std::runtime_error);
}

TEST_F(TndCreateTest, LoadsTheRecordOnlyWhenItIsAMap) {
  const struct {
    const char* what;
    CTndVariant record;
    int loads;
  } cases[] = {
      {"empty", CTndVariant(), 0},
      {"text", CTndVariant("quad"), 0},
      {"number", CTndVariant(int32_t{7}), 0},
      {"map", Map(), 1},
      {"empty map", CTndVariant(TndVariantMap{}), 1},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    const std::shared_ptr<SProbe> probe = TndCreate<SProbe>(&each.record);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->loads, each.loads);
    if (each.loads > 0) {
      EXPECT_EQ(probe->loadedType, CTndVariant::TYPE_MAP);
    }
  }
  const std::shared_ptr<SProbe> bare = TndCreate<SProbe>();
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->loads, 0);
}

}  // namespace
