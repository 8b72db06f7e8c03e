#include "app/shell/talmir_startup_sequence.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/talmir_startup.h"
#include "foundation/client_log.h"
#include "foundation/object.h"
#include "foundation/path_resolver.h"
#include "tests/support/fake_home.h"
#include "tests/support/json_variant.h"
#include "tests/support/operator_double.h"
#include "tndpokerlib/data/poker_content_validation_helper_table.h"
#include "tndpokerlib/net/http_listener2.h"

namespace {

using EState = CTalmirStartupSequence::EState;

using jsontest::Member;

std::string Md5(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  std::string hex;
  char two[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(two, sizeof(two), "%02x", digest[i]);
    hex += two;
  }
  return hex;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// One message the sequence showed.
struct SShownMessage {
  std::string text;
  std::vector<std::string> buttons;
  std::function<void(int32_t)> result;
};

// The start-up sequence against the operator test double, with a test host
// whose module thread is the test's own: steps wait in a queue until the
// test runs them.
class TalmirStartupSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_double.IsRunning());
    CClientLog::GetInstance()->Flush();
    CTndPathResolver::GetInstance()->ResetForTests();
    CTndPathResolver::GetInstance()->SetApplicationName("MorvikPoker");
    m_settings.configUrl = m_double.ConfigUrl().c_str();
    m_settings.languages = {"en_US", "fr_FR"};
    m_settings.systemLanguage = "fr_FR";
    m_settings.version = "3.59.2";
    m_settings.appPartner = "morvikfr";
    m_settings.partnerId = "12";
    m_settings.channel = "desktop";
    m_settings.clientId = "zuzoredeve_desktop-linux_3.59.2";
    m_settings.experimental = 1;
  }
  void TearDown() override {
    m_sequence.reset();
    CClientLog::GetInstance()->Flush();
    CTndPathResolver::GetInstance()->ResetForTests();
  }

  STalmirStartupHost Host() {
    STalmirStartupHost host;
    host.runOnModuleThread = [this](std::function<void()> step) {
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_steps.push_back(std::move(step));
      }
      m_changed.notify_all();
    };
    host.httpClient = [] { return std::make_shared<tndpokerlib::CTndHttpListener2>(); };
    host.text = [](const TTndString<char>& id) { return id; };
    host.showMessage = [this](const TTndString<char>& text, const std::vector<TTndString<char>>& buttons,
                              std::function<void(int32_t)> result) {
      SShownMessage shown{text.c_str(), {}, std::move(result)};
      for (const auto& button : buttons) shown.buttons.push_back(button.c_str());
      m_messages.push_back(std::move(shown));
    };
    host.loadLanguageFile = [this](const TTndString<char>& path, const TTndString<char>& language, bool force) {
      m_languageLoads.push_back(std::string(path.c_str()) + "|" + language.c_str() + (force ? "|forced" : ""));
      return true;
    };
    host.loadLanguageBuffer = [this](const TTndString<char>& buffer, const TTndString<char>& language, bool) {
      m_languageLoads.push_back("buffer:" + std::string(buffer.c_str()) + "|" + language.c_str());
      return true;
    };
    host.initializeContainer = [this](const CTndVariant& configuration, const TTndString<char>&,
                                      const std::vector<TTndString<char>>& languages) {
      ++m_containerStarts;
      m_containerConfiguration = configuration;
      m_containerLanguages = languages.size();
      return true;
    };
    host.validateContent = [](const TTndString<char>& manifest) {
      tndpokerlib::CTndPokerContentValidationHelperTable table(1, 0);
      return table.Initialize(manifest) && table.Validate("", false);
    };
    host.postLanguageFilesMessage = [this] { m_states.push_back("208200"); };
    host.createLobby = [this] {
      m_states.push_back("createLobby");
      return m_lobbyCreated;
    };
    host.openUrl = [this](const TTndString<char>& url) {
      m_openedUrls.push_back(url.c_str());
      return true;
    };
    host.quit = [this] { ++m_quits; };
    host.onState = [this](const char* state) { m_states.push_back(state); };
    return host;
  }

  void StartSequence() {
    m_settledMessages = m_messages.size();
    m_sequence = std::make_unique<CTalmirStartupSequence>(Host(), m_settings);
    m_sequence->Start();
  }

  // Runs the queued steps until the sequence waits for the lobby, shows a
  // message or stops; false when nothing came within the time-out.
  bool RunUntilSettled() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (m_sequence->GetState() != EState::WaitingForLobby && m_sequence->GetState() != EState::Stopped &&
           m_messages.size() == m_settledMessages) {
      std::function<void()> step;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_changed.wait_until(lock, deadline, [this] { return !m_steps.empty(); })) return false;
        step = std::move(m_steps.front());
        m_steps.pop_front();
      }
      step();
    }
    m_settledMessages = m_messages.size();
    return true;
  }

  // Presses the button of the last message and runs on.
  bool Press(int32_t button) {
    if (m_messages.empty()) return false;
    auto result = m_messages.back().result;
    result(button);
    return RunUntilSettled();
  }

  size_t RequestsTo(const std::string& path) {
    return jsontest::ParseJson(m_double.Received("kind=http&path=" + path, 0, 0)).Count();
  }
  std::string CacheFile(const std::string& relative) {
    return std::string(CTndPathResolver::GetInstance()->GetCacheRoot().c_str()) + relative;
  }
  std::string Serve(const std::string& path, const std::string& bytes) {
    EXPECT_TRUE(m_double.PutFile(path, bytes, "application/octet-stream"));
    return m_double.Url(path);
  }
  std::string LastMessage() const { return m_messages.empty() ? "" : m_messages.back().text; }

  CFakeHome m_home;
  COperatorDouble m_double;
  STalmirStartupSettings m_settings;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<std::function<void()>> m_steps;
  std::vector<SShownMessage> m_messages;
  std::vector<std::string> m_states;
  std::vector<std::string> m_languageLoads;
  std::vector<std::string> m_openedUrls;
  CTndVariant m_containerConfiguration;
  size_t m_containerLanguages = 0;
  int m_containerStarts = 0;
  int m_quits = 0;
  // The messages shown when the sequence last settled.
  size_t m_settledMessages = 0;
  bool m_lobbyCreated = true;
  std::unique_ptr<CTalmirStartupSequence> m_sequence;
};

