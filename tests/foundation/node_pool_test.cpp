#include "foundation/node_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"

namespace {

struct SBlock {
  void* address;
  size_t bytes;
};

std::vector<SBlock> AllocateBlocks(size_t count, size_t bytes) {
  std::vector<SBlock> blocks;
  for (size_t i = 0; i < count; ++i) {
    void* block = CTndNodePool::Allocate(bytes);
    std::memset(block, static_cast<int>(i & 0xFF), bytes);
    blocks.push_back({block, bytes});
  }
  return blocks;
}

void FreeBlocks(const std::vector<SBlock>& blocks) {
  for (const SBlock& block : blocks) CTndNodePool::Free(block.address, block.bytes);
}

// Every live block is distinct, whole and aligned, whichever thread freed the
// blocks that came before it.
void ExpectDistinctAlignedBlocks(const std::vector<SBlock>& blocks) {
  std::set<uintptr_t> starts;
  for (const SBlock& block : blocks) {
    const auto start = reinterpret_cast<uintptr_t>(block.address);
    EXPECT_EQ(start % CTndNodePool::BlockAlignment(block.bytes), 0u) << block.bytes;
    EXPECT_TRUE(starts.insert(start).second);
  }
  // Blocks of one call share a size: no two may overlap.
  uintptr_t previousEnd = 0;
  for (const uintptr_t start : starts) {
    EXPECT_GE(start, previousEnd);
    previousEnd = start + blocks.front().bytes;
  }
}

TEST(CTndNodePoolTest, GivesDistinctAlignedBlocksOfEverySize) {
  // Node sizes in steps of 7, then map array sizes in larger ones; each class
  // spans several chunks (of 256 small blocks or about 32 KB of large ones),
  // and the pool keeps what it took.
  std::vector<size_t> sizes;
  for (size_t bytes = 1; bytes < CTndNodePool::kMaxBlockBytes; bytes += bytes <= 128 ? 7 : 97) sizes.push_back(bytes);
  sizes.push_back(CTndNodePool::kMaxBlockBytes);
  for (const size_t bytes : sizes) {
    const size_t count = bytes <= 128 ? 600 : 3 * 32768 / bytes + 1;
    const std::vector<SBlock> blocks = AllocateBlocks(count, bytes);
    ExpectDistinctAlignedBlocks(blocks);
    FreeBlocks(blocks);
  }
}

// Blocks freed on a thread that then ends go back for the others to use, and
// never come out twice.
TEST(CTndNodePoolTest, ReusesBlocksFreedOnOtherThreadsWithoutHandingOneOutTwice) {
  constexpr size_t kBytes = 48;
  std::vector<SBlock> made = AllocateBlocks(20000, kBytes);
  std::thread freer([&made] { FreeBlocks(made); });
  freer.join();
  std::vector<std::vector<SBlock>> perThread(4);
  std::vector<std::thread> makers;
  for (auto& blocks : perThread) {
    makers.emplace_back([&blocks] { blocks = AllocateBlocks(6000, kBytes); });
  }
  for (std::thread& maker : makers) maker.join();
  std::vector<SBlock> all;
  for (const auto& blocks : perThread) all.insert(all.end(), blocks.begin(), blocks.end());
  ExpectDistinctAlignedBlocks(all);
  FreeBlocks(all);
}

CTndVariant ParseTables(int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) {
    text += (i == 0 ? "" : ", ") + std::string("{id: ") + std::to_string(i) + " name: \"Table number " +
            std::to_string(i) + "\" seats: [1, 2, 3] flags: {fast: true}}";
  }
  text += "]";
  CTndVariant parsed;
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  parser.ParseVariant(parsed);
  return parsed;
}

// Trees built on several threads at once and freed on others stay intact.
TEST(CTndNodePoolTest, KeepsTreesIntactWhenBuiltAndFreedOnDifferentThreads) {
  const CTndVariant expected = ParseTables(300);
  std::vector<CTndVariant> trees(6);
  std::vector<std::thread> builders;
  for (CTndVariant& tree : trees) {
    builders.emplace_back([&tree] {
      for (int round = 0; round < 5; ++round) tree = ParseTables(300);
    });
  }
  for (std::thread& builder : builders) builder.join();
  for (const CTndVariant& tree : trees) EXPECT_TRUE(tree.Equals(expected));
  std::thread freer([&trees] { trees.clear(); });
  freer.join();
  EXPECT_TRUE(ParseTables(300).Equals(expected));
}

}  // namespace
