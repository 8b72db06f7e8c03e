#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "foundation/memory_stream.h"
#include "foundation/variant.h"
#include "platform/fs.h"
#include "tests/support/temp_dir.h"

// The sanitizer runtime's allocation hooks; absent (null) without one.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*)) __attribute__((weak));

namespace {

std::vector<uint8_t> Bytes(const std::string& hex) {
  std::vector<uint8_t> bytes;
  std::istringstream in(hex);
  unsigned value = 0;
  while (in >> std::hex >> value) bytes.push_back(static_cast<uint8_t>(value));
  return bytes;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string text;
  char digits[4];
  for (const uint8_t byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02X ", byte);
    text += digits;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

std::vector<uint8_t> Encode(const CTndVariant& value) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(value.WriteBinary(bytes));
  return bytes;
}

CTndVariant Decode(const std::vector<uint8_t>& bytes) {
  TndMemoryBuffer::TndIMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
  CTndVariant value;
  value.ReadBinary(in);
  return value;
}

CTndVariant Strings(std::initializer_list<const char*> texts) {
  CTndVariant vector;
  vector.SetType(CTndVariant::TYPE_VECTOR);
  for (const char* text : texts) vector.PushBack(text);
  return vector;
}

// Records the largest single allocation made while it lives, through the
// sanitizer's hooks (which cannot be removed, so they are installed once).
class CLargestAllocationProbe {
 public:
  CLargestAllocationProbe() {
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks && __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
    m_available = installed;
    s_largest = 0;
    s_recording = true;
  }
  ~CLargestAllocationProbe() { s_recording = false; }

  bool IsAvailable() const { return m_available; }
  size_t Largest() const { return s_largest; }

 private:
  static void OnMalloc(const volatile void*, size_t size) {
    if (s_recording && size > s_largest) s_largest = size;
  }
  static void OnFree(const volatile void*) {}

  // The probing thread's own allocations only: another thread of the
  // program (a sanitizer's runtime among them) allocates what it likes.
  static inline thread_local bool s_recording = false;
  static inline std::atomic<size_t> s_largest = 0;
  bool m_available = false;
};

TEST(CTndVariantBinaryTest, WritesTheExactBytesOfEveryType) {
  TndVariantMap oneKey{{"k", std::make_shared<CTndVariant>(true)}};
  const std::pair<CTndVariant, const char*> cases[] = {
      {CTndVariant(), "01 01 00 00 00 00"},
      {CTndVariant().SetChar('A'), "01 01 01 00 00 00 41"},
      {CTndVariant().SetInt16(-2), "01 01 02 00 00 00 FE FF"},
      {CTndVariant().SetUInt16(0x1234), "01 01 03 00 00 00 34 12"},
      {CTndVariant(1), "01 01 04 00 00 00 01 00 00 00"},
      {CTndVariant().SetUInt32(4294967295u), "01 01 05 00 00 00 FF FF FF FF"},
      {CTndVariant().SetInt64(-2), "01 01 06 00 00 00 FE FF FF FF FF FF FF FF"},
      {CTndVariant().SetUInt64(0x0102030405060708), "01 01 07 00 00 00 08 07 06 05 04 03 02 01"},
      {CTndVariant().SetFloat(1.5f), "01 01 08 00 00 00 00 00 C0 3F"},
      {CTndVariant().SetDouble(-2.0), "01 01 09 00 00 00 00 00 00 00 00 00 00 C0"},
      {CTndVariant(true), "01 01 0A 00 00 00 01"},
      {CTndVariant("ab"), "01 01 0B 00 00 00 02 00 00 00 61 62"},
      {CTndVariant(""), "01 01 0B 00 00 00 00 00 00 00"},
      {Strings({"a"}), "01 01 0C 00 00 00 01 00 00 00 01 01 0B 00 00 00 01 00 00 00 61"},
      {CTndVariant(oneKey), "01 01 0D 00 00 00 01 00 00 00 01 00 00 00 6B 01 01 0A 00 00 00 01"},
      {CTndVariant().SetOpaque(0x1122334455667788), "01 01 0E 00 00 00"},
      {CTndVariant().SetShared(std::make_shared<CTndVariant>(1)), "01 01 0F 00 00 00"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(Hex(Encode(value)), expected);
}

TEST(CTndVariantBinaryTest, WritesMapEntriesInByteOrder) {
  CTndVariant map;
  map.SetKey("\xC3\xA9", 1);
  map.SetKey("b", 2);
  map.SetKey("ab", 3);
  map.SetKey("a", 4);
  const std::vector<uint8_t> bytes = Encode(map);
  const CTndVariant back = Decode(bytes);
  std::string keys;
  for (const auto& [key, value] : back.GetMap()) keys += key + ",";
  EXPECT_EQ(keys, "a,ab,b,\xC3\xA9,");
  EXPECT_EQ(Hex(std::vector<uint8_t>(bytes.begin() + 10, bytes.begin() + 15)), "01 00 00 00 61");
}

TEST(CTndVariantBinaryTest, AppendsToWhatTheVectorHolds) {
  std::vector<uint8_t> bytes{0xAA};
  EXPECT_TRUE(CTndVariant().WriteBinary(bytes));
  EXPECT_EQ(Hex(bytes), "AA 01 01 00 00 00 00");
}

TEST(CTndVariantBinaryTest, EveryTypeReadsBackEqual) {
  CTndVariant tree;
  tree.SetKey("list", Strings({"x", "", "z"}));
  tree.SetKey("nested", tree);
  tree.SetKey("n", -1);
  const CTndVariant cases[] = {
      CTndVariant(),
      CTndVariant().SetChar('\xFF'),
      CTndVariant().SetInt16(-32768),
      CTndVariant().SetUInt16(65535),
      CTndVariant(-1),
      CTndVariant().SetUInt32(4294967295u),
      CTndVariant().SetInt64(std::numeric_limits<int64_t>::min()),
      CTndVariant().SetUInt64(std::numeric_limits<uint64_t>::max()),
      CTndVariant().SetFloat(-0.1f),
      CTndVariant().SetDouble(1e300),
      CTndVariant(false),
      CTndVariant(TTndString<char>("zero\0byte", 9)),
      Strings({"a", "b"}),
      tree,
  };
  for (const CTndVariant& value : cases) {
    const CTndVariant back = Decode(Encode(value));
    EXPECT_EQ(back.GetType(), value.GetType());
    EXPECT_TRUE(back.Equals(value)) << "type " << value.GetType();
  }
  EXPECT_EQ(Decode(Encode(CTndVariant().SetUInt32(4294967295u))).ToUInt64(), 4294967295u);
  EXPECT_EQ(Decode(Encode(CTndVariant(-1))).ToInt64(), -1);
}

TEST(CTndVariantBinaryTest, OpaqueAndSharedReadBackWithoutPayload) {
  for (const CTndVariant& value :
       {CTndVariant().SetOpaque(0x1234), CTndVariant().SetShared(std::make_shared<CTndVariant>(3))}) {
    const CTndVariant back = Decode(Encode(value));
    EXPECT_EQ(back.GetType(), value.GetType());
    EXPECT_EQ(back.GetOpaque(), 0u);
    EXPECT_EQ(back.GetShared(), nullptr);
  }
}

// A map holding the empty key would read back as an empty variant and lose
// every other entry, so the writer leaves that entry out.
TEST(CTndVariantBinaryTest, LeavesOutTheEmptyKey) {
  CTndVariant map;
  map.SetKey("", 1);
  map.SetKey("k", true);
  EXPECT_EQ(Hex(Encode(map)), "01 01 0D 00 00 00 01 00 00 00 01 00 00 00 6B 01 01 0A 00 00 00 01");

  CTndVariant onlyEmpty;
  onlyEmpty.SetKey("", 1);
  const CTndVariant back = Decode(Encode(onlyEmpty));
  EXPECT_EQ(back.GetType(), CTndVariant::TYPE_MAP);
  EXPECT_EQ(back.Count(), 0u);
}

TEST(CTndVariantBinaryTest, WrongHeaderLeavesTheVariantAndConsumesTwoBytes) {
  for (const char* hex : {"01 02 04 00 00 00 01 00 00 00", "02 01 04 00 00 00", "00 00"}) {
    const std::vector<uint8_t> bytes = Bytes(hex);
    TndMemoryBuffer::TndIMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CTndVariant value("kept");
    value.ReadBinary(in);
    EXPECT_EQ(value.GetStringRef(), "kept") << hex;
    EXPECT_EQ(in.Unread().size(), bytes.size() - 2) << hex;
  }
}

TEST(CTndVariantBinaryTest, UnknownTypeCodeReadsEmptyAndConsumesOnlyTheType) {
  for (const char* hex : {"01 01 10 00 00 00 AA", "01 01 FF FF FF FF AA"}) {
    const std::vector<uint8_t> bytes = Bytes(hex);
    TndMemoryBuffer::TndIMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CTndVariant value;
    value.ReadBinary(in);
    EXPECT_EQ(value.GetType(), CTndVariant::TYPE_EMPTY) << hex;
    EXPECT_EQ(in.Unread().size(), 1u) << hex;
  }
}

// A value cut anywhere after its header reads as nothing and fails the
// stream, from a memory block and from any other stream alike.
TEST(CTndVariantBinaryTest, CutValueLeavesTheVariantEmptyAndFailsTheStream) {
  CTndVariant settings;
  settings.SetKey("theme", "dark");
  settings.SetKey("sound", 1);
  const std::vector<uint8_t> theme = Encode(settings);
  const std::vector<uint8_t> strings = Encode(Strings({"first", "second", "third"}));
  const std::vector<uint8_t> cases[] = {
      Bytes("01 01 04 00 00 00 05 01"),
      Bytes("01 01 04 00 00 00"),
      Bytes("01 01 04"),
      Bytes("01 01 0D 00 00 00"),
      Bytes("01 01 0B 00 00 00 04 00 00 00 64 61 72"),
      std::vector<uint8_t>(theme.begin(), theme.end() - 1),
      std::vector<uint8_t>(strings.begin(), strings.begin() + 25),
  };
  for (const std::vector<uint8_t>& bytes : cases) {
    TndMemoryBuffer::TndIMemoryStream memory(bytes.data(), static_cast<uint32_t>(bytes.size()));
    std::istringstream text(std::string(bytes.begin(), bytes.end()));
    for (std::istream* in : {static_cast<std::istream*>(&memory), static_cast<std::istream*>(&text)}) {
      CTndVariant value;
      value.ReadBinary(*in);
      EXPECT_EQ(value.GetType(), CTndVariant::TYPE_EMPTY) << Hex(bytes);
      EXPECT_TRUE(in->fail()) << Hex(bytes);
    }
  }
  EXPECT_TRUE(Decode(theme).Equals(settings));
}

TEST(CTndVariantBinaryTest, CutHeaderLeavesTheVariantAsItWas) {
  CTndVariant value("kept");
  const std::vector<uint8_t> bytes = Bytes("01");
  TndMemoryBuffer::TndIMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
  value.ReadBinary(in);
  EXPECT_EQ(value.GetStringRef(), "kept");
  EXPECT_TRUE(in.fail());
}

TEST(CTndVariantBinaryTest, MapCutBeforeItsLastEntryReadsEmpty) {
  CTndVariant settings;
  settings.SetKey("a", 1);
  settings.SetKey("b", "two");
  settings.SetKey("c", true);
  const std::vector<uint8_t> whole = Encode(settings);
  const size_t lastEntry = whole.size() - (4 + 1 + 7);
  for (const size_t length : {lastEntry, lastEntry - 3, size_t{12}}) {
    const CTndVariant value = Decode(std::vector<uint8_t>(whole.begin(), whole.begin() + length));
    EXPECT_EQ(value.GetType(), CTndVariant::TYPE_EMPTY) << length;
  }
  EXPECT_TRUE(Decode(whole).Equals(settings));
}

TEST(CTndVariantBinaryTest, ZeroOrNegativeKeyLengthEmptiesTheMapAndStopsThere) {
  for (const char* length : {"00 00 00 00", "FF FF FF FF"}) {
    // {a: 1, <bad key>, b: 2} inside a vector, followed by a second element.
    const std::vector<uint8_t> bytes =
        Bytes(std::string("01 01 0C 00 00 00 02 00 00 00 "
                          "01 01 0D 00 00 00 03 00 00 00 01 00 00 00 61 01 01 04 00 00 00 01 00 00 00 ") +
              length + " 01 00 00 00 62 01 01 04 00 00 00 02 00 00 00");
    TndMemoryBuffer::TndIMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CTndVariant value;
    value.ReadBinary(in);
    ASSERT_EQ(value.Count(), 2u) << length;
    EXPECT_EQ(value.GetVector()[0]->GetType(), CTndVariant::TYPE_EMPTY) << length;
    // The rest of the bad map was read as the vector's second element.
    EXPECT_EQ(value.GetVector()[1]->GetType(), CTndVariant::TYPE_EMPTY) << length;
    EXPECT_EQ(in.Unread().size(), 13u) << length;
  }
}

TEST(CTndVariantBinaryTest, DuplicateKeyKeepsTheFirstValue) {
  const CTndVariant value =
      Decode(Bytes("01 01 0D 00 00 00 02 00 00 00 "
                   "01 00 00 00 6B 01 01 04 00 00 00 01 00 00 00 "
                   "01 00 00 00 6B 01 01 04 00 00 00 02 00 00 00"));
  ASSERT_EQ(value.Count(), 1u);
  EXPECT_EQ(value.GetMap().at("k")->ToInt32(), 1);
}

TEST(CTndVariantBinaryTest, NegativeLengthsAndCountsActAsZero) {
  const CTndVariant text = Decode(Bytes("01 01 0B 00 00 00 FE FF FF FF 61"));
  EXPECT_EQ(text.GetType(), CTndVariant::TYPE_STRING);
  EXPECT_EQ(text.GetStringRef(), "");
  const CTndVariant vector = Decode(Bytes("01 01 0C 00 00 00 00 00 00 80"));
  EXPECT_EQ(vector.GetType(), CTndVariant::TYPE_VECTOR);
  EXPECT_EQ(vector.Count(), 0u);
  const CTndVariant map = Decode(Bytes("01 01 0D 00 00 00 FF FF FF FF"));
  EXPECT_EQ(map.GetType(), CTndVariant::TYPE_MAP);
  EXPECT_EQ(map.Count(), 0u);
}

// Lengths and counts far beyond the data: the read ends with a small result
// and never asks for the memory the length announces.
TEST(CTndVariantBinaryTest, OversizedLengthsCostNoMoreThanTheData) {
  struct SCase {
    const char* hex;
    int32_t type;
    size_t countAtMost;
  };
  // Each runs past the end of its data, so each reads empty.
  const SCase cases[] = {
      {"01 01 0B 00 00 00 FF FF FF 7F", CTndVariant::TYPE_EMPTY, 0},
      {"01 01 0B 00 00 00 FF FF FF 7F 61 62 63", CTndVariant::TYPE_EMPTY, 0},
      {"01 01 0C 00 00 00 FF FF FF 7F", CTndVariant::TYPE_EMPTY, 0},
      {"01 01 0D 00 00 00 FF FF FF 7F 01 00 00 00 61", CTndVariant::TYPE_EMPTY, 0},
      {"01 01 0D 00 00 00 01 00 00 00 FF FF FF 7F 61 01 01 04 00 00 00 01 00 00 00", CTndVariant::TYPE_EMPTY, 0},
  };
  for (const SCase& c : cases) {
    const std::vector<uint8_t> bytes = Bytes(c.hex);
    CTndVariant value;
    {
      CLargestAllocationProbe probe;
      value = Decode(bytes);
      if (probe.IsAvailable()) {
        EXPECT_LT(probe.Largest(), 4096u) << c.hex;
      }
    }
    EXPECT_EQ(value.GetType(), c.type) << c.hex;
    EXPECT_LE(std::max(value.Count(), value.GetStringRef().size()), c.countAtMost) << c.hex;
  }
}

TEST(CTndVariantBinaryTest, DeepNestingIsCutWithoutExhaustingTheStack) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 100000; ++i) {
    const std::vector<uint8_t> level = Bytes("01 01 0C 00 00 00 01 00 00 00");
    bytes.insert(bytes.end(), level.begin(), level.end());
  }
  // Too deep to be real data: read as nothing, and the stream fails.
  TndMemoryBuffer::TndIMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
  CTndVariant value;
  value.ReadBinary(in);
  EXPECT_EQ(value.GetType(), CTndVariant::TYPE_EMPTY);
  EXPECT_TRUE(in.fail());
}

// Nested vectors that each announce a huge count, cut short: the read ends
// without padding every level out to its count, and gives nothing.
TEST(CTndVariantBinaryTest, TruncatedNestedCountsCannotMultiplyTheElements) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 500; ++i) {
    const std::vector<uint8_t> level = Bytes("01 01 0C 00 00 00 40 42 0F 00");
    bytes.insert(bytes.end(), level.begin(), level.end());
  }
  const CTndVariant value = Decode(bytes);
  EXPECT_EQ(value.GetType(), CTndVariant::TYPE_EMPTY);
}

