#include "app/settings/settings_tabbed_view_page_betting.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/settings/bet_buttons_setup.h"
#include "app/settings/settings_view_page_betting_user_defined_bet_value_selector_popup.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/edit_box.h"
#include "tests/app/settings/settings_page_fixture.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/table/actions/poker_table_player_action_ui_state_base.h"

namespace {

using Betting = CSettingsTabbedViewPageBetting;
using Popup = CSettingsViewPageBettingUserDefinedBetValueSelectorPopup;
using settingstest::ToggleDef;
using tndpokerlib::testing::ParseJson;

constexpr const char* kDefaultSetup = R"({"cgNL": [[2.5, 3, 4, -3], [0.5, 0.75, -2, -3]],
  "cgPL": [[2, 3, 4, -2], [0.33, 0.5, 0.75, -2]],
  "tourNL": [[2, 2.5, 3, -3], [0.25, 0.5, 1, -3]],
  "tourPL": [[2, 3, 3.5, -2], [0.5, 0.66, 1, -2]]})";

std::string Text(const std::string& name, int32_t x, int32_t y, int32_t width = 70) {
  return "{ type: \"text\", name: \"" + name +
         "\", font: \"mono\", font_size: 12, color: 0xFFFFFFFF, layout_width: " + std::to_string(width) +
         ", layout_height: 20, layout_gravity: \"left|top\", layout_marginLeft: " + std::to_string(x) +
         ", layout_marginTop: " + std::to_string(y) + " }";
}

// A touchable frame that posts 514 when clicked, with one child.
std::string Button(const std::string& name, int32_t x, int32_t y, const std::string& child,
                   const std::string& tag = "") {
  return "{ type: \"framelayout\", name: \"" + name + "\", touchable: true, tag: {" + tag +
         "}, layout_width: 70, layout_height: 40, layout_gravity: \"left|top\", layout_marginLeft: " +
         std::to_string(x) + ", layout_marginTop: " + std::to_string(y) + ", children: [" + child + "] }";
}

std::string Row(const std::string& name, int32_t y, const std::string& children) {
  return "{ type: \"framelayout\", name: \"" + name +
         "\", layout_width: 280, layout_height: 48, layout_gravity: \"left|top\", layout_marginTop: " +
         std::to_string(y) + ", children: [" + children + "] }";
}

// The four buttons of one street at the row's y.
std::string StreetButtons(const std::string& prefix, int32_t y) {
  std::string buttons;
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    if (i > 0) buttons += ",";
    buttons += Button(prefix + "Button" + n, 80 * i, y, Text(prefix + "Text" + n, 0, 10));
  }
  return buttons;
}

// The value popup: the three presets with texts and the custom entry
// whose label is an edit box.
std::string PopupDef() {
  const std::string name = "settingsViewPageBettingUserDefinedBetValueSelectorPopup";
  const std::string edit =
      "{ type: \"editbox\", name: \"" + name +
      "BetText3\", font: \"mono\", font_size: 14, useInputMaskForEditOnly: true, layout_width: 60, layout_height: 30,"
      " layout_gravity: \"left|top\", layout_marginLeft: 5, layout_marginTop: 5 }";
  return "{ type: \"framelayout\", name: \"" + name +
         "\", visible: false, layout_width: 320, layout_height: 50, layout_gravity: \"left|bottom\", children: [" +
         Button(name + "BetButton0", 0, 5, Text(name + "BetText0", 0, 10), "betValue: -1") + "," +
         Button(name + "BetButton1", 80, 5, Text(name + "BetText1", 0, 10), "betValue: -2") + "," +
         Button(name + "BetButton2", 160, 5, Text(name + "BetText2", 0, 10), "betValue: -3") + "," +
         Button(name + "BetButton3", 240, 5, edit, "betValue: 0") + "] }";
}

