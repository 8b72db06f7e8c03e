#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include <memory>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/json.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tests/support/temp_dir.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/table/actions/poker_table_player_action_ui.h"
#include "tndpokerlib/table/actions/poker_table_player_action_ui_state_base.h"
#include "tndpokerlib/table/table_message_box_request.h"

namespace actionstest {

using tndpokerlib::testing::ParseJson;

// Sets LC_NUMERIC to a locale whose decimal point is a comma, compiling
// de_DE into the folder with localedef when the system has none installed.
inline bool SetCommaLocale(const CTempDir& folder) {
  const auto tryLocale = [](const char* name) {
    return std::setlocale(LC_NUMERIC, name) != nullptr && std::localeconv()->decimal_point[0] == ',';
  };
  if (tryLocale("de_DE.UTF-8")) return true;
  const std::string command = "localedef -i de_DE -f UTF-8 '" + folder.Path() + "de_DE.UTF-8' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  setenv("LOCPATH", folder.Path().c_str(), 1);
  const bool set = tryLocale("de_DE.UTF-8");
  unsetenv("LOCPATH");
  return set;
}

// The table as the action panel sees it: the seat views' test table with the
// flags the panel reads set by the test (pot limit, tournament, big-blind
// display) and what the panel asks of it recorded (turn alerts, dialogs).
// Amounts show as "$x.yy", in big-blind display as "<hundredths> BB".
class CActionTestTable : public seatstest::CViewsTestTable {
 public:
  CActionTestTable() {
    parameters->instance = "inst";
    parameters->tableId = 4711;
    parameters->cashGameId = 101;
    parameters->tableJid = "table-4711@poker.localhost";
    parameters->handJid = "hand-4711@poker.localhost";
  }
  void MakeTournament() {
    parameters->cashGameId = 0;
    parameters->mttTournamentId = 9;
  }

  std::shared_ptr<const CPokerTableParameters> GetTableParameters() const override { return parameters; }
  bool IsPotLimit() const override { return potLimit; }
  bool IsAmountInBigBlinds(bool) override { return inBigBlinds; }
  int64_t GetTableBigBlind() const override { return bigBlindForDisplay; }
  TTndString<char> FormatAmount(int64_t amount, int32_t kind, int32_t style) override {
    if (inBigBlinds && style != 0) {
      return TTndString<char>::Format("%lld%s", static_cast<long long>(amount), style == 3 ? "" : " BB");
    }
    return seatstest::CViewsTestTable::FormatAmount(amount, kind, style);
  }
  void SetTurnAlertEnabled(bool enabled) override { turnAlerts.push_back(enabled); }
  void PresentTableMessageBox(const tndpokerlib::STableMessageBoxRequest& request) override {
    dialogs.push_back(request);
  }
  void OnTableMessageBoxTimeout() override { ++closedDialogs; }

  std::shared_ptr<CPokerTableParameters> parameters = std::make_shared<CPokerTableParameters>();
  bool potLimit = false;
  bool inBigBlinds = false;
  int64_t bigBlindForDisplay = 100;
  std::vector<bool> turnAlerts;
  std::vector<tndpokerlib::STableMessageBoxRequest> dialogs;
  int closedDialogs = 0;
};

// A store with the session (its jurisdiction), the client configuration and
// the user's settings, as the panel finds them through the container.
class CActionTestStore : public tndpokerlib::ITndPokerAppDB {
 public:
  CActionTestStore()
      : config(this, tndpokerlib::STndDataStoreContext{}), settings(tndpokerlib::STndDataStoreContext{}) {}

  bool QueryTable(const char* guid, void** out) override {
    const std::string name = guid;
    if (name == tndpokerlib::kPokerTokenDataTableGuid) {
      *out = static_cast<tndpokerlib::ITndPokerTokenData*>(&session);
      return true;
    }
    if (name == tndpokerlib::kAppConfigTableGuid) {
      *out = static_cast<tndpokerlib::ITndCommonDBAppConfigTable*>(&config);
      return true;
    }
    if (name == tndpokerlib::kUserSettingsTableGuid) {
      *out = static_cast<tndpokerlib::ITndCommonDBUserSettingsTable*>(&settings);
      return true;
    }
    return false;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return {}; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 0; }

  tndpokerlib::CTndPokerTokenData session;
  tndpokerlib::CTndCommonDBAppConfigTable config;
  tndpokerlib::CTndCommonDBUserLocalSettingsTable settings;
};

// The asset set's action panel and keypad (the UI-layout stage's records of
// the base table) on the controls' stage, a store installed in the
// container, and the panel built on them with the test table. Helpers feed
// the model protocol messages and read what the panel shows.
class CActionPanelTest : public seatstest::CSeatViewsTest {
 protected:
  void SetUp() override {
    seatstest::CSeatViewsTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::CTndPokerTablePlayerActionUIStateBase::ResetSharedSetupForTests();
    m_container->store = &m_store;
    m_store.session.Parse(ParseJson(R"({"jurisdiction": "xx"})"));
    CTndObject loaded;
    tnddefparser::CTndDefinitionParser2 parser(TTndString<char>(AssetFile("table/tableBase-Desktop.rdf.bin")));
    ASSERT_TRUE(parser.LoadBinary(loaded)) << "build the assets target first";
    m_definition = CTndVariant(loaded.GetEntries());
  }
  void TearDown() override {
    m_panel.reset();
    tndpokerlib::CTndPokerTablePlayerActionUIStateBase::ResetSharedSetupForTests();
    seatstest::CSeatViewsTest::TearDown();
  }

