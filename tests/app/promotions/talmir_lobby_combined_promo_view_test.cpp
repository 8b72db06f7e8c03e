#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby_combined_promo_view.h"
#include "app/promotions/talmir_combined_promo_view.h"
#include "foundation/object.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/promotions/views/views_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

// The lobby's promotions window built from the asset set's lobby definition
// under a container object, as the container builds view type 10.
class CLobbyPromoViewTest : public viewstest::CViewsTest {
 protected:
  void SetUp() override {
    viewstest::CViewsTest::SetUp();
    if (HasFatalFailure()) return;
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetFile("lobby/lobby-Desktop.rdf.bin"));
    CTndObject definition;
    ASSERT_TRUE(!bytes.empty() && definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())))
        << "build the assets target first";
    m_lobby = CTndVariant(definition.GetEntries());
    m_container = Creator().CreateFromDefinition(widgettest::Def(
        R"({ type: "framelayout", name: "lobbyMainSDIContainer", layout_width: 800, layout_height: 600 })"));
    m_stage->AddChild(m_container);
    AddFourItems();
    m_view = std::make_shared<CTalmirLobbyCombinedPromoView>(&m_hub);
    m_view->SetViewCreationData(widgettest::Def(R"({ pageContainerDefPrefix: "lobbyCombinedPromotionsView" })"));
  }
  void TearDown() override {
    m_view.reset();
    viewstest::CViewsTest::TearDown();
  }

  CTndVariant m_lobby;
  std::shared_ptr<libvint::CDisplayObject> m_container;
  std::shared_ptr<CTalmirLobbyCombinedPromoView> m_view;
};

// Built from the asset set; opens on the show data's item; the player's
// close asks the container through the stage (a sender, never a broadcast),
// which the view itself does not take for a close.
TEST_F(CLobbyPromoViewTest, OpensOnTheRequestedItemAndAsksTheContainerToClose) {
  ASSERT_TRUE(m_view->Create(m_container, m_lobby));
  ASSERT_NE(Object("lobbyCombinedPromotionsViewTabCtrl"), nullptr);
  m_view->SetViewShowData(widgettest::Def(R"({ showProviderItem: "tridoboost" })"));
  ASSERT_TRUE(m_view->Show(true));
  auto* tabs = dynamic_cast<CPromoViewTabControl*>(m_stage->FindObjectByName("lobbyCombinedPromotionsViewTabCtrl"));
  ASSERT_NE(tabs, nullptr);
  tabs->Measure(widgettest::Exactly(960), widgettest::Exactly(64));
  tabs->Layout(0, 0, 960, 64);
  EXPECT_EQ(tabs->GetSelection(), 2);
  PostedMessages();
  libvint::CDisplayObject* close = Object("lobbyCombinedPromotionsViewButtonClose");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(m_view->OnMessage(close, 514, CTndVariant()), 0);
  EXPECT_TRUE(m_view->IsShown()) << "the container closes it";
  bool asked = false;
  for (const auto& message : PostedMessages()) {
    if (message.id != VRM_TNDPOKERLIB_CLOSE_PROMOTIONS_VIEWS) continue;
    // Broadcasts reach no test window: this one came through the stage.
    asked = true;
    m_view->OnMessage(&m_stage->GetStageObject(), message.id, message.data);
  }
  EXPECT_TRUE(asked);
  EXPECT_TRUE(m_view->IsShown()) << "a close with a sender is the container's to act on";
  m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_CLOSE_PROMOTIONS_VIEWS, CTndVariant());
  EXPECT_TRUE(m_view->IsShown()) << "a page's broadcast: the container closes it too";
  ASSERT_TRUE(m_view->Show(false));
  EXPECT_FALSE(Object("lobbyCombinedPromotionsView")->IsVisible());
}

}  // namespace
}  // namespace tndpokerlib
