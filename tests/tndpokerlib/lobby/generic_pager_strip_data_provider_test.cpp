#include "tndpokerlib/lobby/generic_pager_strip_data_provider.h"

#include <gtest/gtest.h>

#include <string>

#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_texts.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;

// A tab: text (0), image (1), full image (2), highlight (3).
const char* const kTab = R"({"type": "framelayout", "children": [
  {"type": "text"}, {"type": "image"}, {"type": "image"}, {"type": "quad"}]})";

CTndVariant Definitions(const std::string& config, bool portrait = false) {
  std::string json = R"({"pagerDataProviderConfig": )" + config + R"(, "pagerDataProviderItemLandscape": )" + kTab;
  if (portrait) json += R"(, "pagerDataProviderItemPortrait": )" + std::string(kTab);
  return ParseJson(json + "}");
}

const char* const kPatterns = R"("childrenPatterns": {"landscape": {"text": "0", "image": "1", "imageFull": "2",
                                                                     "highlight": "3"}})";

// Answers an image for item 1 and a highlight colour for every item.
class CImagePager : public CTndGenericPagerStripDataProvider {
 public:
  bool GetItemImage(int32_t index, TTndString<char>& out) override {
    out = "lobby/pagerIcon";
    return index == 1;
  }
  bool GetHighlightColor(int32_t, uint32_t& out) override {
    out = 0xFF00FF00;
    return true;
  }
  bool GetItemText(int32_t index, TTndString<char>& out) override {
    out = "hook " + std::to_string(index);
    return true;
  }
};

class PagerStripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_texts.loaded);
    m_creator.RegisterBuiltInTypes();
    m_pager->SetCreator(&m_creator);
  }
  static libvint::CDisplayObject* Part(const std::shared_ptr<libvint::CDisplayObject>& view, int index) {
    return dynamic_cast<libvint::CDisplayObject*>(view->GetChildAt(index).get());
  }

  testing::CLobbyTexts m_texts;
  libvint::CDisplayObjectsCreator m_creator;
  std::shared_ptr<CImagePager> m_pager = std::make_shared<CImagePager>();
};

TEST_F(PagerStripTest, ColoursFromTheConfiguration) {
  const struct {
    const char* colors;
    uint32_t textNormal, textSelected, imageNormal, imageSelected;
  } cases[] = {
      {"{}", 0xFF999999, 0xFFFFFFFF, 0xFF999999, 0xFFFFFFFF},
      {R"({"itemNormal": 4278190335})", 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF},
      {R"({"itemNormal": 4278190335, "imageMainNormal": 4294901760})", 0xFF0000FF, 0xFF0000FF, 0xFFFF0000, 0xFFFF0000},
      {R"({"itemNormal": 4278190335, "itemSelected": 4294967295, "imageMainNormal": 4294901760})", 0xFF0000FF,
       0xFFFFFFFF, 0xFFFF0000, 0xFFFFFFFF},
      {R"({"itemSelected": "not a number"})", 0xFF999999, 0xFFFFFFFF, 0xFF999999, 0xFFFFFFFF},
  };
  for (const auto& c : cases) {
    CTndGenericPagerStripDataProvider pager;
    ASSERT_TRUE(pager.LoadItems(Definitions(std::string(R"({"items": [], "colors": )") + c.colors + "}"), "pager"))
        << c.colors;
    EXPECT_EQ(pager.GetTextNormalColor(), c.textNormal) << c.colors;
    EXPECT_EQ(pager.GetTextSelectedColor(), c.textSelected) << c.colors;
    EXPECT_EQ(pager.GetImageNormalColor(), c.imageNormal) << c.colors;
    EXPECT_EQ(pager.GetImageSelectedColor(), c.imageSelected) << c.colors;
  }
}

TEST_F(PagerStripTest, LoadsOnceAndNeedsALandscapeTabOnly) {
  const std::string config = std::string(R"({"items": [{"text": "A"}], )") + kPatterns + "}";
  EXPECT_FALSE(m_pager->LoadItems(ParseJson(R"({"pagerDataProviderConfig": {}})"), "pager")) << "no landscape tab";
  EXPECT_FALSE(m_pager->LoadItems(ParseJson(R"({"pagerDataProviderConfig": {}, "pagerDataProviderItemLandscape": {}})"),
                                  "pager"))
      << "an empty landscape tab";
  EXPECT_FALSE(m_pager->LoadItems(Definitions(config), "")) << "no prefix";
  ASSERT_TRUE(m_pager->LoadItems(Definitions(config), "pager")) << "no portrait tab on the desktop";
  EXPECT_EQ(m_pager->GetCount(), 1);
  EXPECT_FALSE(m_pager->LoadItems(Definitions(R"({"items": [{}, {}]})", true), "pager"));
  EXPECT_EQ(m_pager->GetCount(), 1) << "the first items stay";
}

TEST_F(PagerStripTest, TabViewsShowTextImageAndHighlight) {
  ASSERT_TRUE(m_pager->LoadItems(
      Definitions(std::string(R"({"items": [{"langId": "lobby.pager.cash", "text": "literal"}, {"text": "B"},
                                             {"texture": "lobby/pagerFull"}], )") +
                  kPatterns + "}"),
      "pager"));
  auto first = m_pager->GetView(0, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Part(first, 0))->GetText(), "Cash") << "the language id first";
  EXPECT_TRUE(Part(first, 0)->IsVisible());
  EXPECT_FALSE(Part(first, 1)->IsVisible()) << "no image for item 0";
  EXPECT_TRUE(Part(first, 2)->IsVisible());
  EXPECT_FALSE(Part(first, 3)->IsVisible()) << "not selected";

  auto second = m_pager->GetView(1, nullptr);
  EXPECT_TRUE(Part(second, 1)->IsVisible());
  EXPECT_FALSE(Part(second, 0)->IsVisible()) << "the image hides the text";
  EXPECT_FALSE(Part(second, 2)->IsVisible()) << "and the full image";

  first->SetSelected(true);
  EXPECT_EQ(m_pager->GetView(0, first), first) << "reused";
  EXPECT_TRUE(Part(first, 3)->IsVisible());
  EXPECT_EQ(Part(first, 3)->GetColor(), 0xFF00FF00u);
  auto third = m_pager->GetView(2, nullptr);
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Part(third, 0))->GetText(), "hook 2") << "the hook last";
  EXPECT_EQ(m_pager->GetView(3, nullptr), nullptr);
  EXPECT_TRUE(m_pager->SetOrientation(1));
  EXPECT_FALSE(m_pager->SetOrientation(1));
}

TEST_F(PagerStripTest, TheTabsOwnPatternsServeWhenTheConfigurationHasNone) {
  ASSERT_TRUE(m_pager->LoadItems(ParseJson(R"({"pagerDataProviderConfig": {"items": [{"text": "T"}]},
                    "pagerDataProviderItemLandscape": {"type": "framelayout",
                      "tag": {"childrenPatterns": {"text": "1"}},
                      "children": [{"type": "quad"}, {"type": "text"}]}})"),
                                 "pager"));
  auto view = m_pager->GetView(0, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Part(view, 1))->GetText(), "T");
}

}  // namespace
}  // namespace tndpokerlib
