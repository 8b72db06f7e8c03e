#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/history/history_view_filter_table_type_selector_popup.h"
#include "tests/app/history/history_popups_fixture.h"
#include "tndpokerlib/shell/one_touch_close_ui_layer.h"

namespace historytest {
namespace {

constexpr const char* kTableTypePopup = "historyViewFilterTableTypeSelectorPopup";

class TableTypePopupTest : public CHistoryPopupsTest {
 protected:
  void SetUp() override {
    CHistoryPopupsTest::SetUp();
    if (HasFatalFailure()) return;
    m_popup = std::make_shared<CHistoryViewFilterTableTypeSelectorPopup>(PopupServices());
    ASSERT_TRUE(m_popup->Create(Shared(kTableTypePopup), m_definitions));
  }
  void TearDown() override {
    m_popup.reset();
    CHistoryPopupsTest::TearDown();
  }
  libvint::CDisplayObject* Button(int32_t index) const {
    return Named(kTableTypePopup + std::string("ButtonTableType") + std::to_string(index));
  }
  std::string Label(int32_t index) const { return TextOf(Button(index)->GetChildAt(1).get()); }
  uint32_t BackColor(int32_t index) const { return Button(index)->GetChildObjectAt(0)->GetColor(); }
  int32_t Press(libvint::IDisplayObject* object) {
    return m_popup->OnMessage(object, platform::kMsgLeftButtonUp, CTndVariant());
  }

  std::shared_ptr<CHistoryViewFilterTableTypeSelectorPopup> m_popup;
};

constexpr const char* kEntries = R"({"tableTypes": [
    {"tableType": 2, "langId": "lobby.historyView.tableTypeSng", "text": "ignored"},
    {"text": "Without a type"},
    {"tableType": 0, "text": "Cash"}], "preselectedIndex": 0})";

// Labels in entry order (the language text over "text"), the preselected
// table type coloured, spare buttons hidden; a press posts the entry's table
// type, -1 for one without, and closes the popup.
TEST_F(TableTypePopupTest, ShowsTheEntriesAndPostsTheChosenTableType) {
  struct SCase {
    int32_t pressed;
    int32_t posted;
  };
  for (const SCase& each : {SCase{0, 2}, SCase{1, -1}, SCase{2, 0}}) {
    Posted();
    m_popup->SetViewData(ParseJson(kEntries));
    ASSERT_TRUE(m_popup->Show(true));
    EXPECT_EQ(Label(0), "Sit & Go");
    EXPECT_EQ(Label(1), "Without a type");
    EXPECT_EQ(Label(2), "Cash");
    EXPECT_EQ(BackColor(0), kFilterButtonNormal);
    EXPECT_EQ(BackColor(1), kFilterButtonNormal);
    EXPECT_EQ(BackColor(2), kFilterButtonSelected) << "preselectedIndex carries a table type, not a position";
    EXPECT_FALSE(Button(3)->IsVisible());
    EXPECT_EQ(Press(Button(3)), -1) << "a hidden button";
    EXPECT_EQ(Press(Button(each.pressed)), 0);
    const std::vector<CSenderQueue::SMessage> posted = Posted();
    ASSERT_EQ(Ids(posted), (std::vector<uint32_t>{GM_TNDPOKER_HISTORY_TABLE_TYPE_POPUP_SHOWN,
                                                  GM_TNDPOKER_HISTORY_TABLE_TYPE_SELECTED,
                                                  GM_TNDPOKER_HISTORY_TABLE_TYPE_POPUP_HIDDEN}));
    EXPECT_EQ(posted[1].data.GetType(), CTndVariant::TYPE_INT32);
    EXPECT_EQ(posted[1].data.ToInt32(), each.posted) << each.pressed;
    EXPECT_EQ(m_popup->GetSelectedTableType(), each.posted);
    EXPECT_FALSE(Named(kTableTypePopup)->IsVisible());
  }
}

TEST_F(TableTypePopupTest, AnEmptyListIsRefusedAndATouchOutsideCloses) {
  m_popup->SetShowData(ParseJson(R"({"tableTypes": [], "preselectedIndex": 1})"));
  EXPECT_FALSE(m_popup->Show(true));
  EXPECT_FALSE(Named(kTableTypePopup)->IsVisible());
  EXPECT_EQ(Ids(Posted()), std::vector<uint32_t>{});

  m_popup->SetShowData(ParseJson(kEntries));
  ASSERT_TRUE(m_popup->Show(true));
  tndpokerlib::CTndOneTouchCloseUILayer layer;
  ASSERT_TRUE(layer.AddItem(m_popup));
  layer.OnTouchMessage(Button(1), tndpokerlib::CTndOneTouchCloseUILayer::kPressMessage, CTndVariant());
  EXPECT_TRUE(m_popup->IsShown());
  layer.OnTouchMessage(Button(3), tndpokerlib::CTndOneTouchCloseUILayer::kPressMessage, CTndVariant());
  EXPECT_FALSE(m_popup->IsShown()) << "a hidden button is outside";
  EXPECT_EQ(Ids(Posted()), (std::vector<uint32_t>{GM_TNDPOKER_HISTORY_TABLE_TYPE_POPUP_SHOWN,
                                                  GM_TNDPOKER_HISTORY_TABLE_TYPE_POPUP_HIDDEN}));
}

}  // namespace
}  // namespace historytest
