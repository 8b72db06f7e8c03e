#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/path_resolver.h"
#include "foundation/variant.h"
#include "tests/support/fake_home.h"

namespace {

using TBytes = std::vector<uint8_t>;

void AppendInt32(TBytes& out, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

void AppendEntry(TBytes& out, const std::string& key, const CTndVariant& value) {
  AppendInt32(out, static_cast<int32_t>(key.size()));
  out.insert(out.end(), key.begin(), key.end());
  value.WriteBinary(out);
}

TBytes Header(int32_t count) {
  TBytes out = {0x02, 0x01};
  AppendInt32(out, count);
  return out;
}

bool Load(CTndObject& record, const TBytes& bytes) {
  return record.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size()));
}

CTndVariant AsMap(const CTndObject& record) { return CTndVariant(record.GetEntries()); }

TEST(CTndObjectLoadBinaryDefinition, LoadsTheListedLayout) {
  // {a: int32 1, b: "ab", m: {k: true}}, written out by hand.
  const TBytes bytes = {
      0x02, 0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 'a',  0x01, 0x01, 0x04, 0x00, 0x00, 0x00,
      0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 'b',  0x01, 0x01, 0x0B, 0x00, 0x00, 0x00, 0x02, 0x00,
      0x00, 0x00, 'a',  'b',  0x01, 0x00, 0x00, 0x00, 'm',  0x01, 0x01, 0x0D, 0x00, 0x00, 0x00, 0x01, 0x00,
      0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 'k',  0x01, 0x01, 0x0A, 0x00, 0x00, 0x00, 0x01, 0xEE, 0xEE,  // after the last
                                                                                                       // entry: never
                                                                                                       // read
  };
  CTndObject record;
  ASSERT_TRUE(Load(record, bytes));

  CTndVariant expected;
  expected.SetKey("a", 1);
  expected.SetKey("b", "ab");
  expected.GetOrAdd("m")->SetKey("k", true);
  EXPECT_TRUE(AsMap(record).Equals(expected));
  EXPECT_EQ(record.GetEntries().at("a")->GetType(), CTndVariant::TYPE_INT32);
}

TEST(CTndObjectLoadBinaryDefinition, RefusesWhatIsNoCompiledDefinition) {
  const CTndVariant lone(7);
  TBytes loneVariant;
  lone.WriteBinary(loneVariant);
  struct SCase {
    const char* name;
    TBytes bytes;
  };
  const SCase cases[] = {
      {"one byte", {0x02}},
      {"lone binary variant", loneVariant},
      {"wrong second header byte", {0x02, 0x02, 0x01, 0x00, 0x00, 0x00}},
  };
  for (const SCase& c : cases) {
    CTndObject record;
    record.SetInt("kept", 1);
    EXPECT_FALSE(Load(record, c.bytes)) << c.name;
    EXPECT_EQ(record.GetEntries().size(), 1u) << c.name;
  }
  CTndObject record;
  const TBytes valid = Header(0);
  EXPECT_FALSE(record.LoadBinaryDefinition(nullptr, 6));
  EXPECT_FALSE(record.LoadBinaryDefinition(valid.data(), 0));
  EXPECT_FALSE(record.LoadBinaryDefinition(valid.data(), -6));
}

TEST(CTndObjectLoadBinaryDefinition, LoadsNothingForNoEntries) {
  for (const int32_t count : {0, -1, std::numeric_limits<int32_t>::min()}) {
    TBytes bytes = Header(count);
    AppendEntry(bytes, "x", CTndVariant(1));
    CTndObject record;
    EXPECT_TRUE(Load(record, bytes)) << count;
    EXPECT_TRUE(record.GetEntries().empty()) << count;
  }
}

TEST(CTndObjectLoadBinaryDefinition, AddsToRecordKeepingExistingKeys) {
  TBytes bytes = Header(2);
  AppendEntry(bytes, "a", CTndVariant("from file"));
  AppendEntry(bytes, "b", CTndVariant(2));
  CTndObject record;
  record.SetString("a", "before");
  record.SetInt("c", 3);
  ASSERT_TRUE(Load(record, bytes));

  CTndVariant expected;
  expected.SetKey("a", "before");
  expected.SetKey("b", 2);
  expected.SetKey("c", 3);
  EXPECT_TRUE(AsMap(record).Equals(expected));
}

TEST(CTndObjectLoadBinaryDefinition, SkipsEmptyValuesOnly) {
  TBytes bytes = Header(5);
  AppendEntry(bytes, "empty", CTndVariant());
  AppendEntry(bytes, "text", CTndVariant(""));
  AppendEntry(bytes, "map", CTndVariant(TndVariantMap()));
  AppendEntry(bytes, "", CTndVariant(5));
  // A value whose variant header is wrong reads as empty.
  AppendInt32(bytes, 3);
  bytes.insert(bytes.end(), {'b', 'a', 'd', 0x07, 0x07});
  CTndObject record;
  ASSERT_TRUE(Load(record, bytes));

  const TndVariantMap& entries = record.GetEntries();
  EXPECT_EQ(entries.size(), 3u);
  EXPECT_FALSE(entries.count("empty"));
  EXPECT_FALSE(entries.count("bad"));
  ASSERT_TRUE(entries.count("text"));
  EXPECT_EQ(entries.at("text")->GetType(), CTndVariant::TYPE_STRING);
  ASSERT_TRUE(entries.count("map"));
  EXPECT_EQ(entries.at("map")->GetType(), CTndVariant::TYPE_MAP);
  ASSERT_TRUE(entries.count(""));
  EXPECT_EQ(entries.at("")->ToInt32(), 5);
}

