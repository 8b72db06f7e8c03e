#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "libvint/display/image.h"
#include "platform/window_messages.h"
#include "tests/tndpokerlib/casino/fake_cip_service.h"
#include "tests/tndpokerlib/table/variants/cash_table_fixture.h"
#include "tndpokerlib/casino/ipoker_cip_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/promowidgets/table_promotion_widgets.h"

namespace tabletest {
namespace {

// The cash table of the scripted hand with the promotion widgets the
// start-up registers, and a casino service listing the games the test puts
// there: the table makes a button per "tableCIPWidgetCtrl%d" of its
// definition and gives them the "home" games in order.
class CashTableCasinoWidgetsTest : public CCashTableTest {
 protected:
  void SetUp() override {
    CCashTableTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    tndpokerlib::TndRegisterTablePromotionWidgets(factories);
    tndpokerlib::TndSetTableControlFactories(factories);
    // The asset set's casino icons, where the table's buttons look for them.
    const std::filesystem::path icons = std::filesystem::path(m_app.Path()) / "assets" / "table" / "cip";
    std::filesystem::create_directories(icons);
    for (const auto& entry : std::filesystem::directory_iterator(AssetFile("table/cip")))
      std::filesystem::copy_file(entry.path(), icons / entry.path().filename());
  }
  std::shared_ptr<libvint::CDisplayObject> Object(const char* name) {
    const std::lock_guard lock(m_table->GetModuleMutex());
    return std::dynamic_pointer_cast<libvint::CDisplayObject>(
        m_table->GetUILayoutStage()->FindObjectByNameShared(name));
  }
  bool HasIcon(const char* name) {
    auto object = Object(name);
    const std::lock_guard lock(m_table->GetModuleMutex());
    auto icon = object ? std::dynamic_pointer_cast<libvint::CImage>(object->GetChildAt(0)) : nullptr;
    return icon && icon->GetTexture() != nullptr;
  }
  bool Visible(const char* name) {
    auto object = Object(name);
    const std::lock_guard lock(m_table->GetModuleMutex());
    return object && object->IsVisible();
  }

  std::shared_ptr<tndpokerlib::testing::CListedGamesCIPService> m_casino =
      std::make_shared<tndpokerlib::testing::CListedGamesCIPService>();
  std::shared_ptr<CTestCashTable> m_table;
};

TEST_F(CashTableCasinoWidgetsTest, TheHomeGamesGoToTheButtonsInOrderAndAClickLaunchesOne) {
  m_container->RegisterService(tndpokerlib::kCIPServiceGuid, m_casino);
  m_casino->Put("goldrush", 0, false);
  m_table = OpenCashTable();
  ASSERT_TRUE(m_table);
  Settle(*m_table);
  EXPECT_TRUE(Visible("tableCIPWidgetCtrl0")) << "the one game";
  EXPECT_FALSE(Visible("tableCIPWidgetCtrl1")) << "made, but given no game";
  EXPECT_TRUE(PassUntil([&] { return HasIcon("tableCIPWidgetCtrl0"); })) << "the asset set's icon";

  m_casino->Put("roulette", 12, true);
  PostWithoutSender(*m_table, tndpokerlib::VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED, CTndVariant());
  Settle(*m_table);
  EXPECT_TRUE(Visible("tableCIPWidgetCtrl1")) << "the list's second game";
  EXPECT_TRUE(PassUntil([&] { return HasIcon("tableCIPWidgetCtrl1"); }));

  m_window->PostMessage(Object("tableCIPWidgetCtrl1"), platform::kMsgLeftButtonUp, CTndVariant());
  Settle(*m_table);
  const std::lock_guard lock(m_casino->m_mutex);
  ASSERT_EQ(m_casino->launched.size(), 1u);
  EXPECT_EQ(m_casino->launched[0], "roulette");
}

}  // namespace
}  // namespace tabletest