// The page as its definition gives it: the toggles on the left, the bet
// buttons on the right, the popup in the same body.
std::string BettingDefinitions() {
  const std::string toggles =
      ToggleDef("settingsPopupBettingPageTogglePlayInBBCashGames", "settingId: \"playInBBCashGames\"", 0, 0) + "," +
      ToggleDef("settingsPopupBettingPageTogglePlayInCents", "settingId: \"playInCents\"", 0, 50) + "," +
      ToggleDef("settingsPopupBettingPageTogglePlayInBBCashGamesTableToggleOff",
                "settingId: \"playInBBCashGamesTableToggleOff\"", 0, 100) +
      "," + Text("settingsPopupBettingPageLabelPlayInBBCashGamesTableToggleOff", 110, 110, 150) + "," +
      Row("settingsPopupBettingPageToggleAutoTopUpToInitialBuyinInCashGamesContainer", 150,
          ToggleDef("bettingAutoTopUp", "settingId: \"autoTopUpToInitialBuyinInCashGames\"", 0, 0)) +
      "," +
      Row("settingsPopupBettingPageToggleRightClickFoldFeatureContainer", 200,
          ToggleDef("bettingRightClickFold", "settingId: \"tableFeatureRightClickFold\"", 0, 0)) +
      "," +
      Row("settingsPopupBettingPageToggleActionKeyboardShortcutsContainer", 250,
          ToggleDef("bettingShortcuts", "settingId: \"tableFeatureActionKeyboardShortcuts\"", 0, 0)) +
      "," +
      Row("settingsPopupBettingPageToggleInstantBetShortcutContainer", 300,
          ToggleDef("settingsPopupBettingPageToggleInstantBetShortcutToggle",
                    "settingId: \"tableFeatureActionKeyboardShortcutsInstantBet\"", 0, 0) +
              "," + Text("settingsPopupBettingPageToggleInstantBetShortcutText", 110, 10, 150)) +
      "," +
      Row("settingsPopupBettingPageTableWindowFocusOnHoverContainer", 350,
          ToggleDef("settingsPopupBettingPageTableWindowFocusOnHoverToggle", "settingId: \"tableWindowFocusOnHover\"",
                    0, 0) +
              "," + Text("settingsPopupBettingPageTableWindowFocusOnHoverText", 110, 10, 150));
  const std::string tabs = Button("settingsPopupBettingPageTabPageButtonCGHoldem", 0, 0, Text("tabA", 0, 10)) + "," +
                           Button("settingsPopupBettingPageTabPageButtonCGOmaha", 80, 0, Text("tabB", 0, 10)) + "," +
                           Button("settingsPopupBettingPageTabPageButtonTourHoldem", 0, 250, Text("tabC", 0, 10)) +
                           "," + Button("settingsPopupBettingPageTabPageButtonTourOmaha", 80, 250, Text("tabD", 0, 10));
  const std::string block =
      "{ type: \"framelayout\", name: \"settingsPopupBettingPageUserDefinedBetButtonsContainer\", layout_width: 340,"
      " layout_height: 520, layout_gravity: \"left|top\", layout_marginLeft: 420, layout_marginTop: 20, children: [" +
      tabs + "," + StreetButtons("settingsPopupBettingPageCGPreflop", 100) + "," +
      StreetButtons("settingsPopupBettingPageCGPostflop", 150) + "," +
      Button("settingsPopupBettingPageButtonResetToDefaultCG", 0, 200, Text("resetA", 0, 10)) + "," +
      StreetButtons("settingsPopupBettingPageTourPreflop", 350) + "," +
      StreetButtons("settingsPopupBettingPageTourPostflop", 400) + "," +
      Button("settingsPopupBettingPageButtonResetToDefaultTour", 0, 450, Text("resetB", 0, 10)) + "] }";
  const std::string root =
      "{ type: \"framelayout\", name: \"bettingPageRoot\", layout_width: \"match_parent\", layout_height:"
      " \"match_parent\", tag: { toggleObjs: [\"settingsPopupBettingPageTogglePlayInBBCashGames\","
      " \"settingsPopupBettingPageTogglePlayInCents\", "
      "\"settingsPopupBettingPageTogglePlayInBBCashGamesTableToggleOff\","
      " \"bettingAutoTopUp\", \"bettingRightClickFold\", \"bettingShortcuts\","
      " \"settingsPopupBettingPageToggleInstantBetShortcutToggle\","
      " \"settingsPopupBettingPageTableWindowFocusOnHoverToggle\"] }, children: [{ type: \"framelayout\","
      " name: \"bettingPageBody\", layout_width: \"match_parent\", layout_height: \"match_parent\", children: [" +
      toggles + "," + block + "," + PopupDef() + "] }] }";
  return "{ bettingPageLandscape: " + root + ", bettingPagePortrait: " + root + " }";
}

CTndVariant KeyRecord(int32_t key, int32_t unit) {
  CTndVariant record;
  record.SetKey("message", 256);
  record.SetKey("key", key);
  record.SetKey("char", unit);
  record.SetKey("shift", false);
  record.SetKey("ctrl", false);
  return record;
}

