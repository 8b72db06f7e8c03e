#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/bonusshop/bonus_shop_view_filter_selector_popup.h"
#include "app/common/app_message_ids.h"
#include "app/tickets/itickets_category_view.h"
#include "app/tickets/talmir_lobby_sdi_tickets_view.h"
#include "app/tickets/talmir_lobby_sdi_tickets_view_filter_list_data_provider.h"
#include "app/tickets/tickets_category_page_factories.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "platform/folders.h"
#include "platform/window_messages.h"
#include "tests/app/settings/settings_page_fixture.h"
#include "tests/app/tickets/tickets_test_data.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace ticketstest {

// A category page that records what the view hands it and keeps the lists
// it was given, reading them again on each new list as a page would.
class CCategoryPageDouble : public ITicketsCategoryView {
 public:
  explicit CCategoryPageDouble(int32_t type) : type(type) {}

  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  libvint::IDisplayObject* GetPageObject() override { return nullptr; }
  TTndString<char> GetPageTitle() override { return {}; }
  TTndString<char> GetPageThumbnail() override { return {}; }
  void SetPageData(const CTndVariant& data) override { creationData.DeepCopyFrom(data); }
  void SetPageShowData(const CTndVariant&) override { ++showDataCount; }
  bool HasPromoBannersCarousel() override { return false; }
  void ShowPromoBannersCarousel(bool) override {}
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) override {
    created = parent != nullptr;
    return !failCreate;
  }
  bool IsShown() override { return shown; }
  bool Show(bool show) override {
    shown = show;
    return true;
  }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return nullptr; }
  bool SetTournamentTicketsFilter(const TTournamentTicketList& tickets) override {
    calls.push_back(tickets ? "tour " + Ids(*tickets) : "tour null");
    if (tickets) tournament = tickets;
    ReadKept();
    return type != 2;
  }
  bool SetCashGamesTicketsFilter(const TCashTicketList& tickets) override {
    calls.push_back(tickets ? "cash " + Ids(*tickets) : "cash null");
    if (tickets) cash = tickets;
    ReadKept();
    return type == 2;
  }
  void SetPagesContainer(libvint::CDisplayObject* container) override { pagesContainer = container; }
  bool ShowTicketDetails(uint64_t id) override {
    details.push_back(id);
    return id != 0;
  }

  template <class TList>
  static std::string Ids(const TList& list) {
    std::string ids;
    for (const auto* ticket : list) ids += (ids.empty() ? "" : ",") + std::to_string(ticket->id);
    return "[" + ids + "]";
  }
  // Reads every ticket of the lists it kept (ASan sees a freed one).
  uint64_t ReadKept() const {
    uint64_t sum = 0;
    if (tournament)
      for (const auto* ticket : *tournament) sum += ticket->id + ticket->name.size();
    if (cash)
      for (const auto* ticket : *cash) sum += ticket->id + ticket->name.size();
    return sum;
  }

  int32_t type;
  bool failCreate = false;
  bool created = false;
  bool shown = false;
  int showDataCount = 0;
  CTndVariant creationData;
  libvint::CDisplayObject* pagesContainer = nullptr;
  std::vector<std::string> calls;
  std::vector<uint64_t> details;
  TTournamentTicketList tournament;
  TCashTicketList cash;
};

// The engine on a running window with the poker controls and the lobby's
// own definitions and English texts; a real data store filled from the
// server's reply texts; the container object the view is built under; page
// doubles for the four categories. The test thread holds the stage locked
// and hands the view what reached the window, as the container would.
class CTicketsViewTest : public settingstest::CSettingsPageTest {
 protected:
  static constexpr const char* kContainer = "lobbyMainSDIContainerPageView";

  void SetUp() override {
    settingstest::CSettingsPageTest::SetUp();
    if (HasFatalFailure()) return;
    libvint::RegisterListViewCreators(Creator());
    libvint::RegisterScrollAndPageCreators(Creator());
    ASSERT_NO_FATAL_FAILURE(LoadDefinitionAssets("lobby/lobby-Desktop.rdf.bin", m_definitions,
                                                 {{"fonts", "fonts"}, {"textures", "textures"}}));
    m_texts = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
    ASSERT_TRUE(m_texts->LoadFile(AssetFile("lobby/language/en_US.txt").c_str(), "en_US", true));
    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(CTndVariant(), m_store.get());
    m_formatter->ConfigureForLanguage("en_US");
    for (const char* body : {kCashGames, kCashTickets, kTournamentTickets}) ASSERT_NO_FATAL_FAILURE(Feed(body));
    m_pageView = Creator().CreateFromDefinition(
        widgettest::Def(std::string("{ type: \"framelayout\", name: \"") + kContainer +
                        "\", layout_width: \"match_parent\", layout_height: \"match_parent\" }"));
    m_stage->AddChild(m_pageView);
    for (int32_t type = 1; type <= 4; ++type)
      TalmirGetTicketsCategoryPageFactories().Set(type, [this, type](const STalmirSelectorServices&) {
        auto page = std::make_unique<CCategoryPageDouble>(type);
        page->failCreate = failingType == type;
        pages[type] = page.get();
        return page;
      });
  }
  void TearDown() override {
    m_view.reset();
    for (int32_t type = 1; type <= 4; ++type) TalmirGetTicketsCategoryPageFactories().Set(type, nullptr);
    settingstest::CSettingsPageTest::TearDown();
  }

