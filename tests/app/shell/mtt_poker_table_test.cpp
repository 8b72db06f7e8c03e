#include "app/shell/mtt_poker_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/shell/mtt_break_advanced_popup.h"
#include "app/shell/talmir_registrations.h"
#include "app/shell/talmir_tables_manager.h"
#include "libvint/core/event_dispatcher.h"
#include "libvint/display/display_object.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/tndpokerlib/table/variants/cash_table_fixture.h"
#include "tests/tndpokerlib/table/variants/table_picture_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"

namespace {

using tndpokerlib::testing::ParseJson;

// The client's tournament table as the lobby opens it on the tables
// manager's 111193 (a "hello"/"init" with "tabletype" 1): through the
// client's tables manager, by kind, under "mttPokerTable".
class MttPokerTableModuleTest : public tabletest::CCashTableTest {
 protected:
  void TearDown() override {
    if (m_tables) m_tables->Shutdown();
    m_tables.reset();
    if (Modules() != nullptr) {
      Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
      Modules()->UnregisterGameModule(CMttPokerTable::kModuleName);
    }
    CCashTableTest::TearDown();
  }

  libvint::CEventDispatcher m_events;
  std::shared_ptr<CTalmirTablesManager> m_tables;
};

TEST_F(MttPokerTableModuleTest, TheClientsTournamentTableMakesTheAdvancedBreakPopupWithItsPages) {
  const std::filesystem::path assets = std::filesystem::path(m_app.Path()) / "assets";
  std::filesystem::copy_file(AssetFile("table/mttPokerTable-Desktop.rdf.bin"),
                             assets / "table" / "mttPokerTable-Desktop.rdf.bin");
  // On a break of five minutes from now.
  const std::string breakEnds = std::to_string(tndpokerlib::TndGetServerTime() + 300);
  Receive(R"({"tags": ["trnupdate", ""], "payLoad": {"trid": 77, "tournamentType": "MTT", "tname": "Sunday Major",
      "buyIn": 1000, "sb": 10, "bb": 20, "running": true, "breakEnds": )" +
          breakEnds + "}}");
  TalmirRegisterGameModules(*Modules());
  ASSERT_TRUE(Modules()->IsGameModuleRegistered(CMttPokerTable::kModuleName));
  m_tables = std::make_shared<CTalmirTablesManager>(
      tndpokerlib::TndDefaultTableServicesContext([this] { return m_db.get(); }), [this] { return &m_events; });
  ASSERT_TRUE(m_tables->Init(ParseJson("{}")));
  m_tables->Start();
  m_container->RegisterService(tndpokerlib::kTablesManagerGuid, m_tables);
  // What 111193 carries after the server's greeting.
  EXPECT_EQ(m_tables->OpenTableByKind(tndpokerlib::kTndOpenKindMtt,
                                      ParseJson(R"({"mttTournamentId": 77, "tableId": 4711, "instance": "mt000001",
                                          "resumeInstance": "mt000001", "tableJid": "table-4711@tables.test"})")),
            tndpokerlib::kTndOpenLoading);
  std::shared_ptr<CMttPokerTable> table;
  ASSERT_TRUE(PassUntil([&] {
    table = std::dynamic_pointer_cast<CMttPokerTable>(m_tables->GetTableByInstance("mt000001"));
    return table != nullptr;
  }));
  EXPECT_EQ(table->GetTableKind(), 1);
  auto* stage = dynamic_cast<libvint::CDisplayObject*>(table->GetLandscapeStage());
  ASSERT_NE(stage, nullptr);
  const auto sender = std::dynamic_pointer_cast<libvint::IDisplayObject>(stage->shared_from_this());
  ASSERT_TRUE(PassUntil([&] { return table->GetUILayoutStage() != nullptr; }));
  m_window->PostMessage(sender, tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return !table->IsLoading(); }));
  EXPECT_EQ(std::string(table->GetTournamentName().c_str()), "Sunday Major");

  // The break popup's opening, as a break notice between hands posts it.
  m_window->PostMessage(sender, tndpokerlib::VRM_TNDPOKERLIB_MTT_OPEN_ADVANCED_BREAK_POPUP, CTndVariant());
  std::shared_ptr<libvint::IDisplayObject> root;
  ASSERT_TRUE(PassUntil([&] {
    root = table->GetUILayoutStage()->FindObjectByNameShared(CMttPokerTable::kAdvancedPopupObject);
    return root && root->IsVisible();
  })) << "made on the UI-layout stage and shown";
}