class CSettingsBettingPageTest : public settingstest::CSettingsPageTest {
 protected:
  void SetUp() override {
    settingstest::CSettingsPageTest::SetUp();
    if (HasFatalFailure()) return;
    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(CTndVariant(), m_store.get());
    m_formatter->ConfigureForLanguage("en_US");
    m_container->formatter = m_formatter.get();
    ASSERT_TRUE(Config()->Update(std::string(R"({"betButtonsDefaultSetup": )") + kDefaultSetup + "}"));
    tndpokerlib::CTndPokerTablePlayerActionUIStateBase::ResetSharedSetupForTests();
  }
  void TearDown() override {
    m_page.reset();
    m_container->formatter = nullptr;
    settingstest::CSettingsPageTest::TearDown();
  }

  tndpokerlib::ITndCommonDBAppConfigTable* Config() {
    return tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(m_store.get(),
                                                                           tndpokerlib::kAppConfigTableGuid);
  }
  void Login(const char* jurisdiction) {
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                       ParseJson(std::string(R"({"xmpp": {"username": "p1", "password": "t"}, "jurisdiction": ")") +
                                 jurisdiction + R"(", "tokendata": {"jurisdiction": ")" + jurisdiction + R"("}})"));
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED, CTndVariant());
  }
  Betting& ShowPage() {
    m_page = std::make_shared<Betting>();
    CTndVariant creation;
    creation.SetKey("pageContainerDefPrefix", "bettingPage");
    m_page->SetCreationData(creation);
    m_page->SetLayoutType(1);
    EXPECT_TRUE(m_page->Create(m_pages, m_definitions));
    EXPECT_TRUE(m_page->Show(true));
    return *m_page;
  }
  libvint::CDisplayObject* Object(const std::string& name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name.c_str()));
  }
  std::string Label(const std::string& name) {
    auto* text = dynamic_cast<libvint::CTextField*>(m_stage->FindObjectByName(name.c_str()));
    return text != nullptr ? std::string(text->GetText().c_str()) : "<none>";
  }
  // The four labels of a street, "|"-joined.
  std::string Labels(const std::string& prefix) {
    std::string joined;
    for (int i = 0; i < 4; ++i) joined += (i > 0 ? "|" : "") + Label(prefix + "Text" + std::to_string(i));
    return joined;
  }
  // "1" enabled, "0" disabled, for the four buttons of a street.
  std::string Enabled(const std::string& prefix) {
    std::string marks;
    for (int i = 0; i < 4; ++i) marks += Object(prefix + "Button" + std::to_string(i))->IsEnabled() ? '1' : '0';
    return marks;
  }
  void ClickObject(const std::string& name) {
    libvint::SRect bounds;
    m_stage->RequestStageLayout();
    Frame();
    Object(name)->GetBounds(nullptr, bounds);
    ClickAt(bounds.left + 3, bounds.top + 3);
  }
  libvint::CEditBox* EditBox() {
    return dynamic_cast<libvint::CEditBox*>(
        m_stage->FindObjectByName("settingsViewPageBettingUserDefinedBetValueSelectorPopupBetText3"));
  }
  // Focuses the custom entry and types into it through the stage's key
  // routing, as the window hands its stages the keys, then presses Return.
  void TypeAndReturn(const std::string& text) {
    libvint::CEditBox* box = EditBox();
    ASSERT_NE(box, nullptr);
    // The popup shown by the click is laid out by the next frame.
    m_stage->RequestStageLayout();
    Frame();
    box->SetFocused(true);
    Deliver(*m_page);
    for (const char c : text) {
      const int32_t key = c >= '0' && c <= '9' ? c : (c == ',' ? 188 : 190);
      EXPECT_TRUE(m_stage->DispatchKeyMessage(m_stage.get(), KeyRecord(key, c))) << c;
    }
    EXPECT_TRUE(m_stage->DispatchKeyMessage(m_stage.get(), KeyRecord(13, 13)));
    Deliver(*m_page);
  }
  CTndVariant StoredSetup() {
    CTndVariant stored;
    User()->GetValue("betButtonsSetup", stored);
    return stored;
  }

  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  std::shared_ptr<Betting> m_page;
  CTndVariant m_definitions = widgettest::Def(BettingDefinitions());
};

struct SLabelCase {
  double value;
  bool postFlop;
  const char* label;
};

// Labels of values of either street, as the page and the popup show them.
TEST_F(CSettingsBettingPageTest, ValuesAreLabelledAsTheTablesShowThem) {
  const SLabelCase cases[] = {
      {0.333, true, "33%"},
      {5, true, "500%"},
      {0.75, true, "75%"},
      {2.5, false, "2.5BB"},
      {3, false, "3BB"},
      {-1, false, "common.text.minShort"},
      {-2, true, "table.buttons.quickBet.pot"},
      {-2, false, "table.buttons.quickBet.pot"},
      {-3, false, "table.buttons.quickBet.allIn"},
      {0, false, ""},
      {0, true, ""},
      {-4, true, ""},
  };
  for (const SLabelCase& c : cases) {
    CTndVariant value;
    value.SetDouble(c.value);
    EXPECT_EQ(std::string(TndBetButtonLabel(value, c.postFlop, nullptr).c_str()), c.label)
        << c.value << (c.postFlop ? " post-flop" : " pre-flop");
  }
  CTndVariant text("2.5");
  EXPECT_EQ(TndBetButtonLabel(text, false, nullptr), "") << "only numbers are values";
}

