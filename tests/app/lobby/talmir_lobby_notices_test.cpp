#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/common/app_message_ids.h"
#include "app/lobby/lobby_priority_errors_view.h"
#include "app/lobby/lobby_reality_check_nl_view.h"
#include "app/lobby/lobby_server_notifications_view.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "tests/app/lobby/lobby_fixture.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/server_notification_data.h"

namespace lobbytest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The notifications popup of a later subsystem: it writes the records the
// lobby queues ("queue <flash> <subject> <body> <kind> <placeholders>").
class CRecordingNotifications : public CRecordingView, public ITalmirLobbyServerNotificationsView {
 public:
  CRecordingNotifications(CJournal& journal) : CRecordingView("notifications", journal, false), m_log(journal) {}
  void SetScope(const TTndString<char>& scope) override { m_log.Add("scope " + std::string(scope.c_str())); }
  void Enqueue(const tndpokerlib::STndServerNotificationData& n) override {
    std::string placeholders;
    for (const CTndVariant& entry : n.placeholders) placeholders += Json(entry);
    m_log.Add("queue " + std::to_string(n.flashId) + " " + std::to_string(n.subjectId) + " " +
              std::to_string(n.bodyId) + " " + n.kind.c_str() + " " + placeholders);
  }
  void AddNotification(const CTndVariant& payload) override { m_log.Add("in-app " + Json(payload)); }

 private:
  CJournal& m_log;
};

// The French box: takes a kind only when it differs from the shown one.
class CRecordingPriorityErrors : public CRecordingView, public ITalmirLobbyPriorityErrorsView {
 public:
  explicit CRecordingPriorityErrors(CJournal& journal) : CRecordingView("priority", journal, false) {}
  bool SetErrorKind(uint32_t kind) override {
    if (kind == m_kind) return false;
    m_kind = kind;
    return true;
  }
  uint32_t m_kind = 0;
};

class CRecordingRealityCheck : public CRecordingView, public ITalmirLobbyRealityCheckNlView {
 public:
  explicit CRecordingRealityCheck(CJournal& journal) : CRecordingView("realitycheck", journal, false), m_log(journal) {}
  bool Open(int64_t id, bool periodic) override {
    m_log.Add("realitycheck open " + std::to_string(id) + (periodic ? " periodic" : ""));
    return true;
  }

 private:
  CJournal& m_log;
};

// The store with the session table only.
class CSessionStore : public tndpokerlib::ITndPokerAppDB {
 public:
  bool QueryTable(const char* guid, void** out) override {
    if (std::string(guid) != tndpokerlib::kPokerTokenDataTableGuid) return false;
    *out = static_cast<tndpokerlib::ITndPokerTokenData*>(&m_session);
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return ""; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 1; }
  tndpokerlib::CTndPokerTokenData m_session;
};

class TalmirLobbyNoticesTest : public CLobbyFixture {
 protected:
  void SetUp() override {
    CLobbyFixture::SetUp();
    m_views.Set("CPriorityErrorsFrMessageBox",
                [this] { return std::make_shared<CRecordingPriorityErrors>(m_journal); });
    m_views.Set("CRealityCheckNlOriginPopup", [this] { return std::make_shared<CRecordingRealityCheck>(m_journal); });
    m_views.Set("CTndPokerSystemNotificationsPopup",
                [this] { return std::make_shared<CRecordingNotifications>(m_journal); });
    ASSERT_TRUE(m_store.m_session.Parse(jsontest::ParseJson(R"({"jurisdiction": "fr", "country": "FR"})")));
    m_texts.AddTexts(jsontest::ParseJson(R"({"commom.notification.max_table_reached": "Open %d of %d %s",
                                             "common.notification.cannotStartMttByTableLimit": "Limit {0}",
                                             "message.TOO_LATE": "Too late to leave",
                                             "commom.notification.maxAppWindowsReached": "At most {0} windows"})"),
                     "");
    libvint::TndSetLocalizerOverride(&m_texts);
  }
  void TearDown() override {
    libvint::TndSetLocalizerOverride(nullptr);
    CLobbyFixture::TearDown();
  }
  void Start() {
    STalmirLobbyContext context = MakeContext();
    context.dataStore = [this]() -> tndpokerlib::ITndPokerAppDB* { return &m_store; };
    context.texts = [this] { return &m_texts; };
    context.openTable = [this](int32_t, const CTndVariant&) { return m_openResult; };
    context.openTablesCount = [] { return int64_t{6}; };
    context.specificTablesLimit = [] { return 4; };
    context.tournamentLobbyDetached = [](uint64_t id) { return id == 7; };
    context.startPromoGame = [this](const CTndVariant&) { return m_openResult; };
    context.maxAppWindows = [] { return int64_t{21}; };
    m_lobby = std::make_shared<CTalmirLobby>(context);
    const std::string assets = platform::folders::ExecutableDirectory() + "/assets/";
    m_lobby->SetDefinitionPaths((assets + "lobby/lobby-Desktop.rdf.bin").c_str(),
                                (assets + "shell/shellViews.rdf.bin").c_str());
    ASSERT_TRUE(m_lobby->Initialize(m_stage, nullptr));
    ASSERT_TRUE(m_lobby->Start(m_stage, &kLobbyId)) << "build the assets target first";
    m_lobby->OnMessage(StageObject(), GM_TNDPOKER_LOBBY_SHOW_LOGIN, CTndVariant());
    m_journal.Take();
    Posted();
  }
  // A classified server push as the main window receives it.
  static CTndVariant Push(const char* json) {
    CTndVariant message;
    message.SetShared(TndMakeVariant(jsontest::ParseJson(json)));
    return message;
  }
  std::vector<std::string> Queued() {
    std::vector<std::string> queued;
    for (const std::string& line : m_journal.Take()) {
      if (line.rfind("queue", 0) == 0 || line.rfind("in-app", 0) == 0) queued.push_back(line);
    }
    return queued;
  }

  libvint::CLangLocalizer m_texts;
  CSessionStore m_store;
  int32_t m_openResult = 0;
};

