#include <gtest/gtest.h>

#include "tests/tndpokerlib/data/http_store_test_support.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/common_db_user_settings_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CDataStoreHarness;
using testing::HttpCall;
using testing::ParseJson;
using testing::ToJson;
using testing::WaitUntil;

std::string Value(ITndCommonDBAppConfigTable& table, const char* key) {
  CTndVariant value;
  return table.GetValue(key, value) ? value.ToString() : "<absent>";
}

std::string Link(ITndCommonDBAppConfigTable& table, const char* key) {
  CTndVariant value;
  return table.GetLink(key, value) ? value.ToString() : "<absent>";
}

class AppConfigTableTest : public ::testing::Test {
 protected:
  CDataStoreHarness m_harness;
  CTndCommonDBAppConfigTable m_table{nullptr, m_harness.Context()};
};

TEST_F(AppConfigTableTest, UpdateRefusesTextWithoutAnObjectAndAnnouncesTheRest) {
  m_table.SetChangeMessageId(VRM_TNDPOKERLIB_APP_CONFIG_LOADED);
  ASSERT_TRUE(m_table.Update(R"({"a": 1})"));
  for (const char* refused : {"{}", "", "not json", "[1, 2]", R"({"a": )"}) {
    EXPECT_FALSE(m_table.Update(refused)) << refused;
    EXPECT_EQ("1", Value(m_table, "a")) << refused;
  }
  EXPECT_EQ(1u, m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_APP_CONFIG_LOADED).size());
  ASSERT_TRUE(m_table.Update(R"({"b": 2})"));
  EXPECT_EQ("<absent>", Value(m_table, "a"));
  EXPECT_EQ(2u, m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_APP_CONFIG_LOADED).size());
}

TEST_F(AppConfigTableTest, DefaultsFillTheCurrentAndTheNextConfigurationOnly) {
  ASSERT_TRUE(m_table.Update(R"({"y": 5})"));
  m_table.SetDefaults(ParseJson(R"({"x": 1, "y": 9})"));
  EXPECT_EQ("1", Value(m_table, "x"));
  EXPECT_EQ("5", Value(m_table, "y"));
  ASSERT_TRUE(m_table.Update(R"({"z": 3})"));
  EXPECT_EQ("1", Value(m_table, "x"));
  EXPECT_EQ("9", Value(m_table, "y"));
  ASSERT_TRUE(m_table.Update(R"({"z": 4})"));
  EXPECT_EQ("<absent>", Value(m_table, "x"));
}

TEST_F(AppConfigTableTest, FeatureAnswers) {
  struct SCase {
    const char* configuration;
    bool twoSeat;
    bool anySeat;
    bool lumora;
  };
  const SCase cases[] = {
      {R"({"other": 1})", true, true, true},
      {R"({"disabledsnggametypes": ["2seat"]})", false, true, true},
      {R"({"disabledsnggametypes": ["2seat", "5seat"]})", false, false, true},
      {R"({"disabledsnggametypes": "2seat"})", true, true, true},
      {R"({"disabledsnggametypes": ["2SEAT", 2]})", true, true, true},
      {R"({"lumoradisabled": "false"})", true, true, true},
      {R"({"lumoradisabled": ""})", true, true, false},
      {R"({"lumoradisabled": true})", true, true, false},
      {R"({"lumoradisabled": 0})", true, true, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.configuration);
    ASSERT_TRUE(m_table.Update(c.configuration));
    EXPECT_EQ(c.twoSeat, m_table.IsSngGameTypeEnabled("2seat"));
    EXPECT_EQ(c.anySeat, m_table.IsAnySeatSngEnabled());
    EXPECT_EQ(c.lumora, m_table.IsLumoraEnabled());
  }
}