struct SCommitCase {
  const char* typed;
  bool postFlop;
  int32_t type;  // 0: nothing stored
  double value;
};

// What the entry stores of a typed text, also when the C library's numbers
// use a comma (when such a locale is installed).
TEST_F(CSettingsBettingPageTest, TypedEntriesBecomeValuesOnlyInTheirRanges) {
  const SCommitCase cases[] = {
      {"75", true, CTndVariant::TYPE_FLOAT, 0.75},
      {"600", true, 0, 0},
      {"999", true, 0, 0},
      {"500", true, CTndVariant::TYPE_FLOAT, 5.0},
      {"1", true, CTndVariant::TYPE_FLOAT, 0.01},
      {"075", true, 0, 0},
      {"", true, 0, 0},
      {"7,5", true, 0, 0},
      {"1,5", false, CTndVariant::TYPE_DOUBLE, 2.0},
      {"3,5", false, CTndVariant::TYPE_DOUBLE, 3.5},
      {"3.5", false, CTndVariant::TYPE_DOUBLE, 3.5},
      {",", false, 0, 0},
      {".", false, 0, 0},
      {"", false, 0, 0},
      {"999", false, CTndVariant::TYPE_DOUBLE, 999.0},
      {"0,5", false, CTndVariant::TYPE_DOUBLE, 2.0},
      {",7", false, CTndVariant::TYPE_DOUBLE, 2.0},
      {"12,", false, CTndVariant::TYPE_DOUBLE, 12.0},
      {"1000", false, 0, 0},
      {"3,55", false, 0, 0},
      {"inf", false, 0, 0},
      {"1e2", false, 0, 0},
      {"-3", false, 0, 0},
  };
  std::vector<const char*> locales = {nullptr};
  for (const char* comma : {"de_DE.UTF-8", "da_DK.UTF-8", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_NUMERIC, comma) != nullptr) {
      locales.push_back(comma);
      break;
    }
  }
  for (const char* locale : locales) {
    std::setlocale(LC_NUMERIC, locale != nullptr ? locale : "C");
    for (const SCommitCase& c : cases) {
      CTndVariant out;
      const bool parsed = TndParseBetValueEntry(c.typed, c.postFlop, out);
      const std::string what = std::string(c.typed) + (c.postFlop ? " post-flop" : " pre-flop") + " in " +
                               (locale != nullptr ? locale : "C");
      EXPECT_EQ(parsed, c.type != 0) << what;
      if (!parsed) continue;
      EXPECT_EQ(out.GetType(), c.type) << what;
      EXPECT_DOUBLE_EQ(out.ToDouble(), c.type == CTndVariant::TYPE_FLOAT ? static_cast<float>(c.value) : c.value)
          << what;
    }
    CTndVariant label;
    label.SetDouble(2.5);
    EXPECT_EQ(TndBetButtonLabel(label, false, nullptr), "2.5BB") << (locale != nullptr ? locale : "C");
  }
  std::setlocale(LC_NUMERIC, "C");
  if (locales.size() == 1) GTEST_LOG_(INFO) << "no comma locale installed: the C locale only";
}