TEST(CTndVariantBinaryTest, ReadsConsecutiveVariantsFromOneStream) {
  std::vector<uint8_t> bytes = Encode(CTndVariant("one"));
  const std::vector<uint8_t> second = Encode(CTndVariant(2));
  bytes.insert(bytes.end(), second.begin(), second.end());

  TndMemoryBuffer::TndIMemoryStream memory(bytes.data(), static_cast<uint32_t>(bytes.size()));
  std::istringstream text(std::string(bytes.begin(), bytes.end()));
  for (std::istream* in : {static_cast<std::istream*>(&memory), static_cast<std::istream*>(&text)}) {
    CTndVariant first;
    CTndVariant next;
    first.ReadBinary(*in);
    EXPECT_TRUE(in->good());
    next.ReadBinary(*in);
    EXPECT_EQ(first.GetStringRef(), "one");
    EXPECT_EQ(next.ToInt32(), 2);
    EXPECT_EQ(in->peek(), std::char_traits<char>::eof());
    CTndVariant past;
    past.ReadBinary(*in);
    EXPECT_EQ(past.GetType(), CTndVariant::TYPE_EMPTY);
    EXPECT_TRUE(in->fail());
  }
}

TEST(CTndVariantBinaryTest, SerializeAndDeserializeRoundTrip) {
  const CTempDir dir;
  CTndVariant settings;
  settings.SetKey("volume", 0.5f);
  settings.SetKey("name", "Ann");
  settings.SetKey("seats", Strings({"1", "2"}));
  const TTndString<char> path = dir.Path() + "settings.dat";

  ASSERT_TRUE(settings.Serialize(path));
  CTndVariant back;
  back.Deserialize(path);
  EXPECT_TRUE(back.Equals(settings));

  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> stored{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_EQ(stored, Encode(settings));
}

TEST(CTndVariantBinaryTest, SerializeReplacesALongerFileWhole) {
  const CTempDir dir;
  const std::string path = dir.WriteFile("settings.dat", std::string(1000, 'x'));
  ASSERT_TRUE(CTndVariant(1).Serialize(path));
  CTndVariant back;
  back.Deserialize(path);
  EXPECT_EQ(back.GetType(), CTndVariant::TYPE_INT32);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 10);
}