class LinksConfigurationTest : public testing::CHttpStoreTest {
 protected:
  void SetUp() override {
    m_context.applicationLanguage = [] { return TTndString<char>("en"); };
    CHttpStoreTest::SetUp();
    if (HasFatalFailure()) return;
    m_config = Table<CTndCommonDBAppConfigTable, ITndCommonDBAppConfigTable>(kAppConfigTableGuid);
    m_settings = Table<ITndCommonDBUserSettingsTable>(kUserSettingsTableGuid);
  }

  void SetReply(const std::string& path, const std::string& body, int status = 200) {
    SetCannedReply(path + "?status=" + std::to_string(status), body);
  }

  std::string Requests(const std::string& path, int count) {
    return HttpCall(m_server.Url("/canned-requests/" + path + "?count=" + std::to_string(count)));
  }

  void WaitForLinks() {
    ASSERT_TRUE(WaitUntil([this] { return !m_config->IsLinksRequestPendingForTests(); }));
  }

  std::string Configuration() {
    return std::string(R"({"linksconfig": ")") + m_server.Url("/canned/links") +
           R"(", "support": "from-configuration", "terms": "configured-terms"})";
  }

  CTndCommonDBAppConfigTable* m_config = nullptr;
  ITndCommonDBUserSettingsTable* m_settings = nullptr;
};

TEST_F(LinksConfigurationTest, LinksOfTheUserLanguageComeFirst) {
  SetReply("links/fr.json", R"({"support": "https://help.example/fr"})");
  m_settings->SetValue("language", CTndVariant("fr"));
  ASSERT_TRUE(m_config->Update(Configuration()));
  WaitForLinks();
  EXPECT_EQ("https://help.example/fr", Link(*m_config, "support"));
  EXPECT_EQ("configured-terms", Link(*m_config, "terms"));
  EXPECT_EQ("from-configuration", Value(*m_config, "support"));
  EXPECT_EQ("<absent>", Link(*m_config, "nowhere"));
  const CTndVariant requests = ParseJson(Requests("links/fr.json", 1));
  ASSERT_EQ(1u, requests.Count());
  EXPECT_EQ("GET", requests.GetVector()[0]->GetMap().at("method")->ToString());
}

TEST_F(LinksConfigurationTest, EmptyOrMalformedLanguageFallsBackToTheApplicationLanguage) {
  SetReply("links/en.json", R"({"support": "https://help.example/en"})");
  for (const char* language : {"", "../../admin", "fr/x"}) {
    SCOPED_TRACE(language);
    m_settings->SetValue("language", CTndVariant(language));
    ASSERT_TRUE(m_config->Update(Configuration()));
    WaitForLinks();
    EXPECT_EQ("https://help.example/en", Link(*m_config, "support"));
  }
  EXPECT_EQ(3u, ParseJson(Requests("links/en.json", 3)).Count());
}

TEST_F(LinksConfigurationTest, LanguageChangeRefetchesAndBadRepliesLeaveTheLinks) {
  SetReply("links/fr.json", R"({"support": "https://help.example/fr"})");
  SetReply("links/de.json", "<html>not json</html>");
  SetReply("links/it.json", R"({"support": "https://help.example/it"})", 500);
  m_settings->SetValue("language", CTndVariant("fr"));
  ASSERT_TRUE(m_config->Update(Configuration()));
  WaitForLinks();

  for (const char* language : {"de", "it", "es"}) {
    SCOPED_TRACE(language);
    m_settings->SetValue("language", CTndVariant(language));
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                       ParseJson(std::string(R"({"language": ")") + language + "\"}"));
    WaitForLinks();
    EXPECT_EQ("https://help.example/fr", Link(*m_config, "support"));
    EXPECT_EQ(1u, ParseJson(Requests(std::string("links/") + language + ".json", 1)).Count());
  }

  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, ParseJson(R"({"deckStyle": 1})"));
  EXPECT_FALSE(m_config->IsLinksRequestPendingForTests()) << "only a language change refetches";
}

}  // namespace
}  // namespace tndpokerlib