// The round trip of one value: "3,5" and Return typed into the Hold'em
// cash-game pre-flop entry change that value alone in settings.dat, the
// configuration's default stays as it was, and a table's action state
// given the announcement builds a 3.5 big-blind quick bet.
TEST_F(CSettingsBettingPageTest, ATypedValueChangesOnlyItsPlaceAndReachesTheTables) {
  CTndVariant configured;
  ASSERT_TRUE(Config()->GetValue("betButtonsDefaultSetup", configured));
  const CTndVariant defaultBefore = CTndVariant().DeepCopyFrom(configured);
  ShowPage();
  Deliver(*m_page);
  EXPECT_EQ(Labels("settingsPopupBettingPageCGPreflop"), "2.5BB|3BB|4BB|table.buttons.quickBet.allIn");
  EXPECT_EQ(Labels("settingsPopupBettingPageCGPostflop"),
            "50%|75%|table.buttons.quickBet.pot|table.buttons.quickBet.allIn");
  EXPECT_EQ(Labels("settingsPopupBettingPageTourPreflop"), "2BB|2.5BB|3BB|table.buttons.quickBet.allIn");

  ClickObject("settingsPopupBettingPageCGPreflopButton1");
  Deliver(*m_page);
  Popup* popup = m_page->GetBetValuePopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsShown());
  EXPECT_TRUE(Object("settingsPopupBettingPageCGPreflopButton1")->IsSelected());
  EXPECT_EQ(std::string(EditBox()->GetText().c_str()), "3BB");
  EXPECT_EQ(std::string(EditBox()->GetPromptText().c_str()), "BB");
  EXPECT_TRUE(Object("settingsViewPageBettingUserDefinedBetValueSelectorPopupBetButton2")->IsVisible())
      << "Hold'em offers all-in";
  EXPECT_TRUE(Object("settingsViewPageBettingUserDefinedBetValueSelectorPopupBetButton3")->IsSelected());
  // The popup sits on the button, as wide as it.
  m_stage->RequestStageLayout();
  Frame();
  libvint::SRect button, panel;
  Object("settingsPopupBettingPageCGPreflopButton1")->GetBounds(nullptr, button);
  popup->GetPopupRoot()->GetBounds(nullptr, panel);
  EXPECT_EQ(panel.left, button.left);
  EXPECT_EQ(panel.bottom, button.top);
  EXPECT_EQ(panel.right - panel.left, button.right - button.left);

  const size_t before = m_harness.poster.Posted().size();
  TypeAndReturn("3,5");
  Deliver(*m_page);
  EXPECT_FALSE(popup->IsShown());
  EXPECT_FALSE(Object("settingsPopupBettingPageCGPreflopButton1")->IsSelected());
  CTndVariant expected = CTndVariant().DeepCopyFrom(defaultBefore);
  CTndVariant* entry = nullptr;
  ASSERT_TRUE(expected.TryGet("cgNL", &entry));
  (*(*entry->GetVectorPtr())[0]->GetVectorPtr())[1] = std::make_shared<CTndVariant>(CTndVariant().SetDouble(3.5));
  EXPECT_TRUE(StoredSetup().Equals(expected));
  ASSERT_TRUE(Config()->GetValue("betButtonsDefaultSetup", configured));
  EXPECT_TRUE(configured.Equals(defaultBefore)) << "the default is only copied";
  EXPECT_EQ(Label("settingsPopupBettingPageCGPreflopText1"), "3.5BB");

  const CTndVariant file = SavedFile("settings.dat");
  const auto saved = file.GetMap().find("betButtonsSetup");
  ASSERT_NE(saved, file.GetMap().end());
  EXPECT_TRUE(saved->second->Equals(expected));

  CTndVariant announced;
  const auto posted = m_harness.poster.Posted();
  for (size_t i = before; i < posted.size(); ++i) {
    if (posted[i].id == tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) announced = posted[i].data;
  }
  ASSERT_TRUE(announced.HasKey("betButtonsSetup"));
  tndpokerlib::CTndPokerTablePlayerActionUIStateBase state;
  state.OnSettingsChanged(announced);
  tndpokerlib::STndPresetInputs turn;
  turn.cashGame = true;
  turn.bigBlind = 100;
  turn.callAmount = 100;
  turn.minBet = 200;
  turn.maxBet = 10000;
  turn.potRaise = 350;
  const auto presets = tndpokerlib::CTndPokerTablePlayerActionUIStateBase::ComputeConfiguredPresets(
      tndpokerlib::CTndPokerTablePlayerActionUIStateBase::CopyBetButtonsSetup(), turn);
  ASSERT_EQ(presets.size(), 4u);
  EXPECT_EQ(presets[1].amount, 350);
  EXPECT_EQ(std::string(presets[1].label.c_str()), "3.5BB");
}

// An edit never writes into the stored value in place: what the tables
// copied before still holds the old values.
TEST_F(CSettingsBettingPageTest, TheStoredSetupStaysUntouchedUntilTheWrite) {
  User()->SetValue("betButtonsSetup", ParseJson(kDefaultSetup));
  ShowPage();
  Deliver(*m_page);
  CTndVariant held;
  ASSERT_TRUE(User()->GetValue("betButtonsSetup", held));
  const CTndVariant snapshot = CTndVariant().DeepCopyFrom(held);
  ClickObject("settingsPopupBettingPageCGPostflopButton0");
  Deliver(*m_page);
  ASSERT_TRUE(m_page->GetBetValuePopup()->IsShown());
  EXPECT_EQ(std::string(EditBox()->GetPromptText().c_str()), "%");
  TypeAndReturn("60");
  Deliver(*m_page);
  EXPECT_TRUE(held.Equals(snapshot)) << "a copy shared with the stored value was changed";
  const CTndVariant* value = TndBetButtonsSetupValue(StoredSetup(), "cgNL", 1, 0);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->GetType(), CTndVariant::TYPE_FLOAT);
  EXPECT_FLOAT_EQ(value->ToFloat(), 0.6f);
  EXPECT_EQ(Label("settingsPopupBettingPageCGPostflopText0"), "60%");
}

