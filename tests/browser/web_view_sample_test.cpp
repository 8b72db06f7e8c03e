#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "browser/poker_web_view.h"
#include "browser/web_view_creators.h"
#include "foundation/object.h"
#include "libvint/display/display_objects_creator.h"
#include "platform/folders.h"

namespace {

// The sample of the asset set as the build compiled it beside the test
// program, made by the creator registry with the "webview" type.
TEST(WebViewSample, TheAssetSetsSampleIsAWebViewWithItsPageFunctions) {
  std::ifstream file(platform::folders::ExecutableDirectory() + "/assets/browser/web_view_sample.rdf.bin",
                     std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(bytes.empty()) << "build the assets target first";
  CTndObject definition;
  ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
  CTndVariant lists(definition.GetEntries());
  libvint::CDisplayObjectsCreator creator;
  creator.RegisterBuiltInTypes();
  tndpokerlib::RegisterWebViewCreators(creator);
  const auto screen = creator.CreateFromDefinition(*lists.GetOrAdd("screen"));
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->GetNumChildren(), 1);
  auto* view = dynamic_cast<tndpokerlib::CPokerWebView*>(screen->GetChildObjectAt(0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetName(), "sampleWebView");
  EXPECT_EQ(view->GetUrl(), "about:blank");
  EXPECT_TRUE(view->HasPageFunctions());
  EXPECT_EQ(view->GetDeeplinkCallbackName(), "onDeeplinkResponse");
  EXPECT_EQ(view->GetSystemBrowserUrlPatterns(), (std::vector<TTndString<char>>{"/help/", "/terms"}));
}

}  // namespace
