#include "foundation/base64.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::string Base64Encoded(const std::string& bytes) {
  std::vector<unsigned char> text(4 * ((bytes.size() + 2) / 3) + 1);
  const int length = EVP_EncodeBlock(text.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<int>(bytes.size()));
  return std::string(reinterpret_cast<const char*>(text.data()), static_cast<size_t>(length));
}

TEST(Base64DecodeTest, RoundTripsEveryLengthAndByteValue) {
  std::mt19937 random(7);
  for (size_t length = 0; length < 70; ++length) {
    std::string bytes(length, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    std::string decoded = "stale";
    ASSERT_TRUE(TndBase64Decode(Base64Encoded(bytes), decoded)) << length;
    EXPECT_EQ(bytes, decoded) << length;
  }
  std::string all;
  for (int value = 0; value < 256; ++value) all.push_back(static_cast<char>(value));
  std::string decoded;
  ASSERT_TRUE(TndBase64Decode(Base64Encoded(all), decoded));
  EXPECT_EQ(all, decoded);
}

TEST(Base64DecodeTest, AcceptsBlanksAndMissingPaddingAndRefusesEverythingElse) {
  struct SCase {
    const char* text;
    bool valid;
    const char* bytes;
  };
  const SCase cases[] = {
      {"", true, ""},
      {"aGVsbG8=", true, "hello"},
      {"aGVsbG8", true, "hello"},
      {"aGVs\r\nbG8g\n d29y bGQ=\n", true, "hello world"},
      {"aGk=", true, "hi"},
      {"aA==", true, "h"},
      {"aA", true, "h"},
      {"aGVsbG8=\n", true, "hello"},
      {"aGVsbG8-", false, ""},
      {"aGVs_G8=", false, ""},
      {"aGVsbG8=aGk=", false, "data after the padding"},
      {"aGVsbG8==", false, "more padding than the group needs"},
      {"aA=", false, "too little padding"},
      {"a", false, "a lone character"},
      {"a===", false, ""},
      {"====", false, ""},
      {"aB==", false, "leftover bits"},
      {"aGVsbG9=", false, "leftover bits"},
      {"\xc3\xa9", false, "UTF-8"},
  };
  for (const SCase& c : cases) {
    std::string decoded = "stale";
    EXPECT_EQ(c.valid, TndBase64Decode(c.text, decoded)) << c.text;
    if (c.valid) {
      EXPECT_EQ(c.bytes, decoded) << c.text;
    } else {
      EXPECT_EQ("", decoded) << c.text;
    }
  }
  std::string decoded;
  EXPECT_FALSE(TndBase64Decode(std::string("aGVs\0bG8=", 9), decoded)) << "a NUL inside";
}

}  // namespace
