#include "libvint/display/display_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/variant.h"
#include "libvint/display/display_object.h"

namespace {

using libvint::CDisplayObject;
using libvint::IDisplayObject;

CTndVariant Array(std::initializer_list<int32_t> values) {
  CTndVariant array;
  array.SetType(CTndVariant::TYPE_VECTOR);
  for (int32_t value : values) array.PushBack(value);
  return array;
}

// root[a[a0 a1[a10]] b]
class CChildPathTest : public testing::Test {
 protected:
  CChildPathTest() {
    for (auto* node : {&m_root, &m_a, &m_b, &m_a0, &m_a1, &m_a10}) {
      *node = std::make_shared<CDisplayObject>();
    }
    m_root->AddChild(m_a);
    m_root->AddChild(m_b);
    m_a->AddChild(m_a0);
    m_a->AddChild(m_a1);
    m_a1->AddChild(m_a10);
  }
  std::shared_ptr<CDisplayObject> m_root, m_a, m_b, m_a0, m_a1, m_a10;
};

TEST_F(CChildPathTest, IndexPathWalksChildByChild) {
  const struct {
    const char* path;
    const CDisplayObject* expected;
  } cases[] = {
      {"0", m_a.get()}, {"1", m_b.get()},  {"0/1", m_a1.get()},  {"0/1/0", m_a10.get()}, {"00/01", m_a1.get()},
      {"x", m_a.get()}, {"", nullptr},     {"2", nullptr},       {"0/2", nullptr},       {"-1", nullptr},
      {"1/0", nullptr}, {"0//1", nullptr}, {"0/1/0/0", nullptr},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.path);
    const std::shared_ptr<IDisplayObject> found = libvint::TndGetChildByIndexPath(m_root.get(), entry.path);
    EXPECT_EQ(found.get(), static_cast<const IDisplayObject*>(entry.expected));
  }
  EXPECT_EQ(libvint::TndGetChildByIndexPath(nullptr, "0"), nullptr);
}

TEST_F(CChildPathTest, IndexListWalksTheSameWay) {
  EXPECT_EQ(libvint::TndGetChildByIndices(m_root.get(), {0, 1, 0}).get(), static_cast<IDisplayObject*>(m_a10.get()));
  EXPECT_EQ(libvint::TndGetChildByIndices(m_root.get(), {}), nullptr);
  EXPECT_EQ(libvint::TndGetChildByIndices(m_root.get(), {0, 5}), nullptr);
  EXPECT_EQ(libvint::TndGetChildByIndices(m_root.get(), {int64_t{1} << 33}), nullptr);
  EXPECT_EQ(libvint::TndGetChildByIndices(nullptr, {0}), nullptr);
}

TEST(TndParseColorTest, IntegersAndArraysBecomePackedArgb) {
  CTndVariant unsignedColor;
  unsignedColor.SetUInt32(0x80FF0000u);
  CTndVariant text("0xFF00FF00");
  CTndVariant floating;
  floating.SetFloat(255.0f);
  const struct {
    const char* label;
    CTndVariant value;
    uint32_t argb;
  } cases[] = {
      {"rgb integer reads as opaque", CTndVariant(0x00336699), 0xFF336699u},
      {"argb integer", unsignedColor, 0x80FF0000u},
      {"rgb array", Array({1, 2, 3}), 0xFF010203u},
      {"argb array", Array({16, 1, 2, 3}), 0x10010203u},
      {"components clamp", Array({300, -5, 2}), 0xFFFF0002u},
      {"two components", Array({1, 2}), 0u},
      {"text", text, 0u},
      {"float", floating, 0u},
      {"empty", CTndVariant(), 0u},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.label);
    EXPECT_EQ(libvint::TndParseColor(entry.value), entry.argb);
  }
}

TEST(TndParseDimensionTest, DpIsScaledByDotsPerInchOver72) {
  const struct {
    const char* text;
    int32_t pixels;
  } cases[] = {
      {"36dp", 48}, {"36dip", 48}, {"10.9dp", 14}, {"20px", 20}, {"20", 20},           {"-7px", -7},
      {"2.9", 2},   {"+5", 5},     {"", 0},        {"dp", 0},    {"1e12", 2147483647},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.text);
    EXPECT_EQ(libvint::TndParseDimension(entry.text, 96), entry.pixels);
  }
  EXPECT_EQ(libvint::TndParseDimension("72dp", 144), 144);
}

TEST(TndParseTextAlignTest, WordsAreOredAndUnknownOnesIgnored) {
  EXPECT_EQ(libvint::TndParseTextAlign("left|top"), 0x6);
  EXPECT_EQ(libvint::TndParseTextAlign("hcenter|vcenter"), 0x48);
  EXPECT_EQ(libvint::TndParseTextAlign("right|bottom|hjustify"), 0x1030);
  EXPECT_EQ(libvint::TndParseTextAlign("middle|left"), 0x2);
  EXPECT_EQ(libvint::TndParseTextAlign("Left"), 0);
  EXPECT_EQ(libvint::TndParseTextAlign(""), 0);
}

TEST(TndParseScaleTypeTest, NamesCompareCaseInsensitivelyAndDefaultToFitCenter) {
  const char* const names[] = {"fitxy",      "fitstart",  "fitcenter", "fitend",      "center",
                               "centercrop", "startcrop", "endcrop",   "centerinside"};
  for (int32_t index = 0; index < 9; ++index) {
    EXPECT_EQ(libvint::TndParseScaleType(names[index]), index) << names[index];
  }
  EXPECT_EQ(libvint::TndParseScaleType("CenterCrop"), 5);
  EXPECT_EQ(libvint::TndParseScaleType("stretch"), 2);
  EXPECT_EQ(libvint::TndParseScaleType(""), 2);
}

TEST(TndParseLayoutValueTest, SizesCodesAndSharesAreParsed) {
  CTndVariant floating;
  floating.SetDouble(12.7);
  const struct {
    const char* label;
    CTndVariant value;
    bool parsed;
    int32_t size;
    float fraction;
  } cases[] = {
      {"number", CTndVariant(40), true, 40, -9.0f},
      {"floating number", floating, true, 12, -9.0f},
      {"match_parent", CTndVariant("match_parent"), true, -1, -9.0f},
      {"wrap_content", CTndVariant("wrap_content"), true, -2, -9.0f},
      {"percent", CTndVariant("50%"), true, -3, 0.5f},
      {"vw", CTndVariant("12.5vw"), true, -4, 0.125f},
      {"vh", CTndVariant("100vh"), true, -5, 1.0f},
      {"px", CTndVariant("30px"), true, 30, -9.0f},
      {"dip", CTndVariant("36dip"), true, 48, -9.0f},
      {"negative", CTndVariant(-10), false, 0, 0.0f},
      {"absurd", CTndVariant("99999999"), false, 0, 0.0f},
      {"word", CTndVariant("huge"), false, 0, 0.0f},
      {"nan share", CTndVariant("nan%"), false, 0, 0.0f},
      {"array", Array({1}), false, 0, 0.0f},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.label);
    int32_t size = 0;
    float fraction = -9.0f;
    ASSERT_EQ(libvint::TndParseLayoutValue(entry.value, size, fraction), entry.parsed);
    if (!entry.parsed) {
      EXPECT_EQ(size, 0);
      EXPECT_EQ(fraction, -9.0f);
      continue;
    }
    EXPECT_EQ(size, entry.size);
    EXPECT_FLOAT_EQ(fraction, entry.fraction);
  }
}

}  // namespace
