#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/variant.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/run_program.h"

namespace {

const std::string kRdfcDataDir = TND_TEST_DATA_DIR "/rdfc/";

int RunRdfc(const std::vector<std::string>& arguments, const std::string& stderrPath) {
  return RunProgram(TND_RDFC_PATH, arguments, stderrPath);
}

using tndtest::ReadFile;

std::vector<uint8_t> BinaryOf(const CTndObject& record) {
  std::vector<uint8_t> bytes;
  CTndVariant(record.GetEntries()).WriteBinary(bytes);
  return bytes;
}

class RdfcTest : public testing::Test {
 protected:
  std::string Temp(const std::string& name) const { return m_temp.Path() + name; }

  CTempDir m_temp;
};

TEST_F(RdfcTest, CompiledFilesLoadAsTheirText) {
  std::vector<std::filesystem::path> sources;
  for (const auto& entry : std::filesystem::directory_iterator(kRdfcDataDir)) {
    if (entry.path().extension() == ".rdf") sources.push_back(entry.path());
  }
  ASSERT_GE(sources.size(), 3u);

  for (const std::filesystem::path& source : sources) {
    const std::string output = Temp("out/assets/" + source.filename().string() + ".bin");
    ASSERT_EQ(RunRdfc({"-I", kRdfcDataDir, source.string(), output}, Temp("stderr.txt")), 0)
        << source << ": " << ReadFile(Temp("stderr.txt"));

    const tnddefparser::CTndDefinitionParser2::TNameList noDefines;
    tnddefparser::CTndDefinitionParser2 textParser(source.string(), noDefines, {kRdfcDataDir});
    CTndObject parsed;
    ASSERT_TRUE(textParser.Parse(parsed)) << source;
    tnddefparser::CTndDefinitionParser2 binaryParser(output);
    CTndObject loaded;
    EXPECT_EQ(binaryParser.LoadBinary(loaded), !parsed.GetEntries().empty()) << source;

    EXPECT_TRUE(CTndVariant(loaded.GetEntries()).Equals(CTndVariant(parsed.GetEntries()))) << source;
    // Byte-identical binary forms: same keys, order, types and values.
    EXPECT_EQ(BinaryOf(loaded), BinaryOf(parsed)) << source;
  }
}

TEST_F(RdfcTest, ResolvesIncludesAndDirectivesFromTheFile) {
  const std::string output = Temp("table_layout.rdf.bin");
  ASSERT_EQ(RunRdfc({kRdfcDataDir + "table_layout.rdf", output}, Temp("stderr.txt")), 0)
      << ReadFile(Temp("stderr.txt"));
  tnddefparser::CTndDefinitionParser2 parser(output);
  CTndObject layout;
  ASSERT_TRUE(parser.LoadBinary(layout));

  CTndVariant* colors = nullptr;
  ASSERT_TRUE(layout.GetPtr("colors", &colors));
  CTndVariant* overlay = nullptr;
  ASSERT_TRUE(colors->TryGet("overlay", &overlay));
  EXPECT_EQ(overlay->GetMap().at("alpha")->ToInt32(), 204);
  CTndVariant* chat = nullptr;
  ASSERT_TRUE(layout.GetPtr("chat", &chat));
  EXPECT_EQ(chat->GetMap().at("lines")->ToInt32(), 6);
}

TEST_F(RdfcTest, WritesHeaderCountAndKeyedEntries) {
  const std::string output = Temp("startup.rdf.bin");
  ASSERT_EQ(RunRdfc({kRdfcDataDir + "startup.rdf", output}, Temp("stderr.txt")), 0);
  const std::string bytes = ReadFile(output);
  // 02 01, four entries, then the first key in byte order: "module".
  ASSERT_GE(bytes.size(), 16u);
  EXPECT_EQ(bytes.substr(0, 6), std::string("\x02\x01\x04\x00\x00\x00", 6));
  EXPECT_EQ(bytes.substr(6, 10), std::string("\x06\x00\x00\x00module", 10));
  EXPECT_EQ(bytes.substr(16, 2), "\x01\x01");
}

TEST_F(RdfcTest, RefusesBrokenTextAndKeepsOldOutput) {
  const std::string output = Temp("unclosed.rdf.bin");
  m_temp.WriteFile("unclosed.rdf.bin", "old");
  EXPECT_EQ(RunRdfc({kRdfcDataDir + "errors/unclosed.rdf", output}, Temp("stderr.txt")), 1);
  const std::string message = ReadFile(Temp("stderr.txt"));
  EXPECT_NE(message.find("unclosed.rdf'"), std::string::npos) << message;
  EXPECT_NE(message.find("in line 4"), std::string::npos) << message;
  EXPECT_EQ(ReadFile(output), "old");
  for (const auto& entry : std::filesystem::directory_iterator(m_temp.Path())) {
    EXPECT_TRUE(entry.path().filename() == "unclosed.rdf.bin" || entry.path().filename() == "stderr.txt")
        << entry.path();
  }
}

TEST_F(RdfcTest, RefusesBadArguments) {
  struct SCase {
    std::vector<std::string> arguments;
    int expectedStatus;
  };
  const SCase cases[] = {
      {{}, 2},
      {{kRdfcDataDir + "startup.rdf"}, 2},
      {{"-x", kRdfcDataDir + "startup.rdf", Temp("x.bin")}, 2},
      {{kRdfcDataDir + "missing.rdf", Temp("missing.rdf.bin")}, 1},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(RunRdfc(c.arguments, Temp("stderr.txt")), c.expectedStatus) << testing::PrintToString(c.arguments);
    EXPECT_FALSE(ReadFile(Temp("stderr.txt")).empty());
  }
  EXPECT_FALSE(std::filesystem::exists(Temp("missing.rdf.bin")));
}

}  // namespace