TEST_F(TalmirStartupSequenceTest, RunsEveryStateInOrderUpToTheLobby) {
  StartSequence();
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(m_sequence->GetState(), EState::WaitingForLobby);
  const std::vector<std::string> expected = {"language",       "configuration", "container",    "notice",
                                             "version",        "geo",           "remoteAssets", "contentValidation",
                                             "languageFile",   "208200",        "lobby",        "createLobby",
                                             "waitingForLobby"};
  EXPECT_EQ(m_states, expected);
  EXPECT_TRUE(m_messages.empty());
  // The system language is listed, so its start-up texts load first.
  ASSERT_FALSE(m_languageLoads.empty());
  EXPECT_EQ(m_languageLoads[0], "app:/assets/startup/language/fr_FR.txt|fr_FR");
  // The configuration request carries the five parameters.
  const CTndVariant requests = jsontest::ParseJson(m_double.Received("kind=http&path=/config", 1));
  ASSERT_EQ(requests.Count(), 1u);
  const CTndVariant& query = Member(*requests.GetVector()[0], "query");
  EXPECT_EQ(query.Count(), 5u);
  EXPECT_EQ(Member(query, "apppartner").ToString(), "morvikfr");
  EXPECT_EQ(Member(query, "partnerid").ToString(), "12");
  EXPECT_EQ(Member(query, "channel").ToString(), "desktop");
  EXPECT_EQ(Member(query, "clientid").ToString(), "zuzoredeve_desktop-linux_3.59.2");
  EXPECT_EQ(Member(query, "experimental").ToString(), "1");
  EXPECT_EQ(m_containerStarts, 1);
  EXPECT_EQ(m_containerLanguages, 2u);
  EXPECT_EQ(Member(m_containerConfiguration, "gettoken").ToString(), m_double.Url("/poker/gettoken").c_str());
}

