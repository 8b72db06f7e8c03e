// The definition parser's memory against cJSON's on the same bytes: the peak
// of heap bytes in use while each parses a text into its whole tree, per byte
// of text ("peak_bytes_per_byte"). The texts: the client's language file (the
// asset's definition text; cJSON reads its JSON form, the same texts), a
// language file of 50 KB of nested groups of texts in JSON, and a lobby table
// list of 5 MB. This program counts every allocation (global
// operator new and cJSON's hooks, both through malloc), so it holds only
// these benchmarks. The variant node pool keeps the chunks it grew by, which
// only the round that grows them counts: the figure is the highest round's.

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

#include "bench/defparser_texts.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/json.h"
#include "foundation/object.h"
#include "foundation/variant.h"

namespace {

size_t g_inUse = 0;
size_t g_peak = 0;

void* Counted(void* block) {
  if (block == nullptr) return nullptr;
  g_inUse += malloc_usable_size(block);
  g_peak = std::max(g_peak, g_inUse);
  return block;
}

void Uncounted(void* block) {
  if (block == nullptr) return;
  g_inUse -= malloc_usable_size(block);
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

constexpr size_t kLobbyBytes = 5 * 1024 * 1024;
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

// Runs `parse` (which builds and frees its tree) each round and sets the
// counter from the round with the highest peak.
template <class TParse>
void MeasurePeak(benchmark::State& state, const std::string& text, TParse parse) {
  size_t highest = 0;
  for (auto _ : state) {
    const size_t before = g_inUse;
    g_peak = before;
    parse();
    highest = std::max(highest, g_peak - before);
  }
  state.counters["peak_bytes_per_byte"] = static_cast<double>(highest) / static_cast<double>(text.size());
  state.counters["text_bytes"] = static_cast<double>(text.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void ParseWithDefinitionParser(benchmark::State& state, const std::string& text) {
  MeasurePeak(state, text, [&] {
    CTndVariant tree;
    tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
    parser.ParseVariant(tree);
    benchmark::DoNotOptimize(tree.Count());
  });
}

void ParseWithCJson(benchmark::State& state, const std::string& text) {
  static const bool hooked = [] {
    cJSON_Hooks hooks{&CountedMalloc, &Uncounted};
    cJSON_InitHooks(&hooks);
    return true;
  }();
  benchmark::DoNotOptimize(hooked);
  MeasurePeak(state, text, [&] {
    cJSON* root = cJSON_Parse(text.c_str());
    if (root == nullptr) throw std::runtime_error("cJSON refused the text");
    benchmark::DoNotOptimize(root);
    cJSON_Delete(root);
  });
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

const std::string& Lobby() {
  static const std::string text = benchtexts::LobbyList(true, kLobbyBytes);
  return text;
}

void BM_DefParsePeak_LanguageFile(benchmark::State& state) { ParseWithDefinitionParser(state, LanguageText()); }
void BM_DefParsePeak_LanguageFileAsJson(benchmark::State& state) { ParseWithDefinitionParser(state, LanguageJson()); }
void BM_cJSONPeak_LanguageFileAsJson(benchmark::State& state) { ParseWithCJson(state, LanguageJson()); }
void BM_DefParsePeak_Language50KB(benchmark::State& state) { ParseWithDefinitionParser(state, LargeLanguage()); }
void BM_cJSONPeak_Language50KB(benchmark::State& state) { ParseWithCJson(state, LargeLanguage()); }
void BM_DefParsePeak_Lobby5MB(benchmark::State& state) { ParseWithDefinitionParser(state, Lobby()); }
void BM_cJSONPeak_Lobby5MB(benchmark::State& state) { ParseWithCJson(state, Lobby()); }

BENCHMARK(BM_DefParsePeak_LanguageFile)->Iterations(20);
BENCHMARK(BM_DefParsePeak_LanguageFileAsJson)->Iterations(20);
BENCHMARK(BM_cJSONPeak_LanguageFileAsJson)->Iterations(20);
BENCHMARK(BM_DefParsePeak_Language50KB)->Iterations(10);
BENCHMARK(BM_cJSONPeak_Language50KB)->Iterations(10);
BENCHMARK(BM_DefParsePeak_Lobby5MB)->Iterations(3)->Unit(benchmark::kMillisecond);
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
