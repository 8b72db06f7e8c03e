#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace clipboard = platform::clipboard;

class ClipboardTest : public ::testing::Test {
 protected:
  ClipboardTest() { clipboard::Empty(); }
  ~ClipboardTest() override { clipboard::Empty(); }
};

TEST_F(ClipboardTest, UnitsComeBackExactlyAsPut) {
  const std::u16string text{u'a', 0, 0xD83D, 0xDE00, 0xDC00, u'z'};  // a NUL and a lone surrogate kept
  ASSERT_TRUE(clipboard::PutUnits(text));
  EXPECT_EQ(clipboard::GetUnits(), text);
  EXPECT_FALSE(clipboard::GetBytes().has_value());
}

TEST_F(ClipboardTest, BytesComeBackUnconvertedAsPut) {
  const std::string bytes{"caf\xE9\0\xFF", 6};  // not UTF-8, with a NUL
  ASSERT_TRUE(clipboard::PutBytes(bytes));
  EXPECT_EQ(clipboard::GetBytes(), bytes);
  EXPECT_FALSE(clipboard::GetUnits().has_value());
}

TEST_F(ClipboardTest, PuttingEitherFormReplacesTheWholeContent) {
  clipboard::PutBytes("old");
  clipboard::PutUnits(u"new");
  EXPECT_FALSE(clipboard::GetBytes().has_value());
  EXPECT_EQ(clipboard::GetUnits(), u"new");

  clipboard::PutBytes("newer");
  EXPECT_FALSE(clipboard::GetUnits().has_value());
  EXPECT_EQ(clipboard::GetBytes(), "newer");
}

TEST_F(ClipboardTest, EmptyHoldsNothingWhileAnEmptyTextIsContent) {
  EXPECT_FALSE(clipboard::GetUnits().has_value());
  EXPECT_FALSE(clipboard::GetBytes().has_value());
  clipboard::PutUnits(u"");
  EXPECT_EQ(clipboard::GetUnits(), u"");
  clipboard::Empty();
  EXPECT_FALSE(clipboard::GetUnits().has_value());
}

}  // namespace
