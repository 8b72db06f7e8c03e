#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/common/app_message_ids.h"
#include "tests/app/lobby/lobby_fixture.h"
#include "tndpokerlib/biometric_credential_service.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace lobbytest {
namespace {

using ::testing::ElementsAre;

// A credential store that is available (Linux has none) and writes what it
// is asked to the journal.
class CRecordingCredentialStore : public tndpokerlib::ITndBiometricCredentialService {
 public:
  explicit CRecordingCredentialStore(CJournal& journal) : m_journal(journal) {}
  bool StartBiometricLogin() override {
    m_journal.Add("biometric login");
    return true;
  }
  void CancelPendingOperation() override { m_journal.Add("cancel"); }
  bool IsAvailable() override { return true; }
  bool HasPendingOperation() override { return false; }
  int32_t GetBiometricKind() override { return m_kind; }
  bool SaveCredentials(const TTndString<char>& credentials) override {
    m_journal.Add(std::string("save ") + credentials.c_str());
    return m_saves;
  }
  void Decline(int32_t button, const CTndVariant& payload) override {
    m_journal.Add("decline " + std::to_string(button) + " " + Json(payload));
  }
  int32_t m_kind = 1;
  bool m_saves = true;

 private:
  CJournal& m_journal;
};

class TalmirLobbyBiometricTest : public CLobbyFixture {
 protected:
  void StartWithStore() {
    m_lobby = std::make_shared<CTalmirLobby>([this] {
      STalmirLobbyContext context = MakeContext();
      context.credentialStore = [this]() -> tndpokerlib::ITndBiometricCredentialService* { return &m_store; };
      context.localSettings = [this]() -> tndpokerlib::ITndCommonDBUserSettingsTable* { return &m_settings; };
      return context;
    }());
    const std::string assets = platform::folders::ExecutableDirectory() + "/assets/";
    m_lobby->SetDefinitionPaths((assets + "lobby/lobby-Desktop.rdf.bin").c_str(),
                                (assets + "shell/shellViews.rdf.bin").c_str());
    ASSERT_TRUE(m_lobby->Initialize(m_stage, nullptr));
    ASSERT_TRUE(m_lobby->Start(m_stage, &kLobbyId));
    m_lobby->OnMessage(StageObject(), GM_TNDPOKER_LOBBY_SHOW_LOGIN, CTndVariant());
    m_journal.Take();
  }
  CTndVariant Setting() {
    CTndVariant value;
    m_settings.GetValue("usefingerprintauth", value);
    return value;
  }

  CRecordingCredentialStore m_store{m_journal};
  tndpokerlib::CTndCommonDBUserLocalSettingsTable m_settings{tndpokerlib::STndDataStoreContext{}};
};

// Stored credentials: the question by platform and sensor; yes keeps them
// in the JSON form only (a ";" in a password cannot break it), no declines.
TEST_F(TalmirLobbyBiometricTest, CredentialsAreStoredInTheJsonFormOnYesAndDeclinedOnNo) {
  ASSERT_NO_FATAL_FAILURE(StartWithStore());
  m_store.m_kind = 2;
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_STORE_LOGIN_CREDENTIALS,
                     jsontest::ParseJson(R"({"username":"ann","password":"a;b"})"));
  EXPECT_EQ(BoxText(), "message.biometricauth.doYouWantToUseBiometric.iOS.faceId");
  AnswerBox(0);
  EXPECT_THAT(m_journal.Take(), ::testing::Contains(R"(save json:{"password":"a;b","username":"ann"})"));
  EXPECT_EQ(Setting().ToInt32(), 2);

  // Once stored, no question.
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_STORE_LOGIN_CREDENTIALS,
                     jsontest::ParseJson(R"({"username":"ann","password":"x"})"));
  EXPECT_FALSE(BoxShown());

  m_settings.SetValue("usefingerprintauth", CTndVariant(0));
  m_store.m_kind = 1;
  m_store.m_saves = false;
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_STORE_LOGIN_CREDENTIALS,
                     jsontest::ParseJson(R"({"json":"{\"token\":1}"})"));
  EXPECT_EQ(BoxText(), "message.biometricauth.doYouWantToUseBiometric.iOS.touchId");
  AnswerBox(0);
  EXPECT_THAT(m_journal.Take(), ::testing::Contains(R"(save json:{"token":1})"));
  EXPECT_EQ(Setting().ToInt32(), 0) << "a failed save stores 0";

  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_STORE_LOGIN_CREDENTIALS,
                     jsontest::ParseJson(R"({"username":"ann","password":"x"})"));
  AnswerBox(1);
  EXPECT_THAT(m_journal.Take(), ::testing::Contains(R"(decline 1 {"password":"x","username":"ann"})"));
  EXPECT_EQ(Setting().ToInt32(), 0);
}

// Only the stored mark 2 starts a biometric login; a bool true does not.
TEST_F(TalmirLobbyBiometricTest, OnlyTheIntegerTwoStartsABiometricLogin) {
  ASSERT_NO_FATAL_FAILURE(StartWithStore());
  const struct {
    CTndVariant value;
    bool starts;
  } cases[] = {{CTndVariant(2), true},
               {CTndVariant("2"), true},
               {CTndVariant(true), false},
               {CTndVariant(1), false},
               {CTndVariant(0), false}};
  for (const auto& c : cases) {
    m_settings.SetValue("usefingerprintauth", c.value);
    m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPERATOR_WEB_UI_CLOSED, CTndVariant());
    const std::vector<std::string> journal = m_journal.Take();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "biometric login"), c.starts ? 1 : 0) << Json(c.value);
  }
}

TEST_F(TalmirLobbyBiometricTest, TheSettingConfirmationWritesTheAnswer) {
  ASSERT_NO_FATAL_FAILURE(StartWithStore());
  EXPECT_EQ(
      m_lobby->OnMessage(StageObject(), tndpokerlib::VRM_TNDPOKERLIB_BIOMETRIC_SETTING_REQUEST, CTndVariant(false)), 0);
  EXPECT_EQ(BoxText(), "message.biometricauth.disableConfirm.iOS.touchId");
  AnswerBox(0);
  EXPECT_FALSE(Setting().ToBool());
  m_lobby->OnMessage(StageObject(), tndpokerlib::VRM_TNDPOKERLIB_BIOMETRIC_SETTING_REQUEST, CTndVariant(false));
  AnswerBox(1);
  EXPECT_TRUE(Setting().ToBool()) << "any other button keeps it on";
}

}  // namespace
}  // namespace lobbytest
