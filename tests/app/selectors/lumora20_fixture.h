#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/selectors/lobby_game_selector_lumora20_play_sub_page.h"
#include "app/selectors/lobby_selector_services.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "platform/folders.h"
#include "tests/app/selectors/cash_selector_doubles.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/lobby/lobby_window.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/services/poker_tables_manager.h"

namespace lumora20test {

using tndpokerlib::testing::ParseJson;
using tndpokerlib::testing::ServerMessage;
using TndRecord::Member;

// The cash games the server lists: three fast cash Hold'em stakes out of
// stakes order (minimum buy-ins 4.00, 20.00 and 100.00, the last one taking
// part in the daily specials), a closed one, a fast cash Omaha game and an
// ordinary cash game.
inline const char* kCashGames = R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [
  [212, "Lumora 0.50/1", "lumora", "HoldEm", "NL", 50, 100, 2000, 10000, 6, "", 4],
  [213, "Lumora 1/2", "lumora", "HoldEm", "NL", 100, 200, 10000, 40000, 6, "", 6],
  [211, "Lumora 0.10/0.20", "lumora", "HoldEm", "NL", 10, 20, 400, 2000, 6, "", 4],
  [214, "Lumora 5/10 closed", "lumora", "HoldEm", "NL", 500, 1000, 20000, 100000, 6, "", 5],
  [215, "Lumora Omaha", "lumora", "Omaha", "PL", 50, 100, 2000, 10000, 6, "", 4],
  [101, "Hold'em NL 0.50/1", "trad", "HoldEm", "NL", 50, 100, 2000, 10000, 6, "", 0]
]}})";

// Only the ordinary cash game: no fast cash stake at all.
inline const char* kNoFastCash = R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [
  [101, "Hold'em NL 0.50/1", "trad", "HoldEm", "NL", 50, 100, 2000, 10000, 6, "", 0]
]}})";

// The bingo promotion: the cash games of `games` play for it.
using CBingoDouble = cashtest::CBingoItemDouble;

class CCountedTablesManager;

// The context with the manager's own registry in it.
inline tndpokerlib::STndTableServicesContext WithRegistry(tndpokerlib::STndTableServicesContext context,
                                                          CCountedTablesManager* manager);

// The real tables manager with the open-table counts the test sets,
// counting the top-score subscriptions it is asked for; the server messages
// the test hands it go through its own registry.
class CCountedTablesManager : public tndpokerlib::CTndPokerTablesManager {
 public:
  explicit CCountedTablesManager(const tndpokerlib::STndTableServicesContext& context = {})
      : CTndPokerTablesManager(WithRegistry(context, this)) {
    // Initialised at once, so that its server messages' routes are in place.
    Init(CTndVariant());
  }
  uint64_t GetMaxTablesCount() override { return maximum; }
  int64_t GetOpenedTablesCount(bool, bool) override { return open; }
  bool SubscribeCashGamesTopScoresUpdate(const TTndString<char>& subscriber) override {
    subscriptions.push_back("+" + std::string(subscriber.c_str()));
    return CTndPokerTablesManager::SubscribeCashGamesTopScoresUpdate(subscriber);
  }
  bool UnsubscribeCashGamesTopScoresUpdate(const TTndString<char>& subscriber) override {
    subscriptions.push_back("-" + std::string(subscriber.c_str()));
    return CTndPokerTablesManager::UnsubscribeCashGamesTopScoresUpdate(subscriber);
  }
  // A reply of the server handed to the manager as the connection posts it.
  void Receive(const char* tag, const std::string& body) {
    CTndVariant record(TndVariantMap{});
    record.SetKey("tag", tag);
    record.SetKey("data", ParseJson(body));
    serverMessages.Dispatch(record);
  }
  // Where the manager registers its server messages, as in the container.
  tndpokerlib::CTndServerMessageRegistry serverMessages;

  uint64_t maximum = 5;
  int64_t open = 0;
  std::vector<std::string> subscriptions;
};

inline tndpokerlib::STndTableServicesContext WithRegistry(tndpokerlib::STndTableServicesContext context,
                                                          CCountedTablesManager* manager) {
  context.serverMessages = [manager] { return &manager->serverMessages; };
  return context;
}

