// The definition parser's memory against cJSON's on the same bytes: the peak
// of heap bytes in use while each parses a text into its whole tree, per byte
// of text ("peak_bytes_per_byte"). The texts: the five the time benchmark
// reads (a lobby table list of 100 KB, one of 1,000 tables, a language file of
// 50 KB of nested groups of texts, a table "act" message and the server bodies
// of the tests, each parsed and freed in turn), the client's language file
// (the asset's definition text; cJSON reads its JSON form, the same texts) and
// a lobby table list of 5 MB. This program counts every allocation (global
// operator new and cJSON's hooks, both through malloc), so it holds only these
// benchmarks. The variant node pool's blocks count at their class sizes while
// the parse holds them, its chunks not at all: the pool maps them from the
// system, outside the heap, and a warm process reuses them for every parse.
// A second counter ("heap_bytes_per_byte") counts each heap block with the
// word the allocator keeps before it, as the heap spends it; a third
// ("tree_bytes_per_byte") the whole tree alone, as the parse leaves it, so
// that what the peak holds beside the tree shows as the difference.

#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/defparser_texts.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/json.h"
#include "foundation/node_pool.h"
#include "foundation/object.h"
#include "foundation/variant.h"

namespace {

// The allocator's own word before each block it hands out.
constexpr size_t kHeapBlockHeader = sizeof(size_t);

size_t g_inUse = 0;
size_t g_heapBlocks = 0;
long long g_peak = 0;
long long g_heapPeak = 0;
// What is in use when a parse has built its whole tree.
long long g_treeEnd = 0;

// Heap bytes in use plus the pool blocks this thread holds.
long long InUse() { return static_cast<long long>(g_inUse) + CTndNodePool::ThreadBlockBytes(); }

long long HeapInUse() { return InUse() + static_cast<long long>(g_heapBlocks * kHeapBlockHeader); }

void SamplePeak() {
  g_peak = std::max(g_peak, InUse());
  g_heapPeak = std::max(g_heapPeak, HeapInUse());
}

// At a parse's end, with the whole tree held.
void SampleTree() {
  SamplePeak();
  g_treeEnd = InUse();
}

void* Counted(void* block) {
  if (block == nullptr) return nullptr;
  g_inUse += malloc_usable_size(block);
  ++g_heapBlocks;
  SamplePeak();
  return block;
}

void Uncounted(void* block) {
  if (block == nullptr) return;
  g_inUse -= malloc_usable_size(block);
  --g_heapBlocks;
  std::free(block);
}

void* CountedMalloc(size_t size) { return Counted(std::malloc(size)); }

void* CountedNew(size_t size) {
  void* block = Counted(std::malloc(size == 0 ? 1 : size));
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* CountedAlignedNew(size_t size, std::align_val_t alignment) {
  const size_t align = static_cast<size_t>(alignment);
  void* block = Counted(std::aligned_alloc(align, (std::max<size_t>(size, 1) + align - 1) / align * align));
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

constexpr size_t kLargeLobbyBytes = 5 * 1024 * 1024;
constexpr size_t kLobbyBytes = 100 * 1024;
constexpr int kLobbyTables = 1000;
constexpr size_t kLargeLanguageBytes = 50 * 1024;
constexpr const char* kLanguageFile = TND_SOURCE_ROOT "/assets/startup/language/en_US.txt";

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.empty()) throw std::runtime_error(std::string("cannot read ") + path);
  return text;
}

// The language file's texts as JSON, printed by the client's own printer.
std::string AsJson(const std::string& definitionText) {
  CTndObject record;
  tnddefparser::CTndDefinitionParser2 parser(definitionText.c_str(), static_cast<int>(definitionText.size()));
  if (!parser.Parse(record)) throw std::runtime_error("the language file does not parse");
  return std::string(TndObjectToJson(record));
}

// Runs `parse` over each text (it builds and frees its tree) once unmeasured,
// then each round, and sets the counter from the round with the highest sum
// of peaks. Trees only grow while they are parsed, so the peak is at a heap
// allocation or at the parse's end, where `parse` samples it.
template <class TParse>
void MeasurePeak(benchmark::State& state, const std::vector<const std::string*>& texts, TParse parse) {
  long long highest = 0;
  long long highestHeap = 0;
  long long tree = 0;
  size_t bytes = 0;
  for (const std::string* text : texts) bytes += text->size();
  // A first parse outside the rounds: what a process allocates once (the
  // pool's depot and its lists, the parser's statics) is no parse's peak.
  for (const std::string* text : texts) parse(*text);
  for (auto _ : state) {
    long long sum = 0;
    long long heapSum = 0;
    long long treeSum = 0;
    for (const std::string* text : texts) {
      const long long before = InUse();
      const long long heapBefore = HeapInUse();
      g_peak = before;
      g_heapPeak = heapBefore;
      parse(*text);
      sum += g_peak - before;
      heapSum += g_heapPeak - heapBefore;
      treeSum += g_treeEnd - before;
    }
    highest = std::max(highest, sum);
    highestHeap = std::max(highestHeap, heapSum);
    tree = std::max(tree, treeSum);
  }
  state.counters["peak_bytes_per_byte"] = static_cast<double>(highest) / static_cast<double>(bytes);
  state.counters["heap_bytes_per_byte"] = static_cast<double>(highestHeap) / static_cast<double>(bytes);
  state.counters["tree_bytes_per_byte"] = static_cast<double>(tree) / static_cast<double>(bytes);
  state.counters["text_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void ParseWithDefinitionParser(benchmark::State& state, const std::vector<const std::string*>& texts) {
  MeasurePeak(state, texts, [](const std::string& text) {
    CTndVariant tree;
    {
      tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
      parser.ParseVariant(tree);
      SampleTree();
    }
    benchmark::DoNotOptimize(tree.Count());
  });
}

void ParseWithCJson(benchmark::State& state, const std::vector<const std::string*>& texts) {
  static const bool hooked = [] {
    cJSON_Hooks hooks{&CountedMalloc, &Uncounted};
    cJSON_InitHooks(&hooks);
    return true;
  }();
  benchmark::DoNotOptimize(hooked);
  MeasurePeak(state, texts, [](const std::string& text) {
    cJSON* root = cJSON_Parse(text.c_str());
    if (root == nullptr) throw std::runtime_error("cJSON refused the text");
    SampleTree();
    benchmark::DoNotOptimize(root);
    cJSON_Delete(root);
  });
}

void ParseWithDefinitionParser(benchmark::State& state, const std::string& text) {
  ParseWithDefinitionParser(state, std::vector<const std::string*>{&text});
}

void ParseWithCJson(benchmark::State& state, const std::string& text) {
  ParseWithCJson(state, std::vector<const std::string*>{&text});
}

const std::string& LanguageText() {
  static const std::string text = ReadFile(kLanguageFile);
  return text;
}

const std::string& LanguageJson() {
  static const std::string text = AsJson(LanguageText());
  return text;
}

const std::string& LargeLanguage() {
  static const std::string text = benchtexts::LanguageFile(kLargeLanguageBytes);
  return text;
}

const std::string& LargeLobby() {
  static const std::string text = benchtexts::LobbyList(true, kLargeLobbyBytes);
  return text;
}

const std::string& Lobby() {
  static const std::string text = benchtexts::LobbyList(true, kLobbyBytes);
  return text;
}

const std::string& Lobby1000() {
  static const std::string text = benchtexts::LobbyList(true, std::string::npos, kLobbyTables);
  return text;
}

const std::vector<const std::string*>& Bodies() {
  static const std::vector<std::string> bodies = benchtexts::ServerBodies(TND_TEST_DATA_DIR);
  static const std::vector<const std::string*> texts = [] {
    std::vector<const std::string*> pointers;
    for (const std::string& body : bodies) pointers.push_back(&body);
    return pointers;
  }();
  return texts;
}

void BM_DefParsePeak_LanguageFile(benchmark::State& state) { ParseWithDefinitionParser(state, LanguageText()); }
void BM_DefParsePeak_LanguageFileAsJson(benchmark::State& state) { ParseWithDefinitionParser(state, LanguageJson()); }
void BM_cJSONPeak_LanguageFileAsJson(benchmark::State& state) { ParseWithCJson(state, LanguageJson()); }
void BM_DefParsePeak_Language50KB(benchmark::State& state) { ParseWithDefinitionParser(state, LargeLanguage()); }
void BM_cJSONPeak_Language50KB(benchmark::State& state) { ParseWithCJson(state, LargeLanguage()); }
void BM_DefParsePeak_Lobby5MB(benchmark::State& state) { ParseWithDefinitionParser(state, LargeLobby()); }

// What the node pool holds once the 5 MB list's tree is gone: its chunks
// while the tree lives, right after it was freed (kept for the next parse),
// and once the wholly free chunks went back.
void BM_PoolChunks_Lobby5MB(benchmark::State& state) {
  constexpr double kMiB = 1024.0 * 1024.0;
  double whileHeld = 0;
  double afterFree = 0;
  for (auto _ : state) {
    {
      CTndVariant tree;
      tnddefparser::CTndDefinitionParser2 parser(LargeLobby().c_str(), static_cast<int>(LargeLobby().size()));
      parser.ParseVariant(tree);
      whileHeld = static_cast<double>(CTndNodePool::ChunkBytes()) / kMiB;
    }
    afterFree = static_cast<double>(CTndNodePool::ChunkBytes()) / kMiB;
  }
  CTndNodePool::ReleaseFreeChunks();
  state.counters["chunk_mib_tree_held"] = whileHeld;
  state.counters["chunk_mib_tree_freed"] = afterFree;
  state.counters["chunk_mib_released"] = static_cast<double>(CTndNodePool::ChunkBytes()) / kMiB;
}
void BM_cJSONPeak_Lobby5MB(benchmark::State& state) { ParseWithCJson(state, LargeLobby()); }
void BM_DefParsePeak_Lobby(benchmark::State& state) { ParseWithDefinitionParser(state, Lobby()); }
void BM_cJSONPeak_Lobby(benchmark::State& state) { ParseWithCJson(state, Lobby()); }
void BM_DefParsePeak_Lobby1000(benchmark::State& state) { ParseWithDefinitionParser(state, Lobby1000()); }
void BM_cJSONPeak_Lobby1000(benchmark::State& state) { ParseWithCJson(state, Lobby1000()); }
void BM_DefParsePeak_Act(benchmark::State& state) { ParseWithDefinitionParser(state, benchtexts::kAct); }
void BM_cJSONPeak_Act(benchmark::State& state) { ParseWithCJson(state, benchtexts::kAct); }
void BM_DefParsePeak_ServerBodies(benchmark::State& state) { ParseWithDefinitionParser(state, Bodies()); }
void BM_cJSONPeak_ServerBodies(benchmark::State& state) { ParseWithCJson(state, Bodies()); }

BENCHMARK(BM_DefParsePeak_LanguageFile)->Iterations(20);
BENCHMARK(BM_DefParsePeak_LanguageFileAsJson)->Iterations(20);
BENCHMARK(BM_cJSONPeak_LanguageFileAsJson)->Iterations(20);
BENCHMARK(BM_DefParsePeak_Language50KB)->Iterations(10);
BENCHMARK(BM_cJSONPeak_Language50KB)->Iterations(10);
BENCHMARK(BM_DefParsePeak_Lobby)->Iterations(10);
BENCHMARK(BM_cJSONPeak_Lobby)->Iterations(10);
BENCHMARK(BM_DefParsePeak_Lobby1000)->Iterations(10);
BENCHMARK(BM_cJSONPeak_Lobby1000)->Iterations(10);
BENCHMARK(BM_DefParsePeak_Act)->Iterations(20);
BENCHMARK(BM_cJSONPeak_Act)->Iterations(20);
BENCHMARK(BM_DefParsePeak_ServerBodies)->Iterations(10);
BENCHMARK(BM_cJSONPeak_ServerBodies)->Iterations(10);
BENCHMARK(BM_DefParsePeak_Lobby5MB)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoolChunks_Lobby5MB)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cJSONPeak_Lobby5MB)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

void* operator new(size_t size) { return CountedNew(size); }
void* operator new[](size_t size) { return CountedNew(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return CountedMalloc(size == 0 ? 1 : size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return CountedMalloc(size == 0 ? 1 : size); }
void* operator new(size_t size, std::align_val_t alignment) { return CountedAlignedNew(size, alignment); }
void* operator new[](size_t size, std::align_val_t alignment) { return CountedAlignedNew(size, alignment); }
void operator delete(void* block) noexcept { Uncounted(block); }
void operator delete[](void* block) noexcept { Uncounted(block); }
void operator delete(void* block, size_t) noexcept { Uncounted(block); }
void operator delete[](void* block, size_t) noexcept { Uncounted(block); }
void operator delete(void* block, std::align_val_t) noexcept { Uncounted(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Uncounted(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { Uncounted(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { Uncounted(block); }
