#include "foundation/node_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

// Each block still holds the byte AllocateBlocks wrote into it.
void ExpectBlocksWhole(const std::vector<SBlock>& blocks) {
  for (size_t i = 0; i < blocks.size(); ++i) {
    const auto* bytes = static_cast<const unsigned char*>(blocks[i].address);
    const auto expected = static_cast<unsigned char>(i & 0xFF);
    EXPECT_TRUE(bytes[0] == expected && bytes[blocks[i].bytes - 1] == expected) << i;
  }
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

// The size of every chunk of the pool.
constexpr size_t kChunkBytes = 65536;

TEST(CTndNodePoolTest, GivesDistinctAlignedBlocksOfEverySize) {
  // Node sizes in steps of 7, then map array sizes in larger ones; each class
  // spans several chunks of 64 KB.
  std::vector<size_t> sizes;
  for (size_t bytes = 1; bytes < CTndNodePool::kMaxBlockBytes; bytes += bytes <= 128 ? 7 : 97) sizes.push_back(bytes);
  sizes.push_back(CTndNodePool::kMaxBlockBytes);
  for (const size_t bytes : sizes) {
    const size_t count = 3 * kChunkBytes / std::max<size_t>(bytes, 16) + 1;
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

// The chunk tests use a size no other test uses: a chunk of 64 KB holds 65
// blocks of it, and 40 chunks' worth is far beyond what a thread keeps.
constexpr size_t kChunkTestBytes = 1000;
constexpr size_t kChunkTestBlocks = 40 * 65;

class CTndNodePoolChunksTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!CTndNodePool::Pools()) GTEST_SKIP() << "the pool stands aside under AddressSanitizer";
    CTndNodePool::ReleaseFreeChunks();
    m_before = CTndNodePool::Statistics();
  }

  // Runs `work` on a thread of its own, whose kept blocks go back when it ends.
  template <class TWork>
  static void OnOwnThread(TWork work) {
    std::thread thread(work);
    thread.join();
  }

  // Every chunk of the test's size is back but the one kept.
  void ExpectAllButOneReturned() const {
    EXPECT_GE(ChunksReturned() + 1, ChunksTaken());
    EXPECT_LE(CTndNodePool::Statistics().chunkBytes, m_before.chunkBytes + kChunkBytes);
  }

  uint64_t ChunksTaken() const { return CTndNodePool::Statistics().chunksTaken - m_before.chunksTaken; }
  uint64_t ChunksReturned() const { return CTndNodePool::Statistics().chunksReturned - m_before.chunksReturned; }

  CTndNodePool::SStatistics m_before;
};

// Chunks all of whose blocks came back return to the system, one kept: at
// once when asked, else once they have stayed unused for the linger (a pool
// operation on any thread looks for them).
TEST_F(CTndNodePoolChunksTest, ReturnsChunksWhoseBlocksAllCameBack) {
  OnOwnThread([] { FreeBlocks(AllocateBlocks(kChunkTestBlocks, kChunkTestBytes)); });
  const uint64_t taken = ChunksTaken();
  EXPECT_GE(taken, 39u);
  // Just freed: a parse rebuilding its tree would take them again.
  EXPECT_EQ(ChunksReturned(), 0u);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (ChunksReturned() + 1 < taken && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    OnOwnThread([] { CTndNodePool::Free(CTndNodePool::Allocate(kChunkTestBytes), kChunkTestBytes); });
  }
  ExpectAllButOneReturned();

  OnOwnThread([] { FreeBlocks(AllocateBlocks(kChunkTestBlocks, kChunkTestBytes)); });
  CTndNodePool::ReleaseFreeChunks();
  ExpectAllButOneReturned();
}

// Blocks freed on another thread than the one that took them find their
// chunks, which then return whole.
TEST_F(CTndNodePoolChunksTest, ReturnsChunksFreedOnAnotherThread) {
  std::vector<SBlock> blocks;
  OnOwnThread([&blocks] { blocks = AllocateBlocks(kChunkTestBlocks, kChunkTestBytes); });
  ExpectDistinctAlignedBlocks(blocks);
  OnOwnThread([&blocks] {
    ExpectBlocksWhole(blocks);
    FreeBlocks(blocks);
  });
  CTndNodePool::ReleaseFreeChunks();
  EXPECT_GE(ChunksTaken(), 39u);
  ExpectAllButOneReturned();
}

// A thread that frees and takes again what it just had (a parse rebuilding
// its tree) keeps using the same chunks instead of returning and mapping them.
TEST_F(CTndNodePoolChunksTest, ChurnKeepsItsChunks) {
  uint64_t afterFirstRound = 0;
  OnOwnThread([this, &afterFirstRound] {
    for (int round = 0; round < 50; ++round) {
      const std::vector<SBlock> blocks = AllocateBlocks(kChunkTestBlocks, kChunkTestBytes);
      if (round == 0) afterFirstRound = ChunksTaken();
      FreeBlocks(blocks);
    }
    // Around the point where a thread's own blocks run out, one at a time.
    const std::vector<SBlock> held = AllocateBlocks(kChunkTestBlocks - 1, kChunkTestBytes);
    for (int round = 0; round < 1000; ++round) {
      CTndNodePool::Free(CTndNodePool::Allocate(kChunkTestBytes), kChunkTestBytes);
    }
    FreeBlocks(held);
  });
  EXPECT_EQ(ChunksTaken(), afterFirstRound);
  EXPECT_EQ(ChunksReturned(), 0u);
}

// Threads that end holding live blocks leave them intact; freed later on
// other threads, their chunks return like any other.
TEST_F(CTndNodePoolChunksTest, ThreadsEndingWithLiveBlocksLeaveThemIntact) {
  std::vector<std::vector<SBlock>> live(4);
  std::vector<std::thread> makers;
  for (auto& blocks : live) {
    makers.emplace_back([&blocks] {
      std::vector<SBlock> made = AllocateBlocks(kChunkTestBlocks / 2, kChunkTestBytes);
      std::vector<SBlock> freed;
      for (size_t i = 0; i < made.size(); ++i) (i % 2 == 0 ? blocks : freed).push_back(made[i]);
      FreeBlocks(freed);
    });
  }
  for (std::thread& maker : makers) maker.join();
  // What the ended threads freed is taken again, never over a live block.
  std::vector<SBlock> all;
  OnOwnThread([&all] { all = AllocateBlocks(kChunkTestBlocks / 2, kChunkTestBytes); });
  for (const auto& blocks : live) {
    for (size_t i = 0; i < blocks.size(); ++i) {
      const auto* bytes = static_cast<const unsigned char*>(blocks[i].address);
      EXPECT_EQ(bytes[0], static_cast<unsigned char>((2 * i) & 0xFF));
    }
    all.insert(all.end(), blocks.begin(), blocks.end());
  }
  ExpectDistinctAlignedBlocks(all);
  OnOwnThread([&all] { FreeBlocks(all); });
  CTndNodePool::ReleaseFreeChunks();
  ExpectAllButOneReturned();
}

}  // namespace
