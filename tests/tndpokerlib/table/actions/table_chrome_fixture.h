#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/object.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tests/tndpokerlib/net/xmpp_test_data.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/poker_db_hand_history_table.h"
#include "tndpokerlib/data/poker_db_leaderboards_table.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/services/ipoker_app_one_window_mode_manager.h"
#include "tndpokerlib/services/ipoker_game_modules_tiling_manager.h"

namespace chrometest {

// A leaderboards table whose leaderboards the test sets per game kind.
class CLeaderboardsTable : public tndpokerlib::CTndPokerDBLeaderboardsTable {
 public:
  CLeaderboardsTable() : CTndPokerDBLeaderboardsTable(nullptr, tndpokerlib::STndDataStoreContext{}) {}
  bool HasActiveLeaderboards(int32_t gameType) override { return gameType == kindWithLeaderboard; }

  int32_t kindWithLeaderboard = -100;
};

// The data store as the table's chrome reads it: real user settings, hand
// history and session tables, and the leaderboards above.
class CChromeStore : public tndpokerlib::ITndPokerAppDB {
 public:
  bool QueryTable(const char* guid, void** out) override {
    const std::string id = guid;
    if (id == tndpokerlib::kUserSettingsTableGuid) {
      *out = static_cast<tndpokerlib::ITndCommonDBUserSettingsTable*>(&settings);
    } else if (id == tndpokerlib::kHandHistoryTableGuid) {
      *out = static_cast<tndpokerlib::ITndPokerDBHandHistoryTable*>(&handHistory);
    } else if (id == tndpokerlib::kLeaderboardsTableGuid) {
      *out = static_cast<tndpokerlib::ITndPokerDBLeaderboardsTable*>(&leaderboards);
    } else if (id == tndpokerlib::kPokerTokenDataTableGuid) {
      *out = static_cast<tndpokerlib::ITndPokerTokenData*>(&session);
    } else {
      return false;
    }
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return "cg000001"; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 1; }

  // A hand the history holds from its first message.
  void RecordHand(uint64_t handId) {
    const std::string json = "{\"tags\":[\"init\"],\"payLoad\":{\"hid\":" + std::to_string(handId) +
                             ",\"p\":[\"inst\",0,0],\"step\":\"init\"}}";
    handHistory.AddHandMessage(CTndObject(json.c_str()));
  }

  tndpokerlib::CTndCommonDBUserLocalSettingsTable settings{tndpokerlib::STndDataStoreContext{}};
  tndpokerlib::CRecordingPoster poster;
  tndpokerlib::CTndPokerDBHandHistoryTable handHistory{&poster};
  CLeaderboardsTable leaderboards;
  tndpokerlib::CTndPokerTokenData session;
};

// The tiling manager as the popup and the menu use it: a grid per module,
// the calls recorded.
class CTilingManagerDouble : public tndpokerlib::ITndPokerGameModulesTilingManager {
 public:
  struct STile {
    int64_t moduleId;
    tndpokerlib::STndTilingGridSize grid;
    int32_t sizingType;
    bool saveUserWindowData;
  };

  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool CascadeGameModules(int64_t) override { return false; }
  bool TileGameModules(int64_t moduleId, tndpokerlib::STndTilingGridSize grid, int32_t sizingType, bool save) override {
    tiles.push_back({moduleId, grid, sizingType, save});
    return true;
  }
  tndpokerlib::STndTilingGridSize GetTilingGridSize(int64_t moduleId) override {
    return moduleId == gridModuleId ? grid : tndpokerlib::STndTilingGridSize{};
  }
  bool AttachGameModule(int64_t, int64_t) override { return false; }
  bool IsTilingAvailable() override { return available; }
  bool IsTilingActive() override { return active; }