TEST(CTndObjectLoadBinaryDefinition, KeepsCompleteEntriesOfTruncatedData) {
  TBytes bytes = Header(2);
  AppendEntry(bytes, "first", CTndVariant(11));
  const size_t firstEnd = bytes.size();
  CTndVariant second;
  second.SetKey("deep", "value");
  AppendEntry(bytes, "second", second);

  for (size_t cut = 2; cut < bytes.size(); ++cut) {
    const TBytes head(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    CTndObject record;
    EXPECT_TRUE(Load(record, head)) << cut;
    EXPECT_EQ(record.GetEntries().count("first"), cut >= firstEnd ? 1u : 0u) << cut;
    EXPECT_EQ(record.GetEntries().size(), cut >= firstEnd ? 1u : 0u) << cut;
  }
}

TEST(CTndObjectLoadBinaryDefinition, StopsAtLengthsTheDataCannotHold) {
  struct SCase {
    const char* name;
    int32_t count;
    int32_t keyLength;
  };
  const SCase cases[] = {
      {"key longer than the data", 2, std::numeric_limits<int32_t>::max()},
      {"negative key length", 2, -1},
      {"most negative key length", 2, std::numeric_limits<int32_t>::min()},
      {"count far beyond the data", std::numeric_limits<int32_t>::max(), 0},
  };
  for (const SCase& c : cases) {
    TBytes bytes = Header(c.count);
    AppendEntry(bytes, "ok", CTndVariant(1));
    if (c.keyLength != 0) {
      AppendInt32(bytes, c.keyLength);
      bytes.insert(bytes.end(), {'k', 0x01, 0x01, 0x04, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00});
    }
    CTndObject record;
    EXPECT_TRUE(Load(record, bytes)) << c.name;
    ASSERT_EQ(record.GetEntries().size(), 1u) << c.name;
    EXPECT_TRUE(record.GetEntries().count("ok")) << c.name;
  }
}

// The parser's root file as a compiled definition, on a real file in the app folder.
class CTndDefinitionParser2LoadBinary : public testing::Test {
 protected:
  CTndDefinitionParser2LoadBinary() {
    CTndPathResolver::GetInstance()->ResetForTests();
    CTndPathResolver::GetInstance()->SetApplicationName("MorvikPoker");
  }
  ~CTndDefinitionParser2LoadBinary() override { CTndPathResolver::GetInstance()->ResetForTests(); }

  void WriteAppFile(const std::string& name, const TBytes& bytes) const {
    m_home.WriteFile("app/" + name, std::string(bytes.begin(), bytes.end()));
  }

  CFakeHome m_home;
};

TEST_F(CTndDefinitionParser2LoadBinary, LoadsTheRootFile) {
  TBytes bytes = Header(1);
  AppendEntry(bytes, "layout", CTndVariant("table"));
  WriteAppFile("assets/table.rdf.bin", bytes);

  tnddefparser::CTndDefinitionParser2 parser("app:/assets/table.rdf.bin");
  CTndObject record;
  ASSERT_TRUE(parser.LoadBinary(record));
  TTndString<char> layout;
  ASSERT_TRUE(record.GetString("layout", layout));
  EXPECT_EQ(layout, "table");
}

TEST_F(CTndDefinitionParser2LoadBinary, AnswersWhetherRecordHoldsMembers) {
  WriteAppFile("none.rdf.bin", Header(0));
  WriteAppFile("zero.rdf.bin", {});
  WriteAppFile("short.rdf.bin", {0x02});
  for (const char* path : {"app:/none.rdf.bin", "app:/zero.rdf.bin", "app:/short.rdf.bin", "app:/missing.rdf.bin"}) {
    tnddefparser::CTndDefinitionParser2 parser(path);
    CTndObject empty;
    EXPECT_FALSE(parser.LoadBinary(empty)) << path;
    CTndObject holding;
    holding.SetInt("already", 1);
    EXPECT_EQ(parser.LoadBinary(holding), std::string(path) != "app:/missing.rdf.bin") << path;
  }
}

TEST_F(CTndDefinitionParser2LoadBinary, MemoryParserHasNoFile) {
  tnddefparser::CTndDefinitionParser2 parser("{a: 1}", 0);
  CTndObject record;
  record.SetInt("already", 1);
  EXPECT_FALSE(parser.LoadBinary(record));
}

}  // namespace