// The fast cash definitions (lumora20Selector.rdf of the asset set) on the
// lobby test window, a real data store fed with server messages, the
// English texts and the formatter.
class CLumora20Test : public tndpokerlib::testing::CLobbyWindowTest {
 protected:
  void SetUp() override {
    CLobbyWindowTest::SetUp();
    libvint::RegisterScrollAndPageCreators(m_creator);
    tndpokerlib::TndRegisterPokerControlTypes(m_creator);
    const std::vector<uint8_t> bytes =
        mediatest::ReadFile(platform::folders::ExecutableDirectory() + "/assets/lobby/lumora20Selector.rdf.bin");
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_config = CTndVariant(definition.GetEntries());
    ASSERT_TRUE(m_texts.LoadFile(
        (platform::folders::ExecutableDirectory() + "/assets/lobby/language/en_US.txt").c_str(), "en_US", false));
    m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(CTndVariant(), m_store.get());
    m_container = Add(R"({"type": "framelayout", "name": "lobbySDIContainerFrame", "layout_width": "match_parent",
                          "layout_height": "match_parent"})");
  }
  void TearDown() override {
    if (m_page) {
      m_stage->Lock();
      m_page.reset();
      m_stage->Unlock();
    }
    CLobbyWindowTest::TearDown();
  }

  void Feed(const std::string& body) {
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, ServerMessage(body));
    ASSERT_TRUE(tndpokerlib::testing::DrainStore(*m_store, m_harness.poster, "m" + std::to_string(++m_marker)));
  }
  STalmirSelectorServices Services() {
    STalmirSelectorServices services;
    services.store = m_store.get();
    services.tablesManager = &m_tables;
    services.currencyFormatter = m_formatter.get();
    services.bingoItem = &m_bingo;
    services.dailySpecialsItem = &m_daily;
    services.promotionsHub = &m_hub;
    services.serverNowSeconds = [this] { return m_now; };
    services.userTimeZoneMinutes = [] { return 60; };
    services.userTimeZoneAbbreviation = [] { return TTndString<char>("CET"); };
    services.localizer = &m_texts;
    services.creator = &m_creator;
    services.deviceOrientation = [] { return 2; };
    return services;
  }
  const CTndVariant& PlayRecord() {
    return *Member(Member(m_config, "lumora20SelectorPagesSetup"), "supportedPages").GetVector()[0];
  }
  // The play record's sub-page under the container; its show data is the
  // record's with the keys of `showData` replaced (a null value removes one).
  void Make(const std::string& showData = "{}") {
    m_page = std::make_unique<CLobbyGameSelectorLumora20PlaySubPage>(Services());
    m_page->SetPageData(Member(PlayRecord(), "pageCreationData"));
    m_stage->Lock();
    ASSERT_TRUE(m_page->Create(m_container, m_config));
    m_stage->Unlock();
    m_page->SetPageShowData(ShowData(showData));
  }
  CTndVariant ShowData(const std::string& changes) {
    CTndVariant show;
    show.DeepCopyFrom(Member(PlayRecord(), "pageShowData"));
    const CTndVariant extra = ParseJson(changes);
    for (const auto& [key, value] : extra.GetMap()) {
      if (value && value->GetType() == CTndVariant::TYPE_EMPTY) {
        TndRecord::Erase(show, key.c_str());
      } else if (value) {
        show.SetKey(key.c_str(), *value);
      }
    }
    return show;
  }
  bool Show(bool shown) {
    m_stage->Lock();
    const bool changed = m_page->Show(shown);
    m_stage->Unlock();
    return changed;
  }
  libvint::CDisplayObject* Part(const char* suffix) {
    return Named((std::string("lumora20PlayPage") + suffix).c_str());
  }
  std::string Text(const char* suffix) {
    auto* field = dynamic_cast<libvint::CTextField*>(Part(suffix));
    return field != nullptr ? field->GetText().c_str() : "<none>";
  }
  bool Visible(const char* suffix) { return Part(suffix) != nullptr && Part(suffix)->IsVisible(); }
  bool Enabled(const char* suffix) { return Part(suffix) != nullptr && Part(suffix)->IsEnabled(); }
  int32_t Send(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data = CTndVariant()) {
    return m_page->OnMessage(sender, id, data);
  }
  int32_t Click(const char* suffix) { return Send(Part(suffix), 514); }
  std::string Money(int64_t amount) { return m_formatter->FormatMoney(amount, 0).c_str(); }
  tndpokerlib::ITndCommonDBUserSettingsTable* Settings() {
    return tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(m_store.get(),
                                                                              tndpokerlib::kUserSettingsTableGuid);
  }
  // The stake id stored under the page's settings key; -1 when none is.
  int64_t StoredStake() {
    CTndVariant stored;
    if (!Settings()->GetValue("lobbySelectedLumora20Stake", stored)) return -1;
    return stored.ToInt64();
  }

  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store;
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  libvint::CLangLocalizer m_texts;
  CTndVariant m_config;
  CCountedTablesManager m_tables;
  CBingoDouble m_bingo;
  cashtest::CDailySpecialsItemDouble m_daily;
  cashtest::CPromotionsHubDouble m_hub;
  int64_t m_now = 1767000000;
  std::shared_ptr<libvint::CDisplayObject> m_container;
  std::unique_ptr<CLobbyGameSelectorLumora20PlaySubPage> m_page;
  int m_marker = 0;
};

}  // namespace lumora20test
