#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/history/lobby_history_page_hands_list_data_provider.h"
#include "app/history/lobby_history_view_page_hand_history_tab_view.h"
#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/text_field.h"
#include "libvint/display/tree_lock.h"
#include "libvint/widgets/edit_box_stub.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "platform/window_messages.h"
#include "tests/app/history/history_test_support.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tests/libvint/render/driver_test_support.h"
#include "tests/libvint/widgets/widget_test_support.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/net/user_day_start.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

#include "app/history/lobby_history_view_page_base.h"

namespace historytest {

inline constexpr const char* kHands = "/poker/handhistory/gethands";
inline constexpr const char* kDetails = "/poker/handhistory/gethanddetails";
inline constexpr uint64_t kDay = 1784070000;
inline constexpr const char* kHandText =
    "Hand #1009: Hold'em\nSeat 1: p42 (10.00)\n*** SUMMARY ***\nPot 3.00 \xe2\x82\xac";

// The deck the rows draw: the asset set's "normal" atlas.
class CDeckTextures : public tndpokerlib::ITndPokerTextureServices {
 public:
  const TTndString<char>& GetCardDeckId() const override { return m_deck; }
  bool IsCardDeckLoading() const override { return false; }
  int32_t SelectCardDeck(const TTndString<char>&) override { return 0; }
  void GetCardDecks(const TTndString<char>&, std::vector<TTndString<char>>&) const override {}
  const TTndString<char>& GetCardBackId() const override { return m_deck; }
  int32_t SelectCardBack(const TTndString<char>&) override { return 0; }
  bool GetCardBacks(std::vector<tndpokerlib::STndCardBack>&) const override { return false; }
  void SetKeepAvatarTextures(bool) override {}
  int64_t GetDefaultAvatarId() const override { return 0; }
  std::shared_ptr<libvint::ITexture> GetDefaultAvatarTexture() const override { return nullptr; }
  std::shared_ptr<libvint::ITexture> RequestAvatar(int64_t, const tndpokerlib::TTndTexturesListener&) override {
    return nullptr;
  }
  void RemoveAvatar(int64_t, const tndpokerlib::TTndTexturesListener&) override {}
  int32_t GetSelectedBackgroundId() const override { return 0; }
  int32_t GetDefaultBackgroundId() const override { return 0; }