TEST(CTndVariantBinaryTest, SerializeIntoAFolderThatCannotBeMadeFails) {
  const CTempDir dir;
  const std::string blocker = dir.WriteFile("plain-file", "x");
  EXPECT_FALSE(CTndVariant(1).Serialize(blocker + "/settings.dat"));
}

TEST(CTndVariantBinaryTest, DeserializeOfACutFileLeavesTheVariantEmpty) {
  const CTempDir dir;
  const std::vector<uint8_t> whole = Encode(CTndVariant("dark"));
  const std::string path = dir.WriteFile("cut.dat", std::string(whole.begin(), whole.end() - 1));
  CTndVariant value;
  value.Deserialize(path);
  EXPECT_EQ(value.GetType(), CTndVariant::TYPE_EMPTY);
}

TEST(CTndVariantBinaryTest, DeserializeLeavesTheVariantForMissingEmptyOrForeignFiles) {
  const CTempDir dir;
  const std::string cases[] = {
      dir.Path() + "missing.dat",
      dir.WriteFile("empty.dat", ""),
      dir.WriteFile("foreign.dat", "PK\x03\x04 not a variant"),
  };
  for (const std::string& path : cases) {
    CTndVariant value("untouched");
    value.Deserialize(path);
    EXPECT_EQ(value.GetStringRef(), "untouched") << path;
  }
}

