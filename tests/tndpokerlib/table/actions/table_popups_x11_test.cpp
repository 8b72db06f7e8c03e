#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "platform/window_messages.h"
#include "tests/tndpokerlib/services/client_services_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/client_services_context.h"
#include "tndpokerlib/services/poker_table_chat_service.h"
#include "tndpokerlib/table/actions/action_view_factories.h"
// After the rest: Xlib's macros clash with names above.
#include "tests/tndpokerlib/table/actions/table_x11_fixture.h"

namespace actionstest {
namespace {

// Counts the presses the objects under the pointer post to the window.
class CPressCount : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    if (id == platform::kMsgLeftButtonDown) ++m_count;
    return -1;
  }
  int Count() const { return m_count.load(); }

 private:
  std::atomic<int> m_count{0};
};

// The scripted cash hand up to the hero's first turn in a table in an X11
// window with the real leave popup and chat popup, the chat service on the
// asset set's content; the exit and chat buttons clicked with XTest.
class CTablePopupsX11Test : public CActionsX11Test {
 protected:
  void SetUp() override {
    CActionsX11Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    tndpokerlib::STndTableControlFactories views;
    tndpokerlib::TndRegisterActionViewFactories(views);
    factories.leaveSitOutPopup = views.leaveSitOutPopup;
    factories.chatPopup = views.chatPopup;
    tndpokerlib::TndSetTableControlFactories(factories);
    libvint::RegisterListViewCreators(*m_boss->GetDisplayObjectsCreator());
    libvint::RegisterScrollAndPageCreators(*m_boss->GetDisplayObjectsCreator());
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kTablesManagerGuid, m_tables));
    // The chat content beside the table's files in the program folder.
    const std::filesystem::path content = std::filesystem::path(m_app.Path()) / "assets" / "chat" / "tablechat.rdf.bin";
    std::filesystem::create_directories(content.parent_path());
    std::filesystem::copy_file(AssetFile("chat/tablechat.rdf.bin"), content);
    m_chat = std::make_shared<tndpokerlib::CTndPokerTableChatService>(tndpokerlib::TndDefaultClientServicesContext(
        [this] { return static_cast<tndpokerlib::ITndPokerAppDB*>(&m_store); }));
    ASSERT_TRUE(m_chat->Init(ParseJson(R"({"pokerTableChatService": {"defFilename": "app:/assets/chat/tablechat",
        "binaryDefFileExtension": "rdf.bin", "defaultPackedAnimationsPath": "app:/assets/chat"}})")));
    ASSERT_TRUE(m_chat->Start());
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPokerTableChatServiceGuid, m_chat));
    m_window->AddMessageCallback(m_presses);
  }
  void TearDown() override {
    if (m_chat) m_chat->Shutdown();
    CActionsX11Test::TearDown();
  }
  std::shared_ptr<CActionsTable> OpenAtTheHerosTurn() {
    std::shared_ptr<CActionsTable> table = OpenActionsTable(ScriptTable());
    if (!table) return nullptr;
    std::vector<std::pair<std::string, std::string>> bodies;
    for (const auto& line : tndpokerlib::testing::ReadTableScript("e2e_hand.jsonl")) {
      if (line.body.empty()) continue;
      bodies.emplace_back(line.from == "table" ? tndpokerlib::testing::kTableJid : tndpokerlib::testing::kHandJid,
                          line.body);
      if (line.body.find("\"pturn\"") != std::string::npos) break;
    }
    Deliver(*table, bodies);
    return table;
  }
  // Clicks the object once its press reached the window, then waits until
  // the table handled `id`. A press the window never saw (the pointer not
  // there yet on a loaded server) is clicked again; one it saw never is: a
  // second press of the chat button would close its popup again. The press
  // on the chat button also closes the leave popup shown before, which has
  // no veil, and goes on to the button.
  void ClickUntil(CActionsTable& table, libvint::IStage* stage, const char* name, uint32_t id) {
    platform::SPoint point;
    ASSERT_TRUE(PassUntil([&] { return ScreenPointOf(stage, name, 0.5f, 0.5f, point); })) << name;
    const int before = m_presses->Count();
    auto next = std::chrono::steady_clock::now();
    ASSERT_TRUE(PassUntil([&] {
      if (m_presses->Count() == before && std::chrono::steady_clock::now() >= next) {
        Click(point);
        next = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      }
      return table.Count(id) > 0;
    })) << name;
  }
  void Keep(const platform::gpu::SRgbaImage& picture, const char* name) {
    EXPECT_TRUE(platform::gpu::WritePngFile(
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string(), picture));
  }
  // The window pixel at the point of the table's designed 2048 x 1152
  // stage, which fills the window.
  static SPixel At(const platform::gpu::SRgbaImage& picture, int32_t x, int32_t y) {
    return PixelAt(picture, std::clamp(x * picture.width / 2048, 0, picture.width - 1),
                   std::clamp(y * picture.height / 1152, 0, picture.height - 1));
  }

  std::shared_ptr<tndpokerlib::testing::CServiceTablesManager> m_tables =
      std::make_shared<tndpokerlib::testing::CServiceTablesManager>();
  std::shared_ptr<tndpokerlib::CTndPokerTableChatService> m_chat;
  std::shared_ptr<CPressCount> m_presses = std::make_shared<CPressCount>();
};

TEST_F(CTablePopupsX11Test, TheExitAndChatButtonsOpenTheirPopupsInTheWindow) {
  std::shared_ptr<CActionsTable> table = OpenAtTheHerosTurn();
  ASSERT_TRUE(table);
  libvint::IStage* ui = PanelStage();
  ASSERT_NE(ui, nullptr);
  ClickUntil(*table, ui, "tndPokerTableExitButton", 110202);
  if (HasFatalFailure()) return;
  const auto leave = ReadWindow();
  ASSERT_GT(leave.width, 0);
  Keep(leave, "table_leave_popup_x11.png");
  const SPixel panel = At(leave, 2048 - 16 - 210, 200);
  EXPECT_LT(panel.r, 60) << "the popup's dark panel at the top right";
  EXPECT_LT(panel.b, 80);

  libvint::IStage* game = table->GetCurrentGameStage();
  // The hero's seat state, as the seat view reports it, shows the chat button.
  auto* gameRoot = dynamic_cast<libvint::CDisplayObject*>(&game->GetStageObject());
  ASSERT_NE(gameRoot, nullptr);
  m_window->PostMessage(gameRoot->GetSharedPtr(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED,
                        CTndVariant(0));
  ClickUntil(*table, game, "pokerTableChatOpenButton", 109418);
  if (HasFatalFailure()) return;
  // The popup's panel shows in the window: the table shows it after it handled
  // the button's message, a few frames later on a loaded machine.
  const auto chatShown = [&] {
    ui->GetStageObject().Lock();
    auto* chatPanel = dynamic_cast<libvint::CDisplayObject*>(ui->FindObjectByName("tableChatPopup"));
    const bool shown = chatPanel != nullptr && chatPanel->IsVisible();
    ui->GetStageObject().Unlock();
    return shown;
  };
  EXPECT_TRUE(PassUntil(chatShown));
  const auto chat = ReadWindow();
  ASSERT_GT(chat.width, 0);
  Keep(chat, "table_chat_popup_x11.png");
}

}  // namespace
}  // namespace actionstest