// The asset set's tournament table with the client's advanced break popup
// over it, as a break notice between hands opens it: its pictures loaded by
// the engine, drawn by the software renderer.
class MttPokerTablePictureTest : public variantstest::CTablePictureTest {};

constexpr SPixel kGround{14, 20, 30, 255};
// tools/tableart/draw_break_popup.py.
constexpr SPixel kPopupPanel{22, 34, 56, 255};
constexpr SPixel kPanelEdge{90, 130, 190, 255};
constexpr int32_t kPopupLeft = (variantstest::kWidth - 560) / 2;
// Centred 88 px low, under the information line.
constexpr int32_t kPopupTop = (variantstest::kHeight - 360) / 2 + 88;

TEST_F(MttPokerTablePictureTest, TheBreakPopupOverTheTable) {
  LoadDefinition("mttPokerTable-Desktop.rdf.bin");
  ASSERT_FALSE(HasFatalFailure());
  CTndVariant* variables = nullptr;
  ASSERT_TRUE(m_definitions.TryGet("variables", &variables));
  CTndVariant* delay = nullptr;
  ASSERT_TRUE(variables->TryGet("advancedBreakPopupDelayTime", &delay)) << "the definition variables";
  // The popup's own panel picture, which it loads when it shows, loaded with
  // the table's here: the view has no window for its load's end to reach.
  CTndVariant& tablePictures = *m_definitions.GetOrAdd("textures");
  for (const TndVariantPtr& record :
       m_definitions.GetOrAdd("defMttBreakAdvancedPopupConfiguration")->GetOrAdd("textures")->GetVector()) {
    CTndVariant* path = nullptr;
    ASSERT_TRUE(record->TryGet("file", &path));
    CTndVariant picture = *record;
    picture.SetKey("file", (Root() + path->ToString().substr(5)).c_str());
    tablePictures.PushBack(picture);
  }
  LoadTexturesAndMakeView();
  ASSERT_FALSE(HasFatalFailure());
  CreateStages({"stageGameLandscape", "stageUILayoutLandscape"});
  Hide({"playerHandHistoryPopup", "tableCentredNotificationPanel", "tableActionUI", "tableAllInEquityGraph",
        "sit_in_button", "tridoraPlayAgainPopup"});
  ASSERT_FALSE(HasFatalFailure());
  m_view->Unlock();
  tndpokerlib::STndMttBreakPopupSources sources;
  sources.serverTimeSeconds = [] { return int64_t{1'800'000'000}; };
  sources.localizedText = [](const TTndString<char>& id) { return id; };
  sources.openTables = [] { return int64_t{1}; };
  sources.maxTables = [] { return int64_t{4}; };
  sources.tournament = [](uint64_t, CTndVariant& record) {
    record.SetKey("breakEnds", uint64_t{1'800'000'090});
    return true;
  };
  auto popup = std::make_shared<CMttBreakAdvancedPopup>(sources);
  ASSERT_TRUE(popup->Create(m_view->FindObjectByNameShared(CMttPokerTable::kAdvancedPopupObject), m_definitions));
  popup->SetTournamentId(77);
  popup->SetBreakEnd(1'800'000'090);
  ASSERT_TRUE(popup->Show(true));
  m_view->Lock();
  m_view->RequestLayout();
  m_view->Unlock();
  Frame();
  const platform::gpu::SRgbaImage frame = Frame();
  const std::string picture =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "mtt_table.png").string();
  ASSERT_TRUE(platform::gpu::WritePngFile(picture, frame));
  std::cout << "tournament table: " << picture << "\n";

  EXPECT_EQ(PixelAt(frame, kPopupLeft + 1, kPopupTop + 180), kPanelEdge) << "the popup's 3 px edge";
  EXPECT_EQ(PixelAt(frame, kPopupLeft + 10, kPopupTop + 180), kPopupPanel) << "the popup's ground inside its edge";
  EXPECT_EQ(PixelAt(frame, kPopupLeft + 300, kPopupTop + 58), kPopupPanel) << "the popup's ground";
  EXPECT_EQ(PixelAt(frame, variantstest::kWidth / 2, 40), kGround) << "the table's ground above the popup";
  EXPECT_FALSE(popup->GetCreatedPages().empty()) << "the page in view was made";
  popup.reset();
}

}  // namespace