  int64_t gridModuleId = 0;
  tndpokerlib::STndTilingGridSize grid;
  bool available = true;
  bool active = false;
  std::vector<STile> tiles;
};

// The one-window mode manager's counts of the tables the window shows.
class COneWindowManagerDouble : public tndpokerlib::ITndPokerAppOneWindowModeManager {
 public:
  int64_t GetMaxActiveTables() override { return maxTables; }
  int64_t GetActiveTablesCount() override { return tables; }
  bool AddNewActiveTable(const TTndString<char>&, int64_t,
                         const std::shared_ptr<tndpokerlib::ITndPokerTable>&) override {
    return false;
  }
  bool RemoveActiveTable(const TTndString<char>&) override { return false; }
  void ReplaceActiveTableId(const TTndString<char>&, const TTndString<char>&) override {}
  bool IsBoundToWindow() override { return bound; }
  bool IsTilingActive() override { return tiling; }
  int32_t GetWorkStageOrder() override { return -1; }
  bool HasOneWindowTiler() override { return false; }
  bool QueueFullScreenMessageBox(tndpokerlib::SMessageBoxRequest) override { return false; }
  void ReservedHook() override {}
  bool IsComplianceBarShown() override { return false; }

  int64_t maxTables = 4;
  int64_t tables = 1;
  bool bound = true;
  bool tiling = true;
};

// The lobby helpers' container with a one-window mode manager when the test
// sets one.
class CChromeContainer : public tndpokerlib::testing::CLobbyTestContainer {
 public:
  tndpokerlib::ITndPokerAppOneWindowModeManager* GetOneWindowModeManager() override { return oneWindow; }

  tndpokerlib::ITndPokerAppOneWindowModeManager* oneWindow = nullptr;
};

// The seat views' test table with parameters, kind and offers the test sets.
class CChromeTable : public seatstest::CViewsTestTable {
 public:
  CChromeTable() {
    parameters->instance = "inst";
    parameters->moduleId = 9001;
    parameters->handJid = tndpokerlib::testing::kHandJid;
  }
  std::shared_ptr<const CPokerTableParameters> GetTableParameters() const override { return parameters; }
  bool IsRailOrReplay() const override { return replayer || parameters->rail; }
  bool IsReplayer() const override { return replayer; }
  bool CanRebuy() const override { return rebuy; }
  bool IsAddOnAvailable() const override { return addOn; }