// The child dies at the last moment before the new file takes the old one's
// place; the old settings must still be there, whole.
TEST(CTndVariantBinaryTest, SerializeKilledMidwayLeavesTheOldFileWhole) {
  const CTempDir dir;
  CTndVariant old;
  old.SetKey("kept", "old settings");
  const std::string path = dir.Path() + "settings.dat";
  ASSERT_TRUE(old.Serialize(path));

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::fs::SetBeforeReplaceHookForTests([] { raise(SIGKILL); });
    CTndVariant replacement;
    replacement.SetKey("new", std::string(100000, 'n'));
    replacement.Serialize(path);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  CTndVariant back;
  back.Deserialize(path);
  EXPECT_TRUE(back.Equals(old));
}

TEST(TndIMemoryStreamTest, ReadsTheBlockInPlaceAndFailsPastItsEnd) {
  const char block[] = {'a', 'b', 'c'};
  TndMemoryBuffer::TndIMemoryStream in(block, 3);
  EXPECT_EQ(in.Unread().data(), reinterpret_cast<const uint8_t*>(block));

  char read[4] = {};
  in.read(read, 2);
  EXPECT_EQ(in.gcount(), 2);
  EXPECT_STREQ(read, "ab");
  EXPECT_TRUE(in.good());
  in.read(read, 2);
  EXPECT_EQ(in.gcount(), 1);
  EXPECT_TRUE(in.eof());
  EXPECT_TRUE(in.fail());
  in.clear();
  EXPECT_EQ(in.get(), std::char_traits<char>::eof());
}

TEST(TndIMemoryStreamTest, AnEmptyBlockDeliversNothing) {
  TndMemoryBuffer::TndIMemoryStream in(nullptr, 0);
  CTndVariant value("kept");
  value.ReadBinary(in);
  EXPECT_EQ(value.GetStringRef(), "kept");
  EXPECT_TRUE(in.eof());
  EXPECT_TRUE(in.fail());
}

}  // namespace
