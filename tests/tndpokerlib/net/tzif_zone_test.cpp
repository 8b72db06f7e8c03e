#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tndpokerlib/net/tzif_zone.h"

namespace tndpokerlib {
namespace {

// Europe/Paris as the system's time-zone database ships it.
class CTndTzifZoneTest : public testing::Test {
 protected:
  void SetUp() override {
    std::ifstream file("/usr/share/zoneinfo/Europe/Paris", std::ios::binary);
    m_bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    ASSERT_GT(m_bytes.size(), 44u * 2) << "tzdata is not installed";
  }

  // Offset of the second (64-bit) header.
  size_t SecondHeader() const {
    auto count = [&](size_t at) {
      return uint64_t{m_bytes[at]} << 24 | uint64_t{m_bytes[at + 1]} << 16 | uint64_t{m_bytes[at + 2]} << 8 |
             m_bytes[at + 3];
    };
    const uint64_t isUt = count(20), isStd = count(24), leap = count(28), times = count(32), types = count(36),
                   chars = count(40);
    return 44 + times * 5 + types * 6 + chars + leap * 8 + isStd + isUt;
  }

  bool Parses(const std::vector<uint8_t>& bytes) {
    CTndTzifZone zone;
    return zone.Parse(bytes.data(), bytes.size());
  }

  std::vector<uint8_t> m_bytes;
};

TEST_F(CTndTzifZoneTest, ParsesTheSystemFileAndEvaluatesBeforeTheFirstTransition) {
  CTndTzifZone zone;
  ASSERT_TRUE(zone.Parse(m_bytes.data(), m_bytes.size()));
  int32_t offsetSeconds = 0;
  std::string abbreviation;

  // 1800-01-01: Paris mean time, +0:09:21.
  zone.Evaluate(-5364662400, offsetSeconds, abbreviation);

  EXPECT_EQ(offsetSeconds, 561);
  EXPECT_EQ(abbreviation, "LMT");
}

TEST_F(CTndTzifZoneTest, RefusesDamagedFiles) {
  const size_t second = SecondHeader();
  struct SDamage {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<SDamage> damages;
  auto damaged = [&](const char* what, auto change) {
    std::vector<uint8_t> bytes = m_bytes;
    change(bytes);
    damages.push_back({what, std::move(bytes)});
  };
  damaged("wrong magic", [](auto& b) { b[0] = 'X'; });
  damaged("version 1 only", [](auto& b) { b[4] = 0; });
  damaged("second header version 1", [&](auto& b) { b[second + 4] = 0; });
  damaged("truncated data", [&](auto& b) { b.resize(second + 44 + 100); });
  damaged("truncated header", [](auto& b) { b.resize(30); });
  damaged("footer without closing newline", [](auto& b) { b.pop_back(); });
  damaged("footer not a rule", [](auto& b) { b.insert(b.end() - 1, '!'); });
  damaged("transition count past the data", [&](auto& b) { b[second + 32] = 0x7F; });
  damaged("no local time types", [&](auto& b) {
    for (size_t i = 36; i < 40; ++i) b[second + i] = 0;
  });
  damaged("transition type out of range", [&](auto& b) {
    const size_t times = size_t{b[second + 34]} << 8 | b[second + 35];
    b[second + 44 + times * 8] = 0xFF;
  });

  for (const SDamage& damage : damages) EXPECT_FALSE(Parses(damage.bytes)) << damage.what;
}

TEST_F(CTndTzifZoneTest, RefusedParseKeepsTheZoneItHad) {
  CTndTzifZone zone;
  ASSERT_TRUE(zone.Parse(m_bytes.data(), m_bytes.size()));
  std::vector<uint8_t> truncated(m_bytes.begin(), m_bytes.begin() + 60);

  EXPECT_FALSE(zone.Parse(truncated.data(), truncated.size()));

  int32_t offsetSeconds = 0;
  std::string abbreviation;
  zone.Evaluate(1719792000, offsetSeconds, abbreviation);
  EXPECT_EQ(abbreviation, "CEST");
}

TEST_F(CTndTzifZoneTest, LoadFileRefusesMissingFilesAndFolders) {
  CTndTzifZone zone;
  EXPECT_FALSE(zone.LoadFile("/usr/share/zoneinfo/No/Such_Zone"));
  EXPECT_FALSE(zone.LoadFile("/usr/share/zoneinfo/Europe"));
  EXPECT_TRUE(zone.LoadFile("/usr/share/zoneinfo/Europe/Paris"));
}

}  // namespace
}  // namespace tndpokerlib