 private:
  TTndString<char> m_deck = "normal";
};

// The page built from the asset set's records on a 900 x 560 stage drawn by
// the software renderer, its hands served by the loopback server.
class CHistoryPageTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(m_history.Start());
    m_history.now = static_cast<int64_t>(kDay) + 12 * 3600;
    ASSERT_NO_FATAL_FAILURE(
        LoadDefinitions("lobby/historyPage.rdf.bin", 900, 560, {"fonts", "textures", "atlases"}, m_definitions));
    ASSERT_TRUE(m_texts.LoadFile(AssetPath("lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterWidgetCreators(m_creator);
    libvint::RegisterListViewCreators(m_creator);
    libvint::RegisterScrollAndPageCreators(m_creator);
    tndpokerlib::TndRegisterPokerControlTypes(m_creator);
    m_screen = m_creator.CreateFromDefinition(*m_definitions.GetOrAdd("screen"));
    ASSERT_NE(m_screen, nullptr);
    m_stage->AddChild(m_screen);
    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(CTndVariant(), m_history.store.get());
    m_formatter->ConfigureForLanguage("en_US");
    m_history.SetReply(kHands, DataFile("gethands_day_page1.json"));
    m_history.SetReply(kHands, DataFile("gethands_day_page2.json"), "1006");
    m_history.SetReply(kHands, DataFile("gethands_day_page3.json"), "1003");
  }
  void TearDown() override {
    m_page.reset();
    m_history.Stop();
    libvint::TndSetLocalizerOverride(nullptr);
    CAssetSetTest::TearDown();
  }

  SLobbyHistoryServices Services() {
    SLobbyHistoryServices services = m_history.Services();
    services.selector.localizer = &m_texts;
    services.selector.creator = &m_creator;
    services.selector.currencyFormatter = m_formatter.get();
    services.selector.deviceOrientation = [] { return 2; };
    services.textures = &m_textures;
    return services;
  }
  static CTndVariant CreationData() {
    return ParseJson(R"({"pageContainerDefPrefix": "historyPage", "handHistoryContainerDefPrefix": "historyHandsTab",
      "handsListDataProviderPrefix": "historyHands", "tableTypesSelectorTypesListDefId": "historyTableTypes"})");
  }
  // The page shown with the day's eight hands listed and drawn.
  void ShowListed(int32_t tableType = 0) {
    m_page = std::make_unique<CLobbyHistoryViewPageBase>(Services());
    m_page->SetPageData(CreationData());
    ASSERT_TRUE(m_page->Create(Container(), m_definitions));
    m_page->SetPageShowData(ParseJson("{\"tableType\": " + std::to_string(tableType) + "}"));
    ASSERT_TRUE(m_page->Show(true));
    ASSERT_NE(Tab(), nullptr);
    ASSERT_TRUE(tndpokerlib::testing::WaitUntil([this] { return Tab()->GetHandsProvider()->GetShownRowCount() == 8; }));
    // The window would deliver the tab's own "request finished".
    Send(nullptr, GM_TNDPOKER_HH_HANDS_REQUEST_FINISHED);
    Lay();
  }
  // The page gone with its layouts, for a new one on the same stage.
  void ResetPage() {
    m_page.reset();
    if (auto* container = dynamic_cast<libvint::CDisplayObject*>(Container().get())) container->RemoveChildren();
  }
  std::shared_ptr<libvint::IDisplayObject> Container() {
    return m_stage->FindObjectByNameShared("historySubPageContainer");
  }
  CLobbyHistoryViewPageHandHistoryTabView* Tab() {
    return dynamic_cast<CLobbyHistoryViewPageHandHistoryTabView*>(m_page->GetTabView(0));
  }
  int32_t Send(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data = CTndVariant()) {
    return m_page->OnMessage(sender, id, data);
  }
  int32_t Click(const char* name) { return Send(Named(name), platform::kMsgLeftButtonUp); }
  void Lay() {
    m_stage->RequestLayout();
    m_screen->Measure(widgettest::Exactly(900), widgettest::Exactly(560));
    m_screen->Layout(0, 0, 900, 560);
  }
  // Under the tree's lock: the details and waiting texts change on the page's worker.
  std::string TextOf(const char* name) {
    const libvint::CTreeLock lock(*m_stage);
    auto* text = dynamic_cast<libvint::CTextField*>(Named(name));
    return text != nullptr ? std::string(text->GetText().c_str()) : "<none>";
  }
  bool Visible(const char* name) {
    libvint::CDisplayObject* object = Named(name);
    return object != nullptr && object->IsVisible();
  }
  // The details of the list row, once shown.
  void OpenRow(int32_t row) {
    Send(Named("historyHandsTabHandsList"), libvint::CListView::kMessageSelectedItemClicked,
         ParseJson("{\"selection\": " + std::to_string(row) + "}"));
  }
  bool WaitForDetailsOf(uint64_t handId) {
    return tndpokerlib::testing::WaitUntil([&] {
      return Visible("historyHandsTabHandDetailsView") &&
             TextOf("historyHandsTabDetailsViewTextDetails") == "Hand #" + std::to_string(handId);
    });
  }
  void ServeDetails(uint64_t handId) {
    m_history.SetReply(kDetails,
                       R"({"status": "ok", "hid": )" + std::to_string(handId) + R"(, "hh": "Hand #)" +
                           std::to_string(handId) + R"("})",
                       std::to_string(handId));
  }
  static std::string PicturePath(const char* name) {
    return (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
  }

  CHistoryServer m_history;
  CTndVariant m_definitions;
  libvint::CDisplayObjectsCreator m_creator;
  libvint::CLangLocalizer m_texts;
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  CDeckTextures m_textures;
  std::unique_ptr<CLobbyHistoryViewPageBase> m_page;
};

}  // namespace historytest