  // A child record of the UI-layout stage's root, by its name.
  CTndVariant UIRecord(const std::string& name) const {
    CTndVariant* stages = nullptr;
    EXPECT_TRUE(m_definition.TryGet("stageUILayoutLandscape", &stages));
    CTndVariant* children = nullptr;
    EXPECT_TRUE(stages->GetVector()[0]->TryGet("children", &children));
    for (const auto& child : children->GetVector()) {
      CTndVariant* named = nullptr;
      if (child->TryGet("name", &named) && named->ToString() == name) return *child;
    }
    ADD_FAILURE() << "no " << name;
    return CTndVariant();
  }
  // Places the panel (with its keypad) as the table's stage holds it, then
  // builds the panel with the user settings given (a JSON record).
  void Build(const std::string& settings = "{}", bool keypadLayout = false) {
    const CTndVariant values = ParseJson(settings);
    for (const auto& [key, value] : values.GetMap()) m_store.settings.SetValue(key.c_str(), *value);
    m_table.SetSetting("enableSimpleCalculatorBetUI", keypadLayout);
    m_root = PlaceRecord(UIRecord("tableActionUI"), 0, 300, 780, 250);
    m_panel = std::make_shared<tndpokerlib::CTndPokerTablePlayerActionUI>(&m_table);
    ASSERT_TRUE(m_panel->Create(m_root, m_definition));
    Posted();
  }
  std::shared_ptr<libvint::CDisplayObject> PlaceRecord(const CTndVariant& record, int32_t x, int32_t y, int32_t width,
                                                       int32_t height) {
    auto object = std::dynamic_pointer_cast<libvint::CDisplayObject>(Creator().CreateFromDefinition(record));
    EXPECT_TRUE(object);
    if (!object) return nullptr;
    m_stage->AddChild(object);
    object->Measure(widgettest::Exactly(width), widgettest::Exactly(height));
    object->Layout(x, y, x + width, y + height);
    return object;
  }

  libvint::CDisplayObject* Find(const std::string& name) const {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
  }
  libvint::CDisplayObject* FindUnder(const std::string& name, const std::string& root) const {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByNameUnder(name, Find(root)));
  }
  bool Shown(const std::string& name) const {
    const libvint::CDisplayObject* object = Find(name);
    return object != nullptr && object->IsVisible();
  }
  static std::string TextOf(libvint::CDisplayObject* object) {
    auto* text = object ? static_cast<libvint::ITextField*>(object->QueryKind(libvint::kQueryKindTextField)) : nullptr;
    return text ? std::string(text->GetText().c_str()) : std::string("<none>");
  }
  // The buttons the panel shows, in a fixed order, as one text.
  std::string Buttons() const {
    std::string shown;
    for (const char* name : {"Fold", "Check", "Call", "Bet", "Raise"}) {
      if (Shown(std::string("buttonTablePlayerAction") + name)) shown += std::string(shown.empty() ? "" : " ") + name;
    }
    return shown;
  }

  // The hero (server seat 0, of six) in the state of `compact`, and the
  // turn record's allowed list when the turn is the hero's.
  bool Turn(const std::string& compact, const std::string& allowed, int32_t seat = 0, int32_t extra = 0) {
    const std::string d = "\"d\":[" + std::to_string(seat) + ",15," + std::to_string(extra) +
                          (allowed.empty() ? "" : "," + allowed) + "]";
    return m_table.Apply(tndpokerlib::testing::GameState("pturn", compact, d));
  }

  static std::string JsonOf(const CTndVariant& value) {
    if (value.GetType() != CTndVariant::TYPE_MAP) return std::string(value.ToString().c_str());
    return TndObjectToJson(CTndObject(&value.GetMap()));
  }
  std::vector<SPosted> PostedWith(uint32_t id) {
    std::vector<SPosted> found;
    for (const SPosted& message : Posted()) {
      if (message.id == id) found.push_back(message);
    }
    return found;
  }

  CActionTestTable m_table;
  CActionTestStore m_store;
  std::shared_ptr<tndpokerlib::testing::CLobbyTestContainer> m_container =
      std::make_shared<tndpokerlib::testing::CLobbyTestContainer>();
  tndpokerlib::testing::CInstalledLobbyContainer m_installed{m_container};
  CTndVariant m_definition;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<tndpokerlib::CTndPokerTablePlayerActionUI> m_panel;
};

}  // namespace actionstest
