#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/path_resolver.h"
#include "libvint/media/assets_manager.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "platform/folders.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tests/tndpokerlib/services/client_services_fixture.h"
#include "tests/tndpokerlib/table/actions/table_chrome_fixture.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/services/client_services_context.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/services/poker_table_chat_service.h"

namespace chattest {

// The chrome store with the application configuration the chat service reads.
class CChatStore : public tndpokerlib::ITndPokerAppDB {
 public:
  explicit CChatStore(chrometest::CChromeStore& chrome) : m_chrome(chrome) {}
  bool QueryTable(const char* guid, void** out) override {
    if (std::string(guid) != tndpokerlib::kAppConfigTableGuid) return m_chrome.QueryTable(guid, out);
    *out = static_cast<tndpokerlib::ITndCommonDBAppConfigTable*>(&appConfig);
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool bring) override { return m_chrome.NewLocalInstanceId(bring); }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 1; }

  tndpokerlib::CTndCommonDBAppConfigTable appConfig{this, tndpokerlib::STndDataStoreContext{}};

 private:
  chrometest::CChromeStore& m_chrome;
};

// The chrome engine with the real table chat service on the asset set's chat
// content (its atlas and its packed animation "chatWave" loaded into the
// assets manager unless the test says otherwise), registered in the container, commands sent through the
// test's recording connection. "app:" is the build's program folder.
class CTableChatTest : public chrometest::CChromeTest {
 protected:
  void SetUp() override {
    m_previousDirectory = platform::folders::WorkingDirectory();
    platform::folders::ChangeWorkingDirectory(platform::folders::ExecutableDirectory());
    CTndPathResolver::GetInstance()->ResetForTests();
    CTndPathResolver::GetInstance()->SetApplicationName("MorvikPoker");
    chrometest::CChromeTest::SetUp();
    if (HasFatalFailure()) return;
    m_container->store = &m_chatStore;
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kTablesManagerGuid, m_tables));
    libvint::RegisterScrollAndPageCreators(Creator());
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    CTndVariant atlas;
    atlas.SetKey("id", "tableChatEmotes");
    atlas.SetKey("file", AssetFile("chat/emotes.xml").c_str());
    ASSERT_TRUE(m_assets->QueueAssetRecord(request, libvint::EAssetKind::kAtlas, atlas));
    if (m_waveInMemory) {
      CTndVariant wave;
      wave.SetKey("id", "chatWave");
      wave.SetKey("file", AssetFile("chat/wave.kpaf").c_str());
      ASSERT_TRUE(m_assets->QueueAssetRecord(request, libvint::EAssetKind::kMemoryFile, wave));
    }
    ASSERT_TRUE(m_assets->StartLoading());
    ASSERT_EQ(Window(0).WaitFor(m_baseline + 1).size(), m_baseline + 1);
    m_baseline += 1;
    m_chrome.parameters->tableId = 7001;
    m_chrome.parameters->cashGameId = 31;
    m_chrome.parameters->tableJid = "table7001@tables.test";
    m_chrome.GetDataTableState()->SetTableType(0);
  }
  void TearDown() override {
    if (m_chat) m_chat->Shutdown();
    chrometest::CChromeTest::TearDown();
    platform::folders::ChangeWorkingDirectory(m_previousDirectory);
  }
  // The service on the built content; `packedPath` where its animations are.
  void StartChat(const std::string& packedPath = "app:/assets/chat", const std::string& extra = "") {
    m_chat = std::make_shared<tndpokerlib::CTndPokerTableChatService>(tndpokerlib::TndDefaultClientServicesContext(
        [this] { return static_cast<tndpokerlib::ITndPokerAppDB*>(&m_chatStore); }));
    const std::string section = R"({"pokerTableChatService": {"defFilename": "app:/assets/chat/tablechat",
        "binaryDefFileExtension": "rdf.bin", "defaultPackedAnimationsPath": ")" +
                                packedPath + "\"" + extra + "}}";
    ASSERT_TRUE(m_chat->Init(tndpokerlib::testing::ParseJson(section)));
    ASSERT_TRUE(m_chat->Start());
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPokerTableChatServiceGuid, m_chat));
  }

  CChatStore m_chatStore{m_store};
  std::shared_ptr<tndpokerlib::testing::CServiceTablesManager> m_tables =
      std::make_shared<tndpokerlib::testing::CServiceTablesManager>();
  // Whether the packed animation "chatWave" is loaded into memory.
  bool m_waveInMemory = true;
  std::shared_ptr<tndpokerlib::CTndPokerTableChatService> m_chat;
  std::string m_previousDirectory;
};

}  // namespace chattest
