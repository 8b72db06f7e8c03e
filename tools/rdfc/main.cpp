// rdfc compiles one definition text file into the compiled definition form
// (.rdf.bin) that CTndObject::LoadBinaryDefinition reads: 02 01, the entry
// count, then per root member its key length, key and binary variant. The text
// is parsed by the foundation's own parser from the file, so includes resolve
// as they do in the client; the output replaces the old file atomically.
//   rdfc [-I include-folder/]... input.rdf output.rdf.bin

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/string.h"
#include "platform/fs.h"

namespace {

struct SOptions {
  TTndString<char> input;
  TTndString<char> output;
  tnddefparser::CTndDefinitionParser2::TNameList includeDirectories;
};

bool ParseArguments(int argc, char** argv, SOptions& options) {
  std::vector<TTndString<char>> files;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "-I" && i + 1 < argc) {
      TTndString<char> folder = argv[++i];
      if (!folder.empty() && folder.back() != '/') folder += '/';
      options.includeDirectories.push_back(folder);
    } else if (!argument.empty() && argument[0] == '-') {
      return false;
    } else {
      files.push_back(argument);
    }
  }
  if (files.size() != 2) return false;
  options.input = files[0];
  options.output = files[1];
  return true;
}

void AppendInt32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// False when a count or key length does not fit its signed 32-bit field.
bool EncodeDefinition(const CTndObject& record, std::vector<uint8_t>& out) {
  constexpr size_t kLargestField = std::numeric_limits<int32_t>::max();
  const TndVariantMap& entries = record.GetEntries();
  if (entries.size() > kLargestField) return false;
  out = {0x02, 0x01};
  AppendInt32(out, static_cast<uint32_t>(entries.size()));
  for (const auto& [key, value] : entries) {
    if (key.size() > kLargestField) return false;
    AppendInt32(out, static_cast<uint32_t>(key.size()));
    out.insert(out.end(), key.begin(), key.end());
    value->WriteBinary(out);
  }
  return true;
}

bool WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty() && !platform::fs::IsDirectory(folder.string())) {
    platform::fs::MakeDirectories(folder.string());
  }
  return platform::fs::ReplaceWhole(path, std::as_bytes(std::span(bytes)));
}

int Compile(const SOptions& options) {
  tnddefparser::CTndDefinitionParser2 parser(options.input, {}, options.includeDirectories);
  CTndObject record;
  try {
    parser.Parse(record);
  } catch (const tnddefparser::CTndDefParserException& error) {
    std::fprintf(stderr, "rdfc: %s\n", error.GetFullMessage(parser.GetFileNames()).c_str());
    return 1;
  }
  std::vector<uint8_t> bytes;
  if (!EncodeDefinition(record, bytes)) {
    std::fprintf(stderr, "rdfc: %s: too large for the compiled form\n", options.input.c_str());
    return 1;
  }
  if (!WriteOutput(options.output, bytes)) {
    std::fprintf(stderr, "rdfc: cannot write %s\n", options.output.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  SOptions options;
  if (!ParseArguments(argc, argv, options)) {
    std::fprintf(stderr, "usage: rdfc [-I include-folder]... input.rdf output.rdf.bin\n");
    return 2;
  }
  return Compile(options);
}