// A preset stores its own value; out-of-range typing stores nothing; a
// reset gives back one key of the default and keeps the other three.
TEST_F(CSettingsBettingPageTest, PresetsAndResetsWriteWholeSetupsOfOneChange) {
  CTndVariant edited = ParseJson(R"({"cgNL": [[9, 9, 9, 9], [0.9, 0.9, 0.9, 0.9]],
    "cgPL": [[8, 8, 8, 8], [0.8, 0.8, 0.8, 0.8]], "tourNL": [[7, 7, 7, 7], [0.7, 0.7, 0.7, 0.7]],
    "tourPL": [[6, 6, 6, 6], [0.6, 0.6, 0.6, 0.6]]})");
  User()->SetValue("betButtonsSetup", edited);
  ShowPage();
  Deliver(*m_page);

  ClickObject("settingsPopupBettingPageTabPageButtonCGOmaha");
  Deliver(*m_page);
  EXPECT_TRUE(Object("settingsPopupBettingPageTabPageButtonCGOmaha")->IsSelected());
  EXPECT_FALSE(Object("settingsPopupBettingPageTabPageButtonCGHoldem")->IsSelected());
  EXPECT_EQ(Labels("settingsPopupBettingPageCGPreflop"), "8BB|8BB|8BB|8BB");
  ClickObject("settingsPopupBettingPageCGPreflopButton3");
  Deliver(*m_page);
  EXPECT_FALSE(Object("settingsViewPageBettingUserDefinedBetValueSelectorPopupBetButton2")->IsVisible())
      << "Omaha offers no all-in";
  ClickObject("settingsViewPageBettingUserDefinedBetValueSelectorPopupBetButton1");
  Deliver(*m_page);
  Deliver(*m_page);
  const CTndVariant* pot = TndBetButtonsSetupValue(StoredSetup(), "cgPL", 0, 3);
  ASSERT_NE(pot, nullptr);
  EXPECT_EQ(pot->ToInt32(), -2);
  EXPECT_EQ(Label("settingsPopupBettingPageCGPreflopText3"), "table.buttons.quickBet.pot");

  ClickObject("settingsPopupBettingPageCGPostflopButton0");
  Deliver(*m_page);
  const size_t before = m_harness.poster.Posted().size();
  TypeAndReturn("600");
  Deliver(*m_page);
  EXPECT_TRUE(SettingsPostsSince(before).empty()) << "600 % is out of range";
  EXPECT_FALSE(m_page->GetBetValuePopup()->IsShown());

  ClickObject("settingsPopupBettingPageButtonResetToDefaultCG");
  Deliver(*m_page);
  const CTndVariant stored = StoredSetup();
  const CTndVariant fallback = ParseJson(kDefaultSetup);
  EXPECT_TRUE(stored.GetMap().find("cgPL")->second->Equals(*fallback.GetMap().find("cgPL")->second));
  for (const char* kept : {"cgNL", "tourNL", "tourPL"}) {
    EXPECT_TRUE(stored.GetMap().find(kept)->second->Equals(*edited.GetMap().find(kept)->second)) << kept;
  }
  EXPECT_EQ(Labels("settingsPopupBettingPageCGPreflop"), "2BB|3BB|4BB|table.buttons.quickBet.pot");
}