TEST(TalmirStartupLanguageTest, ChoosesTheSystemLanguageWhenListedElseTheFirst) {
  EXPECT_EQ(CTalmirStartupSequence::ChooseLanguage({"en_US", "fr_FR"}, "fr_FR"), "fr_FR");
  EXPECT_EQ(CTalmirStartupSequence::ChooseLanguage({"en_US", "fr_FR"}, "de_DE"), "en_US");
  EXPECT_EQ(CTalmirStartupSequence::ChooseLanguage({}, "de_DE"), "en_US");
}

// The player's stored language comes first when it is a listed language code.
TEST(TalmirStartupLanguageTest, TheStoredLanguageComesFirstWhenListed) {
  struct SCase {
    const char* stored;
    const char* chosen;
  };
  const SCase cases[] = {
      {"da_DK", "da_DK"}, {"de_DE", "fr_FR"}, {"", "fr_FR"}, {"../en_US", "fr_FR"}, {"da-DK", "fr_FR"}};
  for (const SCase& c : cases) {
    EXPECT_EQ(CTalmirStartupSequence::ChooseLanguage({"en_US", "fr_FR", "da_DK", "../en_US"}, c.stored, "fr_FR"),
              c.chosen)
        << c.stored;
  }
}

// The settings' language list reads labels from the stored list: it keeps the
// configuration's [label, code] pairs the asset set has texts for.
TEST(TalmirStartupLanguageTest, TheStoredLanguagesKeepTheConfigurationsLabels) {
  struct SCase {
    const char* configured;
    const char* stored;
  };
  const SCase cases[] = {
      {R"([["English", "en_US"], ["Dansk", "da_DK"]])", "English=en_US|Dansk=da_DK"},
      {R"([["Dansk", "da_DK"], ["Svenska", "sv_SE"], ["English", "en_US"]])", "Dansk=da_DK|English=en_US"},
      {R"([["Dansk", "da_DK", "extra"], "en_US", ["Short"], [1, "en_US"], ["x", 2]])", "Dansk=da_DK"},
      {R"("en_US")", ""},
      {"null", ""},
  };
  for (const SCase& c : cases) {
    CTndVariant configuration;
    configuration.SetKey("appSupportedLanguagesList", jsontest::ParseJson(c.configured));
    const CTndVariant list = CTalmirStartup::SupportedLanguages(configuration, {"en_US", "da_DK"});
    ASSERT_EQ(list.GetType(), CTndVariant::TYPE_VECTOR) << c.configured;
    std::string joined;
    for (const TndVariantPtr& element : list.GetVector()) {
      joined += (joined.empty() ? "" : "|") + std::string(element->GetVector()[0]->ToString().c_str()) + "=" +
                element->GetVector()[1]->ToString().c_str();
    }
    EXPECT_EQ(joined, c.stored) << c.configured;
  }
}