  void Feed(const std::string& body) {
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                       tndpokerlib::testing::ServerMessage(body));
    ASSERT_TRUE(tndpokerlib::testing::DrainStore(*m_store, m_harness.poster, "feed" + std::to_string(++m_marker)));
  }

  STalmirSelectorServices Services() {
    STalmirSelectorServices services;
    services.store = m_store.get();
    services.currencyFormatter = m_formatter.get();
    services.localizer = m_texts;
    services.creator = &Creator();
    services.deviceOrientation = [] { return 2; };
    services.serverNowSeconds = [] { return kNow; };
    services.evaluateFilters = [](const CTndVariant& filter, bool) { return !TndRecord::BoolMember(filter, "never"); };
    return services;
  }
  // The type-9 entry's creation data, as the lobby's definition gives it.
  CTndVariant EntryCreationData() {
    for (const TndVariantPtr& entry :
         TndRecord::ListMember(TndRecord::Member(m_definitions, "lobbySDIContainerConfiguration"), "supportedViews"))
      if (TndRecord::Int32Member(*entry, "viewType") == 9) return TndRecord::Member(*entry, "viewCreationData");
    return CTndVariant();
  }
  // The cash selector's tickets record's creation data.
  CTndVariant SubPageCreationData() {
    for (const TndVariantPtr& record :
         TndRecord::ListMember(TndRecord::Member(m_definitions, "cashSelectorPagesSetup"), "supportedPages"))
      if (TndRecord::Int32Member(*record, "pageType") == 2) return TndRecord::Member(*record, "pageCreationData");
    return CTndVariant();
  }
  // The container's view, made and created on the page view.
  void MakeView(const CTndVariant& creationData, bool asSubPage = false) {
    m_view = std::make_unique<CTalmirLobbySDITicketsView>(Services(), asSubPage);
    m_view->SetViewCreationData(creationData);
    ASSERT_TRUE(m_view->Create(m_pageView, m_definitions));
  }
  // Shown, with the window's 210239 handed back, so the category selector is open.
  void ShowView(const CTndVariant& showData = CTndVariant()) {
    m_view->SetViewShowData(showData);
    ASSERT_TRUE(m_view->Show(true));
    Exchange();
  }
  // Hands the view what reached the window since the last call; the ids.
  std::vector<uint32_t> Exchange() {
    m_stage->PostMessage(kDelivered, CTndVariant());
    std::vector<uint32_t> ids;
    for (const auto& message : m_queue->TakeUntil(kDelivered)) {
      if (message.id != platform::kMsgLeftButtonDown && message.id != platform::kMsgLeftButtonUp)
        ids.push_back(message.id);
      m_view->OnMessage(message.sender, message.id, message.data);
    }
    return ids;
  }
  int32_t Send(uint32_t id, const CTndVariant& data = CTndVariant(), libvint::IDisplayObject* sender = nullptr) {
    return m_view->OnMessage(sender, id, data);
  }
  // A tap on a filter row, as the list reports it.
  int32_t TapRow(int32_t row) {
    return Send(libvint::CListView::kMessageSelectedItemClicked,
                tndpokerlib::testing::ParseJson("{\"selection\": " + std::to_string(row) + "}"),
                Named("ticketsViewFilterList"));
  }
  // A real click on the object of that name under the view's root.
  void ClickOn(const std::string& name) {
    ASSERT_NE(Named(name), nullptr) << name;
    libvint::SRect bounds;
    m_stage->RequestStageLayout();
    Frame();
    Named(name)->GetBounds(nullptr, bounds);
    ASSERT_NO_FATAL_FAILURE(ClickAt((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2));
  }
  void ClickPopupButton(int32_t index) { ClickOn("ticketsViewFilterSelectorPopupButton" + std::to_string(index)); }
  libvint::CDisplayObject* Named(const std::string& name) const {
    auto* root = m_view ? m_view->GetPageObject() : nullptr;
    if (root == nullptr) return nullptr;
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByNameUnder(name.c_str(), root));
  }
  std::string TextOf(const std::string& name) const {
    auto* text = dynamic_cast<libvint::CTextField*>(Named(name));
    return text != nullptr ? std::string(text->GetText().c_str()) : "<none>";
  }
  bool Visible(const std::string& name) const {
    libvint::CDisplayObject* object = Named(name);
    return object != nullptr && object->IsVisible();
  }
  // The labels of the popup's shown buttons.
  std::vector<std::string> PopupLabels() const {
    std::vector<std::string> labels;
    for (int32_t i = 0; i < 8; ++i) {
      libvint::CDisplayObject* button = Named("ticketsViewFilterSelectorPopupButton" + std::to_string(i));
      if (button == nullptr || !button->IsVisible()) break;
      auto* text = dynamic_cast<libvint::CTextField*>(button->GetChildAt(1).get());
      labels.push_back(text != nullptr ? text->GetText().c_str() : "<no label>");
    }
    return labels;
  }
  bool PopupShown() const {
    return m_view->GetFilterSelectorPopup() != nullptr && m_view->GetFilterSelectorPopup()->IsShown();
  }
  // The rows as "id" plus o (open), c (chosen), l (last child).
  std::string Rows() const {
    std::string rows;
    for (const STicketsFilterEntry* row : m_view->GetFilterModel().GetVisibleRows()) {
      rows += (rows.empty() ? "" : " ") + std::to_string(row->id);
      if (row->open) rows += "o";
      if (row->chosen) rows += "c";
      if (row->lastChild) rows += "l";
    }
    return rows;
  }
  static std::string PicturePath(const char* name) {
    return (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
  }

  CTndVariant m_definitions;
  libvint::CLangLocalizer* m_texts = nullptr;
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  std::shared_ptr<libvint::CDisplayObject> m_pageView;
  std::unique_ptr<CTalmirLobbySDITicketsView> m_view;
  std::map<int32_t, CCategoryPageDouble*> pages;
  int32_t failingType = 0;
  int m_marker = 0;
};

}  // namespace ticketstest