TEST_F(TalmirLobbyNoticesTest, FlashPushesForTheLobbyAreQueued) {
  struct SCase {
    const char* what;
    const char* message;
    const char* queued;
  };
  const SCase cases[] = {
      {"a flash for all",
       R"({"data": {"tags": ["notify", "promo"], "payLoad": {"popup": {"type": "flash", "scope": ["all"]},
         "msg": [11, 22], "clientFlashNotificationId": 5, "props": {"ph": [{"name": "x"}]}}}})",
       R"(queue 5 11 22 promo {"name":"x"})"},
      {"the lobby first", R"({"data": {"tags": ["notify"], "payLoad": {"popup": {"type": "flash",
         "scope": ["lobby", "table"]}, "msg": ["12"]}}})",
       "queue 0 12 0  "},
      {"the lobby second", R"({"data": {"tags": ["notify", "k"], "payLoad": {"popup": {"type": "flash",
         "scope": ["table", "lobby"]}, "msg": [1]}}})",
       nullptr},
      {"another type", R"({"data": {"tags": ["notify", "k"], "payLoad": {"popup": {"type": "Flash",
         "scope": ["all"]}, "msg": [1]}}})",
       nullptr},
      {"an empty msg", R"({"data": {"tags": ["notify", "k"], "payLoad": {"popup": {"type": "flash",
         "scope": ["all"]}, "msg": []}}})",
       nullptr},
      {"an empty scope", R"({"data": {"tags": ["notify", "k"], "payLoad": {"popup": {"type": "flash",
         "scope": []}, "msg": [1]}}})",
       nullptr},
      {"msg as a record", R"({"data": {"tags": ["notify", "k"], "payLoad": {"popup": {"type": "flash",
         "scope": ["all"]}, "msg": {"first": 7}}}})",
       "queue 0 7 0 k "},
      {"a hand message", R"({"handMsg": true, "data": {"tags": ["notify", "k"], "payLoad": {"popup":
         {"type": "flash", "scope": ["all"]}, "msg": [1]}}})",
       nullptr},
      {"another first tag", R"({"data": {"tags": ["lobby", "k"], "payLoad": {"popup": {"type": "flash",
         "scope": ["all"]}, "msg": [1]}}})",
       nullptr},
      {"the player's jurisdiction is excluded", R"({"data": {"tags": ["notify", "k"], "payLoad": {"popup":
         {"type": "flash", "scope": ["all"]}, "msg": [1], "props": {"excluded": ["nl", "fr"]}}}})",
       nullptr},
      {"the player's country is excluded", R"({"data": {"tags": ["notify", "k"], "payLoad": {"popup":
         {"type": "flash", "scope": ["all"]}, "msg": [1], "props": {"excludedcountries": ["FR"]}}}})",
       nullptr},
      {"exclusions compare exact texts", R"({"data": {"tags": ["notify", "k"], "payLoad": {"popup":
         {"type": "flash", "scope": ["all"]}, "msg": [1], "props": {"excluded": ["FR"], "excludedcountries": ["fr"]}}}})",
       "queue 0 1 0 k "},
  };
  Start();
  for (const SCase& row : cases) {
    m_serverMessages.Dispatch(Push(row.message));
    const std::vector<std::string> queued = Queued();
    if (row.queued == nullptr) {
      EXPECT_THAT(queued, IsEmpty()) << row.what;
    } else {
      EXPECT_THAT(queued, ElementsAre(row.queued)) << row.what;
    }
  }
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, Push(cases[0].message));
  EXPECT_THAT(Queued(), IsEmpty()) << "server messages come through the registry only";
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SHOW_NOTIFICATION,
                     jsontest::ParseJson(R"({"idSubject": 3, "textBody": "b"})"));
  EXPECT_THAT(Queued(), ElementsAre(R"(in-app {"idSubject":3,"textBody":"b"})"));
}