  std::shared_ptr<CPokerTableParameters> parameters = std::make_shared<CPokerTableParameters>();
  bool rebuy = false;
  bool addOn = false;
};

// The seat views' engine and a chrome test table, with a process-wide container
// holding the store above (and, when asked, the tiling double) and an XMPP
// connection manager whose master connection records what is sent.
class CChromeTest : public seatstest::CSeatViewsTest {
 protected:
  void SetUp() override {
    seatstest::CSeatViewsTest::SetUp();
    if (HasFatalFailure()) return;
    m_container->store = &m_store;
    m_installed = std::make_unique<tndpokerlib::testing::CInstalledLobbyContainer>(m_container);
    if (m_withTiling) {
      ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kGameModulesTilingManagerGuid, m_tiling));
    }
    auto session = std::make_shared<tndpokerlib::CTndPokerTokenData>();
    ASSERT_TRUE(session->Parse(tndpokerlib::ReadNetTestJson("login_reply.json")));
    m_connections = std::make_shared<tndpokerlib::CXmppConnectionManager>(
        m_poster, session,
        [this](const tndpokerlib::SXmppConnectionSettings& settings, std::shared_ptr<tndpokerlib::ITndNetMessagePoster>,
               tndpokerlib::TndXmppMessageHandler) {
          auto connection = std::make_shared<tndpokerlib::CRecordingConnection>();
          if (settings.master) m_master = connection;
          return connection;
        });
    ASSERT_TRUE(m_connections->Connect());
    ASSERT_TRUE(m_master);
    tndpokerlib::TndSetXmppConnectionManager(m_connections);
  }
  void TearDown() override {
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
    m_installed.reset();
    seatstest::CSeatViewsTest::TearDown();
  }

  // The commands sent so far: action names with their params and address.
  std::vector<tndpokerlib::CRecordingConnection::SSent> Sent() const {
    return m_master ? m_master->Sent() : std::vector<tndpokerlib::CRecordingConnection::SSent>{};
  }
  static CTndVariant Param(const CTndVariant& params, const char* key) {
    CTndVariant* value = nullptr;
    return params.TryGet(key, &value) && value != nullptr ? *value : CTndVariant();
  }
  static std::string ActionOf(const tndpokerlib::CRecordingConnection::SSent& sent) {
    CTndObject command(sent.json.c_str());
    TTndString<char> action;
    command.GetString("action", action);
    return action;
  }

  // For the draw tests: the client's font and the table's pictures (texture
  // id, file name below table/) loaded, a language file's texts and the
  // table's desktop definitions read, and the stage at the table's designed
  // size (2048 x 1152).
  void LoadTableDesign(const std::vector<std::pair<std::string, std::string>>& pictures, const char* languageFile) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& [id, file] : pictures) files.emplace_back(id, "table/" + file + ".png");
    ASSERT_NO_FATAL_FAILURE(LoadFontAndPictures(files));
    libvint::CLangLocalizer* texts = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
    ASSERT_TRUE(texts->LoadFile(AssetFile(languageFile).c_str(), "en_US", true));
    ASSERT_NO_FATAL_FAILURE(ReadTableDefinitions(m_definitions));
    m_stage->SetSize(2048, 1152);
  }
  // The stage record's object of that name (searched in the records'
  // children too) of the table's definitions, added to the test stage.
  void Add(const char* stageRecord, const char* name) {
    CTndVariant* records = nullptr;
    ASSERT_TRUE(m_definitions.TryGet(stageRecord, &records)) << stageRecord;
    const CTndVariant* found = Find(*records, name);
    ASSERT_NE(found, nullptr) << name;
    auto object = Creator().CreateFromDefinition(*found);
    ASSERT_NE(object, nullptr) << name;
    m_stage->AddChild(object);
  }
  static const CTndVariant* Find(const CTndVariant& value, const std::string& name) {
    if (value.GetType() == CTndVariant::TYPE_VECTOR) {
      for (const auto& entry : value.GetVector()) {
        if (const CTndVariant* found = entry ? Find(*entry, name) : nullptr) return found;
      }
      return nullptr;
    }
    if (value.GetType() != CTndVariant::TYPE_MAP) return nullptr;
    if (Param(value, "name").GetType() == CTndVariant::TYPE_STRING && Param(value, "name").ToString() == name) {
      return &value;
    }
    CTndVariant* children = nullptr;
    return const_cast<CTndVariant&>(value).TryGet("children", &children) ? Find(*children, name) : nullptr;
  }
  std::shared_ptr<libvint::IDisplayObject> Named(const char* name) { return m_stage->FindObjectByNameShared(name); }
  // Stage points of the designed table to window pixels: the stage fills the 800 x 600 window.
  static SPixel At(const platform::gpu::SRgbaImage& frame, int32_t x, int32_t y) {
    return PixelAt(frame, x * 800 / 2048, y * 600 / 1152);
  }
  // Whether a window pixel inside the designed table's rectangle passes `test`.
  static bool AnyPixelIn(const platform::gpu::SRgbaImage& frame, int32_t left, int32_t top, int32_t right,
                         int32_t bottom, const std::function<bool(const SPixel&)>& test) {
    for (int32_t y = top * 600 / 1152; y < bottom * 600 / 1152; ++y) {
      for (int32_t x = left * 800 / 2048; x < right * 800 / 2048; ++x) {
        if (test(PixelAt(frame, x, y))) return true;
      }
    }
    return false;
  }

  bool m_withTiling = false;
  CTndVariant m_definitions;
  CChromeTable m_chrome;
  CChromeStore m_store;
  std::shared_ptr<CTilingManagerDouble> m_tiling = std::make_shared<CTilingManagerDouble>();
  std::shared_ptr<CChromeContainer> m_container = std::make_shared<CChromeContainer>();
  std::unique_ptr<tndpokerlib::testing::CInstalledLobbyContainer> m_installed;
  std::shared_ptr<tndpokerlib::CRecordingPoster> m_poster = std::make_shared<tndpokerlib::CRecordingPoster>();
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_connections;
  std::shared_ptr<tndpokerlib::CRecordingConnection> m_master;
};

}  // namespace chrometest