TEST_F(TalmirStartupSequenceTest, UnusableConfigurationRepliesOfferARetry) {
  struct SCase {
    const char* name;
    int status;
    const char* body;
  };
  const SCase cases[] = {
      {"server error", 500, "oops"}, {"refused", 0, ""}, {"not JSON", 200, "<html>"}, {"empty object", 200, "{}"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_messages.clear();
    m_states.clear();
    ASSERT_TRUE(m_double.FailNext("/config", c.status, 1, c.body));
    StartSequence();
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(LastMessage(), CTalmirStartupSequence::kTextConfigurationFailed);
    ASSERT_EQ(m_messages.back().buttons.size(), 1u);
    EXPECT_EQ(m_messages.back().buttons[0], CTalmirStartupSequence::kTextButtonRetry);
    EXPECT_EQ(m_containerStarts, 0);
    ASSERT_TRUE(Press(0));
    EXPECT_EQ(m_sequence->GetState(), EState::WaitingForLobby);
    EXPECT_EQ(m_containerStarts, 1);
    m_containerStarts = 0;
  }
}

TEST_F(TalmirStartupSequenceTest, RefusesAPlainHttpConfigurationAddressBeyondLoopback) {
  m_settings.configUrl = "http://config.example/config";
  StartSequence();
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(LastMessage(), CTalmirStartupSequence::kTextConfigurationFailed);
  EXPECT_EQ(RequestsTo("/config"), 0u);
}

TEST_F(TalmirStartupSequenceTest, ABlockingNoticeHoldsTheStartUpUntilItIsLifted) {
  ASSERT_TRUE(m_double.SetConfiguration(R"({"emergencyNotice": {"message": "Maintenance", "blocking": true}})"));
  StartSequence();
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(LastMessage(), "Maintenance");
  EXPECT_EQ(m_sequence->GetState(), EState::Notice);
  // Retrying while the notice stands shows it again.
  ASSERT_TRUE(Press(0));
  EXPECT_EQ(LastMessage(), "Maintenance");
  ASSERT_TRUE(m_double.SetConfiguration(R"({"emergencyNotice": null})"));
  ASSERT_TRUE(Press(0));
  EXPECT_EQ(m_sequence->GetState(), EState::WaitingForLobby);
  EXPECT_EQ(RequestsTo("/config"), 3u);
  EXPECT_EQ(m_containerStarts, 1);
}

TEST_F(TalmirStartupSequenceTest, AnInformativeNoticeGoesOnOnceAcknowledged) {
  ASSERT_TRUE(m_double.SetConfiguration(R"({"emergencyNotice": {"message": "Tonight at 2"}})"));
  StartSequence();
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(LastMessage(), "Tonight at 2");
  ASSERT_TRUE(Press(0));
  EXPECT_EQ(m_sequence->GetState(), EState::WaitingForLobby);
}

TEST_F(TalmirStartupSequenceTest, AMandatoryUpdateOpensTheDownloadPageAndEnds) {
  ASSERT_TRUE(m_double.SetConfiguration(
      R"({"clientVersions": {"minimum": "3.60", "latest": "3.61", "downloadUrl": "https://download.example/p"}})"));
  StartSequence();
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(LastMessage(), CTalmirStartupSequence::kTextMandatoryUpdate);
  ASSERT_EQ(m_messages.back().buttons.size(), 1u);
  m_messages.back().result(0);
  EXPECT_EQ(m_openedUrls, std::vector<std::string>{"https://download.example/p"});
  EXPECT_EQ(m_quits, 1);
  EXPECT_EQ(m_sequence->GetState(), EState::Stopped);
  EXPECT_EQ(std::count(m_states.begin(), m_states.end(), "createLobby"), 0);
}

TEST_F(TalmirStartupSequenceTest, AnOptionalUpdateMayWait) {
  ASSERT_TRUE(m_double.SetConfiguration(
      R"({"clientVersions": {"minimum": "3.0", "latest": "3.61", "downloadUrl": "https://download.example/p"}})"));
  StartSequence();
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(LastMessage(), CTalmirStartupSequence::kTextOptionalUpdate);
  ASSERT_TRUE(Press(1));
  EXPECT_EQ(m_sequence->GetState(), EState::WaitingForLobby);
  EXPECT_TRUE(m_openedUrls.empty());
  EXPECT_EQ(m_quits, 0);
}

TEST_F(TalmirStartupSequenceTest, GeoCheckRefusalEndsAndItsFailureRetries) {
  const std::string geo = Serve("/geo", R"({"allowed": false, "message": "Not from here"})");
  ASSERT_TRUE(m_double.SetConfiguration("{\"geoCheck\": \"" + geo + "\"}"));
  ASSERT_TRUE(m_double.FailNext("/geo", 503));
  StartSequence();
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(LastMessage(), CTalmirStartupSequence::kTextGeoFailed);
  ASSERT_TRUE(Press(0));
  EXPECT_EQ(LastMessage(), "Not from here");
  EXPECT_EQ(m_sequence->GetState(), EState::Stopped);
  m_messages.back().result(0);
  EXPECT_EQ(m_quits, 1);
  EXPECT_EQ(std::count(m_states.begin(), m_states.end(), "createLobby"), 0);
}

TEST_F(TalmirStartupSequenceTest, RemoteAssetsAreCheckedWrittenAndRecorded) {
  const std::string bytes = "remote picture bytes";
  const std::string url = Serve("/ra/logo.png", bytes);
  const std::string list =
      "[{\"file\": \"shell/logo.png\", \"url\": \"" + url + "\", \"md5\": \"" + Md5(bytes) + "\"}]";
  ASSERT_TRUE(m_double.SetConfiguration("{\"remoteAssets\": " + list + "}"));
  StartSequence();
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(m_sequence->GetState(), EState::WaitingForLobby);
  EXPECT_EQ(ReadFile(CacheFile("assets/shell/logo.png")), bytes);
  EXPECT_NE(ReadFile(CacheFile(CTalmirStartupSequence::kAppliedAssetsFile)).find("shell/logo.png"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(CacheFile(CTalmirStartupSequence::kPendingAssetsFile)));
  // The next start finds the list applied and fetches nothing.
  StartSequence();
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(m_sequence->GetState(), EState::WaitingForLobby);
  EXPECT_EQ(RequestsTo("/ra/logo.png"), 1u);
}

// A FIFO left where the applied list or an asset is kept: the start-up reads
// neither, fetches the list again and goes on to the lobby.
TEST_F(TalmirStartupSequenceTest, FifosInPlaceOfTheAppliedListOrAnAssetAreNotWaitedOn) {
  const std::string bytes = "remote picture bytes";
  const std::string url = Serve("/ra/logo.png", bytes);
  const std::string list =
      "[{\"file\": \"shell/logo.png\", \"url\": \"" + url + "\", \"md5\": \"" + Md5(bytes) + "\"}]";
  ASSERT_TRUE(m_double.SetConfiguration("{\"remoteAssets\": " + list + "}"));
  StartSequence();
  ASSERT_TRUE(RunUntilSettled());
  ASSERT_EQ(m_sequence->GetState(), EState::WaitingForLobby);
  for (const std::string& kept :
       {CacheFile("assets/shell/logo.png"), CacheFile(CTalmirStartupSequence::kAppliedAssetsFile)}) {
    SCOPED_TRACE(kept);
    ASSERT_TRUE(std::filesystem::remove(kept));
    ASSERT_EQ(::mkfifo(kept.c_str(), 0600), 0);
    StartSequence();
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(m_sequence->GetState(), EState::WaitingForLobby);
    std::filesystem::remove(kept);
    StartSequence();
    ASSERT_TRUE(RunUntilSettled());
  }
  EXPECT_EQ(ReadFile(CacheFile("assets/shell/logo.png")), bytes);
}

TEST_F(TalmirStartupSequenceTest, ARemoteAssetWithTheWrongChecksumIsNotWritten) {
  const std::string url = Serve("/ra/logo.png", "tampered");
  ASSERT_TRUE(m_double.SetConfiguration("{\"remoteAssets\": [{\"file\": \"logo.png\", \"url\": \"" + url +
                                        "\", \"md5\": \"" + Md5("original") + "\"}]}"));
  StartSequence();
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(LastMessage(), CTalmirStartupSequence::kTextRemoteAssetsFailed);
  EXPECT_FALSE(std::filesystem::exists(CacheFile("assets/logo.png")));
  EXPECT_FALSE(std::filesystem::exists(CacheFile(CTalmirStartupSequence::kAppliedAssetsFile)));
  // The list stays pending, so the next start applies it again.
  EXPECT_TRUE(std::filesystem::exists(CacheFile(CTalmirStartupSequence::kPendingAssetsFile)));
}

TEST_F(TalmirStartupSequenceTest, UnsafeRemoteAssetNamesAreRefusedBeforeAnyDownload) {
  const std::string url = Serve("/ra/x", "x");
  ASSERT_TRUE(m_double.SetConfiguration("{\"remoteAssets\": [{\"file\": \"../../escape.txt\", \"url\": \"" + url +
                                        "\", \"md5\": \"" + Md5("x") + "\"}]}"));
  StartSequence();
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(LastMessage(), CTalmirStartupSequence::kTextRemoteAssetsFailed);
  EXPECT_EQ(RequestsTo("/ra/x"), 0u);
}

TEST(TalmirStartupAssetNameTest, OnlyRelativeNamesBelowTheAssetFolderPass) {
  for (const char* name : {"logo.png", "shell/logo.png", "a/b/c.rdf.bin"}) {
    EXPECT_TRUE(CTalmirStartupSequence::IsSafeAssetName(name)) << name;
  }
  for (const char* name : {"", "/etc/passwd", "../x", "a/../b", "a/./b", "a//b", "a/", "a\\b", "cache:x", "..", "."}) {
    EXPECT_FALSE(CTalmirStartupSequence::IsSafeAssetName(name)) << name;
  }
}

TEST_F(TalmirStartupSequenceTest, ContentValidationPassesOrEndsTheStartUp) {
  const std::string content = "checked content";
  std::filesystem::create_directories(CacheFile(""));
  std::ofstream(CacheFile("checked.txt"), std::ios::binary) << content;
  const std::string manifest = "{\"pkg\": {\"src\": \"cache:/\", \"files\": [{\"file\": \"checked.txt\", \"csum\": \"";
  Serve("/cval/cval-3.59.2.json", manifest + Md5(content) + "\"}]}}");
  ASSERT_TRUE(m_double.SetConfiguration("{\"contentval\": \"" + m_double.Url("/cval") + "\"}"));
  StartSequence();
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(m_sequence->GetState(), EState::WaitingForLobby);

  std::ofstream(CacheFile("checked.txt"), std::ios::binary) << "changed";
  StartSequence();
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(LastMessage(), CTalmirStartupSequence::kTextContentValidationFailed);
  EXPECT_EQ(m_sequence->GetState(), EState::Stopped);
  m_messages.back().result(0);
  EXPECT_EQ(m_quits, 1);
}

TEST_F(TalmirStartupSequenceTest, TheDownloadedLanguageFileIsLoadedAndKeptForTheNextStart) {
  const std::string url = Serve("/lang/fr_FR.txt", "startup { title = \"Bonjour\" }");
  ASSERT_TRUE(m_double.SetConfiguration("{\"languageFiles\": {\"fr_FR\": \"" + url + "\"}}"));
  StartSequence();
  ASSERT_TRUE(RunUntilSettled());
  ASSERT_EQ(m_languageLoads.size(), 2u);
  EXPECT_EQ(m_languageLoads[1], "buffer:startup { title = \"Bonjour\" }|fr_FR");
  EXPECT_EQ(ReadFile(CacheFile("language/fr_FR.txt")), "startup { title = \"Bonjour\" }");
  // Without the download the kept file is loaded.
  ASSERT_TRUE(m_double.FailNext("/lang/fr_FR.txt", 500));
  m_languageLoads.clear();
  StartSequence();
  ASSERT_TRUE(RunUntilSettled());
  ASSERT_EQ(m_languageLoads.size(), 2u);
  EXPECT_EQ(m_languageLoads[1], CacheFile("language/fr_FR.txt") + "|fr_FR|forced");
  EXPECT_EQ(m_sequence->GetState(), EState::WaitingForLobby);
}

TEST_F(TalmirStartupSequenceTest, ALobbyThatCannotBeCreatedEndsTheStartUp) {
  m_lobbyCreated = false;
  StartSequence();
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(LastMessage(), CTalmirStartupSequence::kTextStartupFailed);
  EXPECT_EQ(m_sequence->GetState(), EState::Stopped);
}

}  // namespace