TEST_F(TalmirLobbyNoticesTest, TableOpenResultsShowTheirTexts) {
  struct SCase {
    int32_t result;
    uint32_t message;
    const char* box;
  };
  // Six tables open, a specific limit of four; the language's "%s" stays.
  const SCase cases[] = {
      {0, 111192, nullptr},
      {3, 111194, nullptr},
      {5, 111194, nullptr},
      {1, 111192, "Open 6 of 6 %s"},
      {4, 111192, "Open 6 of 4 %s"},
      {4, 111193, "Limit 4"},
      {-2, 111197, "cip.preloader.system_error"},
      {2, 111194, ""},
  };
  Start();
  for (const SCase& row : cases) {
    m_openResult = row.result;
    m_lobby->OnMessage(nullptr, row.message, CTndVariant(TndVariantMap{}));
    EXPECT_EQ(BoxShown(), row.box != nullptr) << row.result;
    if (row.box == nullptr) continue;
    const bool textShown = Named(m_lobby->GetModalStage(), "appFullScreenMsgBoxText")->IsVisible();
    EXPECT_EQ(textShown, *row.box != '\0') << row.result;
    if (textShown) {
      EXPECT_EQ(BoxText(), row.box) << row.result;
    }
    AnswerBox(0);
  }
}

TEST_F(TalmirLobbyNoticesTest, PromotionGameStartResultsShowTheirTexts) {
  struct SCase {
    int32_t result;
    const char* box;
  };
  const SCase cases[] = {
      {0, nullptr},
      {3, nullptr},
      {4, nullptr},
      {1, "At most 21 windows"},
      {2, "cip.preloader.system_error"},
      {-1, "cip.preloader.system_error"},
      {-2, "cip.preloader.system_error"},
  };
  Start();
  for (const SCase& row : cases) {
    m_openResult = row.result;
    EXPECT_EQ(m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_PROMO_GAME,
                                 jsontest::ParseJson(R"({"gameId": 5})")),
              0)
        << row.result;
    EXPECT_EQ(BoxShown(), row.box != nullptr) << row.result;
    if (row.box == nullptr) continue;
    EXPECT_EQ(BoxText(), row.box) << row.result;
    AnswerBox(0);
  }
}

TEST_F(TalmirLobbyNoticesTest, RegistrationResultsShowNothingForADetachedTournamentLobby) {
  struct SCase {
    uint32_t id;
    const char* payload;
    const char* box;
  };
  const SCase cases[] = {
      {tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_REGISTERED, R"({"trid": 3})", "registerButton.registerSuccessMessage"},
      {108715, R"({"trid": 7})", nullptr},
      {tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTERED, R"({"trid": 3})",
       "registerButton.unregisterSuccessMessage"},
      {108718, R"({"trid": 3, "errorcode": "TOO_LATE"})", "Too late to leave"},
      {tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTRATION_FAILED, R"({"trid": 3, "errorcode": "UNHANDLED"})",
       "registerButton.unregisterFailedMessage"},
      {tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTRATION_FAILED, R"({"trid": 3, "errorcode": "NO_TEXT"})",
       "registerButton.unregisterFailedMessage"},
      {108718, R"({"trid": 7, "errorcode": "TOO_LATE"})", nullptr},
      {108720, R"({"trid": 7})", "message.TOURCANCEL"},
  };
  Start();
  for (const SCase& row : cases) {
    m_lobby->OnMessage(nullptr, row.id, jsontest::ParseJson(row.payload));
    EXPECT_EQ(BoxShown(), row.box != nullptr) << row.id << row.payload;
    if (row.box == nullptr) continue;
    EXPECT_EQ(BoxText(), row.box) << row.id << row.payload;
    AnswerBox(0);
  }
}

TEST_F(TalmirLobbyNoticesTest, PriorityErrorsAndTheDutchRealityCheckReachTheirViews) {
  struct SCase {
    const char* what;
    uint32_t id;
    const char* payload;
    bool oneWindow;
    std::vector<std::string> journal;
  };
  const SCase cases[] = {
      {"a failure that is no priority error", 108716, R"({"trid": 3, "errorcode": "FULL"})", false, {}},
      {"self-excluded", 108716, R"({"trid": 3, "errorcode": "PLAYER_SELF_EXCLUDED"})", false, {"priority show 1"}},
      {"the same kind again", 108716, R"({"trid": 3, "errorcode": "PLAYER_SELF_EXCLUDED"})", false, {}},
      {"the time limit in one-window mode", 108727, "null", true, {}},
      {"the time limit", 108727, "null", false, {"priority show 1"}},
      {"a reality check", 110280, "15", false, {"realitycheck open 15"}},
      {"a periodic one", 110324, "30", false, {"realitycheck open 30 periodic"}},
      {"no value", 110280, "0", false, {}},
      {"not a number", 110324, R"("5")", false, {}},
  };
  Start();
  for (const SCase& row : cases) {
    m_oneWindow = row.oneWindow;
    m_lobby->OnMessage(nullptr, row.id, jsontest::ParseJson(row.payload));
    std::vector<std::string> journal;
    for (const std::string& line : m_journal.Take()) {
      if (line.rfind("priority", 0) == 0 || line.rfind("realitycheck", 0) == 0) journal.push_back(line);
    }
    EXPECT_EQ(journal, row.journal) << row.what;
  }
}

}  // namespace
}  // namespace lobbytest
