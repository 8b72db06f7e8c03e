#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/animation/juggler.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_dispatcher.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "tests/tndpokerlib/table/actions/table_chrome_fixture.h"
#include "tndpokerlib/table/actions/poker_table_leave_sit_out_list_data_provider.h"
#include "tndpokerlib/table/actions/poker_table_leave_sit_out_ui.h"

namespace leavetest {

// The option records: two sit-out modes, an all-tables sit-out for cash
// tables, the leave option (an action with a target mode: only the action
// counts), a lobby link for tournaments posted to every window, and one item
// listed for no table type. Rows: an icon under "0/0", the label at "1".
inline std::string OptionDefinitions(bool portraitItems = false) {
  const std::string portrait =
      portraitItems ? ", defLeaveSitOutPopupItemsPortrait: [{text: \"Portrait leave\", actionId: 109204}]" : "";
  return "{defLeaveSitOutPopupItems: ["
         "{text: \"Sit out next hand\", sitoutTargetMode: 1, isSitoutOption: true, iconProps: {selected_color: "
         "4278255360}},"
         "{textId: \"table.sitout.nextBB\", sitoutTargetMode: \"2\", isSitoutOption: true, filter: {tabletype: "
         "[\"cash\"]}},"
         "{text: \"Sit out on all tables\", sitoutTargetMode: 4, isSitoutOption: true, filter: {tabletype: "
         "[\"cash\"]}},"
         "{text: \"Leave\", actionId: 109204, sitoutTargetMode: 3},"
         "{text: \"Lobby\", actionId: \"110100\", broadcastAction: true, filter: {tabletype: [\"mtt\", \"sng\", "
         "\"tridora\"]}},"
         "{text: \"Nowhere\", filter: {tabletype: []}}"
         "], defLeaveSitOutPopupItemObjLandscape: {type: \"framelayout\", layout_width: 300, layout_height: 40, "
         "children: [{type: \"framelayout\", children: [{type: \"image\", layout_width: 24, layout_height: 24}]}, "
         "{type: \"text\", font: \"DejaVuSans\", font_size: 16, layout_width: 260, layout_height: 40}]}, "
         "defLeaveSitOutPopupItemObjPortrait: {type: \"framelayout\", children: [{type: \"framelayout\", children: "
         "[{type: \"image\"}]}, {type: \"text\"}]}" +
         portrait + "}";
}

// The popup's objects on the modal stage: the panel (200 high) above the
// table, the countdown box at y 300 with its header and remaining text, the
// brief info label and the popup's own sit-in button.
inline std::string PopupObjects(bool withBox) {
  const std::string tag = withBox ? "globalSitOutPopupContainerObjId: \"globalSitOutPopup\", "
                                    "briefInfoLabelContainerObjId: \"sitOutBriefInfo\", "
                                  : "";
  return "{type: \"framelayout\", name: \"tableLeaveSitOutPopup\", visible: false, tag: {" + tag +
         "layout_marginTop: -200, slideOneItemAnimationTime: 40}, children: [{type: \"listview\", name: "
         "\"tableLeaveSitOutPopupList\", layout_width: 300, layout_height: 200}]}";
}

inline constexpr const char* kBoxObjects =
    "{type: \"framelayout\", name: \"globalSitOutPopup\", visible: false, tag: {popupInitialPosition: "
    "{layout_marginTop: 300}}, children: [{type: \"text\", name: \"globalSitOutPopupHeaderText\", font: "
    "\"DejaVuSans\", font_size: 14, layout_width: 300, layout_height: 20, tag: {sitoutModeLangId: "
    "\"table.sitout.header\", leaveModeLangId: \"table.leave.header\"}}, {type: \"text\", name: "
    "\"globalSitOutPopupRemainingText\", font: \"DejaVuSans\", font_size: 14, layout_width: 300, layout_height: "
    "20}]}";
inline constexpr const char* kBriefObjects =
    "{type: \"framelayout\", name: \"sitOutBriefInfo\", visible: false, tag: {showDelay: 3000}, children: [{type: "
    "\"text\", name: \"sitOutBriefInfoRemainingText\", font: \"DejaVuSans\", font_size: 14, layout_width: 100, "
    "layout_height: 20}]}";
inline constexpr const char* kSitInObjects =
    "{type: \"quad\", name: \"sit_in_button\", visible: false, layout_width: 100, layout_height: 30}";

// The chrome engine with a cash table (table id 7001, cash game 31) whose
// popup the test builds; the slides run on the test's juggler and the
// frame events are raised by the test.
class CLeaveSitOutTest : public chrometest::CChromeTest {
 protected:
  void SetUp() override {
    chrometest::CChromeTest::SetUp();
    if (HasFatalFailure()) return;
    m_chrome.parameters->tableId = 7001;
    m_chrome.parameters->cashGameId = 31;
    m_chrome.parameters->tableJid = "table7001@tables.test";
    m_chrome.GetDataTableState()->SetTableType(0);
    libvint::CLangLocalizer* texts = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
    ASSERT_TRUE(texts->LoadFile(AssetFile("lobby/language/en_US.txt").c_str(), "en_US", true));
  }
  void Build(bool withBox, bool withSitIn = true, const std::string& definitions = OptionDefinitions()) {
    m_root = Place<libvint::CDisplayObject>(PopupObjects(withBox), 0, 0, 400, 200);
    if (withBox) {
      m_box = Place<libvint::CDisplayObject>(kBoxObjects, 0, 300, 400, 60);
      m_brief = Place<libvint::CDisplayObject>(kBriefObjects, 600, 10, 100, 20);
    }
    if (withSitIn) m_sitIn = Place<libvint::CDisplayObject>(kSitInObjects, 350, 550, 100, 30);
    m_popup = std::make_shared<tndpokerlib::CTndPokerTableLeaveSitOutUI>(&m_chrome);
    m_popup->SetJuggler(&m_juggler);
    ASSERT_TRUE(m_popup->Create(m_root, seatstest::Def(definitions)));
    Posted();
  }
  void RaiseFrame(const char* event) {
    dynamic_cast<libvint::CEventDispatcher*>(Window(0).Get())->DispatchEventWith(event, false, nullptr);
  }
  // Opens the popup through its two frame events.
  void StartOpening() {
    ASSERT_TRUE(m_popup->Show(true));
    RaiseFrame("eventRenderFrameStarts");
    RaiseFrame("eventRenderFrameFinished");
  }
  // Runs every slide and its follow-ups to their end.
  void Settle() {
    for (int i = 0; i < 20; ++i) m_juggler.AdvanceTime(100);
  }
  libvint::CDisplayObject* Named(const char* name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
  }
  tndpokerlib::CTndPokerTableLeaveSitOutListDataProvider& Options() { return *m_popup->GetOptionList(); }
  std::vector<std::string> OptionTexts() {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < Options().GetCount(); ++i) {
      auto row = Options().GetView(i, nullptr);
      auto* label = dynamic_cast<libvint::CTextField*>(row ? row->GetChildObjectAt(1) : nullptr);
      texts.push_back(label == nullptr                 ? "?"
                      : label->GetLangIdText().empty() ? label->GetText().c_str()
                                                       : label->GetLangIdText().c_str());
    }
    return texts;
  }
  // The commands sent since the last call, as "action:sitoutmode".
  std::vector<std::string> Commands() {
    std::vector<std::string> commands;
    const auto sent = Sent();
    for (size_t i = m_sentSeen; i < sent.size(); ++i) {
      const CTndVariant mode = Param(sent[i].params, "sitoutmode");
      commands.push_back(ActionOf(sent[i]) + (mode.IsNumber() ? ":" + std::to_string(mode.ToInt32()) : ""));
    }
    m_sentSeen = sent.size();
    return commands;
  }

  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<libvint::CDisplayObject> m_box;
  std::shared_ptr<libvint::CDisplayObject> m_brief;
  std::shared_ptr<libvint::CDisplayObject> m_sitIn;
  std::shared_ptr<tndpokerlib::CTndPokerTableLeaveSitOutUI> m_popup;
  size_t m_sentSeen = 0;
};

}  // namespace leavetest