// A click on another bet button while the popup is open closes it and
// opens it again for that button; a click on the selected one only closes.
TEST_F(CSettingsBettingPageTest, AnotherBetButtonSwitchesThePopupAndTheSameOneClosesIt) {
  ShowPage();
  Deliver(*m_page);
  ClickObject("settingsPopupBettingPageCGPreflopButton0");
  Deliver(*m_page);
  Popup* popup = m_page->GetBetValuePopup();
  ASSERT_TRUE(popup->IsShown());
  EXPECT_EQ(std::string(EditBox()->GetText().c_str()), "2.5BB");

  ClickObject("settingsPopupBettingPageTourPostflopButton2");
  Deliver(*m_page);
  EXPECT_TRUE(m_page->IsSwitchPending());
  EXPECT_FALSE(popup->IsShown());
  Deliver(*m_page);
  EXPECT_FALSE(m_page->IsSwitchPending());
  ASSERT_TRUE(popup->IsShown()) << "reopened for the new button";
  EXPECT_FALSE(Object("settingsPopupBettingPageCGPreflopButton0")->IsSelected());
  EXPECT_TRUE(Object("settingsPopupBettingPageTourPostflopButton2")->IsSelected());
  EXPECT_EQ(std::string(EditBox()->GetText().c_str()), "100%") << "the tournament post-flop value 1";
  EXPECT_EQ(std::string(EditBox()->GetPromptText().c_str()), "%");

  ClickObject("settingsPopupBettingPageTourPostflopButton2");
  Deliver(*m_page);
  Deliver(*m_page);
  EXPECT_FALSE(popup->IsShown());
  EXPECT_FALSE(Object("settingsPopupBettingPageTourPostflopButton2")->IsSelected());
  EXPECT_EQ(StoredSetup().GetType(), CTndVariant::TYPE_EMPTY) << "closing stores nothing";
}

// Streets of fewer values enable only their buttons; without any setup the
// block is hidden and the bet buttons do nothing.
TEST_F(CSettingsBettingPageTest, ShortStreetsAndMissingSetupsLimitTheButtons) {
  User()->SetValue("betButtonsSetup", ParseJson(R"({"cgNL": [[2, 3], [0.5, 0.75, 1]], "tourNL": [[2, 3, 4, 5]]})"));
  ShowPage();
  Deliver(*m_page);
  EXPECT_EQ(Enabled("settingsPopupBettingPageCGPreflop"), "1100");
  EXPECT_EQ(Labels("settingsPopupBettingPageCGPreflop"), "2BB|3BB||");
  EXPECT_EQ(Enabled("settingsPopupBettingPageCGPostflop"), "1110");
  EXPECT_EQ(Labels("settingsPopupBettingPageTourPreflop"), "|||") << "an entry without two streets is left alone";
  ClickObject("settingsPopupBettingPageCGPreflopButton1");
  Deliver(*m_page);
  EXPECT_TRUE(m_page->GetBetValuePopup()->IsShown()) << "both setups hold the place";
  m_page->Show(false);
  Deliver(*m_page);

  m_pages->RemoveChildren(0, -1);
  auto bare = std::make_shared<Betting>(User(), Local(), nullptr);
  User()->SetValue("betButtonsSetup", CTndVariant());
  CTndVariant creation;
  creation.SetKey("pageContainerDefPrefix", "bettingPage");
  bare->SetCreationData(creation);
  ASSERT_TRUE(bare->Create(m_pages, m_definitions));
  ASSERT_TRUE(bare->Show(true));
  Deliver(*bare);
  EXPECT_FALSE(Object("settingsPopupBettingPageUserDefinedBetButtonsContainer")->IsVisible());
  bare->OnMessage(Object("settingsPopupBettingPageCGPreflopButton1"), 514, CTndVariant());
  EXPECT_TRUE(bare->GetBetValuePopup() == nullptr || !bare->GetBetValuePopup()->IsShown());
}

struct SExclusionCase {
  const char* what;
  const char* configuration;
  const char* visible;  // top-up, right-click fold, shortcuts, instant bet, focus on hover
};

// Rows hidden by the login's jurisdiction, "DK" here.
TEST_F(CSettingsBettingPageTest, RowsAreHiddenForTheLoginsJurisdiction) {
  const SExclusionCase cases[] = {
      {"nothing excluded", R"({"disableRabbitHuntFeature": false})", "11111"},
      {"shortcuts listed", R"({"tableFeatureActionKeyboardShortcutsExcludedJurisdictions": ["SE", "DK"]})", "11000"},
      {"shortcuts for all", R"({"tableFeatureActionKeyboardShortcutsExcludedJurisdictions": "all"})", "11000"},
      {"a code as text", R"({"tableFeatureActionKeyboardShortcutsExcludedJurisdictions": "DK"})", "11111"},
      {"case counts", R"({"cashGamesAutoTopUpExcludedJurisdictions": ["dk"]})", "11111"},
      {"top-up and fold", R"({"cashGamesAutoTopUpExcludedJurisdictions": ["DK"],
         "tableFeatureRightClickFoldExcludedJurisdictions": "all"})",
       "00111"},
  };
  Login("DK");
  const char* rows[] = {"settingsPopupBettingPageToggleAutoTopUpToInitialBuyinInCashGamesContainer",
                        "settingsPopupBettingPageToggleRightClickFoldFeatureContainer",
                        "settingsPopupBettingPageToggleActionKeyboardShortcutsContainer",
                        "settingsPopupBettingPageToggleInstantBetShortcutContainer",
                        "settingsPopupBettingPageTableWindowFocusOnHoverContainer"};
  for (const SExclusionCase& c : cases) {
    ASSERT_TRUE(Config()->Update(std::string(R"({"betButtonsDefaultSetup": )") + kDefaultSetup +
                                 ", \"cashGamesAutoTopUpExcludedJurisdictions\": null"
                                 ", \"tableFeatureRightClickFoldExcludedJurisdictions\": null"
                                 ", \"tableFeatureActionKeyboardShortcutsExcludedJurisdictions\": null}"));
    ASSERT_TRUE(Config()->Update(c.configuration));
    m_pages->RemoveChildren(0, -1);
    ShowPage();
    std::string visible;
    for (const char* row : rows) visible += Object(row)->IsVisible() ? '1' : '0';
    EXPECT_EQ(visible, c.visible) << c.what;
    m_page->Show(false);
  }
}

