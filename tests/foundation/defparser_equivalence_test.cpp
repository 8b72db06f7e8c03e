// Every definition file of the asset set and every server body of the tests'
// data parses to the very tree (or the very error) it parsed to before the
// parser was made faster: the expected results were written by that parser
// into tests/data/defparser/parse_results.txt, a digest of each input's bytes
// (every file the parse opened) and one of its tree. An input whose bytes have
// changed since is not compared. Run with TND_WRITE_PARSE_RESULTS=<file> to
// write the current results there.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "tests/support/read_file.h"

namespace {

using tnddefparser::CTndDefinitionParser2;
using tnddefparser::CTndDefParserException;
using tndtest::ReadFile;

const std::filesystem::path kDataDir = TND_TEST_DATA_DIR;
const std::filesystem::path kAssetsDir = std::filesystem::weakly_canonical(kDataDir / ".." / ".." / "assets");
const std::filesystem::path kResultsFile = kDataDir / "defparser" / "parse_results.txt";

// Every byte of the tree: type codes, integer payloads, the bits of floating
// values, lengths before texts and keys (the empty key included).
void Dump(const CTndVariant& value, std::string& out) {
  const int32_t type = value.GetType();
  out += static_cast<char>('A' + type);
  switch (type) {
    case CTndVariant::TYPE_DOUBLE:
    case CTndVariant::TYPE_FLOAT:
      out += std::to_string(std::bit_cast<uint64_t>(value.ToDouble()));
      return;
    case CTndVariant::TYPE_STRING:
      out += std::to_string(value.GetStringRef().size()) + ":" + value.GetStringRef();
      return;
    case CTndVariant::TYPE_VECTOR:
      out += std::to_string(value.Count()) + "[";
      for (const TndVariantPtr& element : value.GetVector()) Dump(*element, out);
      return;
    case CTndVariant::TYPE_MAP:
      out += std::to_string(value.Count()) + "{";
      for (const auto& [key, element] : value.GetMap()) {
        out += std::to_string(key.size()) + ":" + key;
        Dump(*element, out);
      }
      return;
    case CTndVariant::TYPE_EMPTY:
      return;
    default:
      out += std::to_string(value.ToUInt64());
  }
}

std::string DigestBytes(const std::string& dump) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : dump) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char text[40];
  std::snprintf(text, sizeof text, "%016llx/%zu", static_cast<unsigned long long>(hash), dump.size());
  return text;
}

std::string Digest(const CTndVariant& value) {
  std::string dump;
  Dump(value, dump);
  return DigestBytes(dump);
}

struct SResult {
  std::string input;
  std::string tree;
};

// The bytes of `text` and of every file the parse opened.
template <class TMakeParser>
SResult Result(const std::string& text, const std::filesystem::path& folder, TMakeParser makeParser) {
  CTndVariant tree;
  auto parser = makeParser();
  SResult result;
  try {
    parser->ParseVariant(tree);
    result.tree = Digest(tree);
  } catch (const CTndDefParserException& error) {
    result.tree = "error " + std::to_string(error.GetLine()) + " " + error.GetFullMessage(parser->GetFileNames());
  }
  // The results name no folder of the machine that wrote them.
  const std::string root = kAssetsDir.string();
  for (size_t at = result.tree.find(root); at != std::string::npos; at = result.tree.find(root)) {
    result.tree.replace(at, root.size(), "assets");
  }
  std::string inputs = text;
  // Includes name their file from the folder of the includer or from the
  // asset root: an edit of either changes the input.
  for (const auto& name : parser->GetFileNames()) {
    const std::filesystem::path path(name.c_str());
    for (const std::filesystem::path& candidate : {path, folder / path, kAssetsDir / path}) {
      if (!std::filesystem::is_regular_file(candidate)) continue;
      inputs += ReadFile(candidate);
      break;
    }
  }
  result.input = DigestBytes(inputs);
  return result;
}

std::string Relative(const std::filesystem::path& path, const std::filesystem::path& root) {
  return std::filesystem::relative(path, root).generic_string();
}

std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& root,
                                              const std::vector<std::string>& kinds) {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string kind = entry.path().extension().string();
    if (entry.is_regular_file() && std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) {
      paths.push_back(entry.path());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

SResult ParseResult(const std::string& text) {
  return Result(text, {},
                [&] { return std::make_unique<CTndDefinitionParser2>(text.data(), static_cast<int>(text.size())); });
}

// Name to result: asset files read as files (includes, directives) and as
// memory texts, and the bodies of the tests' data line by line.
std::map<std::string, SResult> CurrentResults() {
  std::map<std::string, SResult> results;
  for (const auto& path : FilesUnder(kAssetsDir, {".rdf", ".rdfi", ".txt", ".json"})) {
    const std::string name = "assets/" + Relative(path, kAssetsDir);
    results[name] = Result({}, path.parent_path(), [&] {
      return std::make_unique<CTndDefinitionParser2>(path.string(), CTndDefinitionParser2::TNameList{},
                                                     CTndDefinitionParser2::TNameList{kAssetsDir.string() + "/"});
    });
    results[name + " (text)"] = ParseResult(ReadFile(path));
  }
  for (const auto& path : FilesUnder(kDataDir, {".json", ".jsonl", ".rdf", ".txt"})) {
    const std::string name = "data/" + Relative(path, kDataDir);
    if (name.starts_with("data/defparser/")) continue;
    if (path.extension() != ".jsonl") {
      results[name] = ParseResult(ReadFile(path));
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
      results[name + ":" + std::to_string(++lineNumber)] = ParseResult(line);
    }
  }
  return results;
}

std::map<std::string, SResult> ExpectedResults() {
  std::map<std::string, SResult> results;
  std::ifstream in(kResultsFile);
  for (std::string line; std::getline(in, line);) {
    const size_t first = line.find('\t');
    const size_t second = line.find('\t', first + 1);
    if (second == std::string::npos) continue;
    results[line.substr(0, first)] = {line.substr(first + 1, second - first - 1), line.substr(second + 1)};
  }
  return results;
}

TEST(DefParserEquivalence, EveryAssetAndServerBodyParsesAsBefore) {
  const std::map<std::string, SResult> current = CurrentResults();
  if (const char* out = std::getenv("TND_WRITE_PARSE_RESULTS")) {
    std::ofstream file(out, std::ios::binary);
    for (const auto& [name, result] : current) file << name << '\t' << result.input << '\t' << result.tree << '\n';
  }
  const std::map<std::string, SResult> expected = ExpectedResults();
  ASSERT_GT(expected.size(), 200u) << "no expected results at " << kResultsFile;
  size_t compared = 0;
  size_t trees = 0;
  for (const auto& [name, result] : expected) {
    const auto found = current.find(name);
    if (found == current.end() || found->second.input != result.input) continue;
    EXPECT_EQ(found->second.tree, result.tree) << name;
    ++compared;
    trees += result.tree.starts_with("error") ? 0 : 1;
  }
  // Inputs change as the product grows; most must still be the recorded ones,
  // and most of those trees rather than errors.
  EXPECT_GT(compared, expected.size() / 2);
  EXPECT_GT(trees, compared * 3 / 4);
}

}  // namespace