// Play in big blinds and play in cents exclude each other, and the rows
// that depend on a toggle follow it.
TEST_F(CSettingsBettingPageTest, DependentTogglesFollowTheirsAndTheExclusivePairSwitches) {
  User()->SetValue("playInBBCashGames", CTndVariant(true));
  ShowPage();
  Deliver(*m_page);
  auto* tableToggleOff = Object("settingsPopupBettingPageTogglePlayInBBCashGamesTableToggleOff");
  auto* label =
      dynamic_cast<libvint::CTextField*>(Object("settingsPopupBettingPageLabelPlayInBBCashGamesTableToggleOff"));
  EXPECT_TRUE(tableToggleOff->IsEnabled());
  EXPECT_EQ(label->GetTextColor(), Betting::kEnabledLabelColor);
  EXPECT_FALSE(Object("settingsPopupBettingPageToggleInstantBetShortcutToggle")->IsEnabled());

  const size_t before = m_harness.poster.Posted().size();
  Click("settingsPopupBettingPageTogglePlayInCents");
  Deliver(*m_page);
  Deliver(*m_page);
  CTndVariant value;
  ASSERT_TRUE(User()->GetValue("playInBBCashGames", value));
  EXPECT_FALSE(value.ToBool());
  ASSERT_TRUE(User()->GetValue("playInCents", value));
  EXPECT_TRUE(value.ToBool());
  EXPECT_EQ(SettingsPostsSince(before).size(), 2u) << "two writes, in order";
  EXPECT_FALSE(Object("settingsPopupBettingPageTogglePlayInBBCashGames")->IsSelected());
  EXPECT_FALSE(tableToggleOff->IsEnabled());
  EXPECT_EQ(label->GetTextColor(), Betting::kDisabledLabelColor);

  Click("bettingShortcuts");
  Deliver(*m_page);
  Deliver(*m_page);
  EXPECT_TRUE(Object("settingsPopupBettingPageToggleInstantBetShortcutToggle")->IsEnabled());
  EXPECT_TRUE(Object("settingsPopupBettingPageTableWindowFocusOnHoverToggle")->IsEnabled());
  EXPECT_EQ(
      dynamic_cast<libvint::CTextField*>(Object("settingsPopupBettingPageTableWindowFocusOnHoverText"))->GetTextColor(),
      Betting::kEnabledLabelColor);
}

// After a window resize the open popup follows its button once the stage
// has laid out again.
TEST_F(CSettingsBettingPageTest, AfterAResizeThePopupIsAnchoredOnItsButtonAgain) {
  ShowPage();
  Deliver(*m_page);
  ClickObject("settingsPopupBettingPageCGPostflopButton2");
  Deliver(*m_page);
  ASSERT_TRUE(m_page->GetBetValuePopup()->IsShown());
  // The block moves, as a new window size would move it.
  auto* block = Object("settingsPopupBettingPageUserDefinedBetButtonsContainer");
  libvint::CLayoutParams moved;
  moved.CopyFrom(*block->GetLayoutParams());
  moved.SetPixelMargins(380, 60, 0, 0);
  block->SetLayoutParams(moved);
  m_stage->OnWindowResized(800, 600);
  m_stage->RequestStageLayout();
  Frame();
  Frame();
  libvint::SRect button, panel;
  Object("settingsPopupBettingPageCGPostflopButton2")->GetBounds(nullptr, button);
  m_page->GetBetValuePopup()->GetPopupRoot()->GetBounds(nullptr, panel);
  EXPECT_EQ(panel.left, button.left);
  EXPECT_EQ(panel.bottom, button.top);
}

}  // namespace
