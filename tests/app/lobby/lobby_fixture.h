#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/lobby/lobby_view_factories.h"
#include "app/lobby/talmir_lobby.h"
#include "foundation/json.h"
#include "libvint/animation/animation_creators.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/folders.h"
#include "tests/libvint/core/test_window.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/popups/disconnection_view.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"

namespace lobbytest {

// The compact JSON of a value: the tests compare what the lobby sent with it.
inline std::string Json(const CTndVariant& value) { return jsontest::JsonText(value); }

// What the lobby did to the world, in order.
class CJournal {
 public:
  void Add(const std::string& line) {
    const std::lock_guard lock(m_mutex);
    m_lines.push_back(line);
  }
  std::vector<std::string> Take() {
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> lines;
    lines.swap(m_lines);
    return lines;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_lines;
};

// A view of a subsystem not built yet, as its factory would give it: it
// writes what the lobby does with it ("<class> show 1", "<class> data
// <json>", "<class> message <id>"). The banners carousel consumes what
// `consumes` names.
class CRecordingView : public tndpokerlib::ITndAppCommonUIView,
                       public ITalmirLobbyDataView,
                       public libvint::IWindowMessageCallback {
 public:
  CRecordingView(std::string name, CJournal& journal, bool recordsMessages)
      : m_name(std::move(name)), m_journal(journal), m_recordsMessages(recordsMessages) {}

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) override {
    m_root = parent;
    return parent != nullptr;
  }
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override {
    m_journal.Add(m_name + " show " + (show ? "1" : "0"));
    const bool changed = show != m_shown;
    m_shown = show;
    return changed;
  }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_root; }
  void SetViewData(const CTndVariant& data) override { m_journal.Add(m_name + " data " + Json(data)); }
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    if (!m_recordsMessages) return -1;
    m_journal.Add(m_name + " message " + std::to_string(id));
    return m_consumes.count(id) != 0 ? 0 : -1;
  }

  std::map<uint32_t, bool> m_consumes;

 private:
  std::string m_name;
  CJournal& m_journal;
  bool m_recordsMessages;
  bool m_shown = false;
  std::shared_ptr<libvint::IDisplayObject> m_root;
};

class CFakeOneWindowMode : public ITalmirLobbyOneWindowMode {
 public:
  explicit CFakeOneWindowMode(CJournal& journal) : m_journal(journal) {}
  int32_t GetLayer() override { return 7; }
  void QueueMessageBox(const tndpokerlib::SMessageBoxRequest& request) override {
    m_journal.Add("one-window box " + std::string(request.text.c_str()));
  }
  int64_t GetActiveTablesCount() override { return m_tables; }
  bool IsComplianceBarShown() override { return false; }
  int64_t m_tables = 0;

 private:
  CJournal& m_journal;
};

// The lobby on a test window, with the asset set's definition, the real
// message box, disconnection view and bottom-bar buttons, recording views for
// the classes of later subsystems and a context whose every member writes to
// the journal. Messages are handed to OnMessage directly, on the test's
// thread; what the lobby posts to its window arrives at the recorder.
class CLobbyFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kSentinel = 999999;
  static constexpr int64_t kLobbyId = 42;

  void SetUp() override {
    ASSERT_TRUE(m_window.AttachDriver());
    ASSERT_TRUE(m_window.Create());
    m_window.Show(true);
    m_window.AddMessageCallback(m_recorder);
    m_stage = m_window.CreateStage();
    m_foreignStage = std::make_shared<libvint::CStage>(nullptr);
    m_foreignObject = std::make_shared<libvint::CDisplayObject>();
    m_foreignStage->AddChild(m_foreignObject);
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterAnimationCreators(m_creator);
    libvint::RegisterWidgetCreators(m_creator);
    libvint::RegisterListViewCreators(m_creator);
    TalmirRegisterLobbyViews(m_views);
    m_views.Set("COperatorWebUIView", {});
    for (const char* name : {"CTndPokerLobbyFirstLoginView", "CLobbySDIContainer", "CTndPokerLobbyNewTicketGiftScene",
                             "CTalmirAppAboutPopup", "CTndPokerLobbyPromoBannersCarousel", "CTalmirLobbySlideMenu",
                             "CAppAuxTabControl", "CTalmirLoginInProgressPopup", "CTalmirWelcomeScreen"}) {
      const std::string className = name;
      m_views.Set(className, [this, className] {
        auto view =
            std::make_shared<CRecordingView>(className, m_journal, className == "CTndPokerLobbyPromoBannersCarousel");
        if (className == "CTndPokerLobbyPromoBannersCarousel") m_carousel = view;
        return view;
      });
    }
  }

  void TearDown() override {
    m_lobby.reset();
    m_window.StopAndJoinThreads();
  }

  STalmirLobbyContext MakeContext() {
    STalmirLobbyContext context;
    context.creator = &m_creator;
    context.views = &m_views;
    context.serverMessages = [this] { return &m_serverMessages; };
    context.openTable = [this](int32_t kind, const CTndVariant& request) {
      m_journal.Add("open " + std::to_string(kind) + " " + Json(request));
      if (m_onOpenTable) m_onOpenTable();
      return 0;
    };
    context.openTablesCount = [this] { return m_openTables; };
    context.oneWindowMode = [this]() -> ITalmirLobbyOneWindowMode* { return m_oneWindow ? &m_oneWindowMode : nullptr; };
    context.destroyOneWindowMode = [this] { m_journal.Add("destroy one-window mode"); };
    context.logoutUser = [this] { m_journal.Add("logout user"); };
    context.logoutXmpp = [this](bool send, bool close) {
      m_journal.Add(std::string("logout xmpp ") + (send ? "1" : "0") + (close ? "1" : "0"));
    };
    context.sendCommand = [this](const char* action) {
      m_journal.Add(std::string("send ") + action);
      return true;
    };
    context.gameModulesCount = [this] { return m_modules; };
    context.notifyReady = [this](int64_t id) {
      m_journal.Add("ready " + std::to_string(id));
      if (m_onReady) m_onReady();
      return true;
    };
    context.destroyModule = [this](int64_t id) {
      // Another thread tries the module mutex: the close runs without it.
      const bool free = std::async(std::launch::async, [this] {
                          std::recursive_mutex& mutex = m_lobby->GetModuleMutex();
                          if (!mutex.try_lock()) return false;
                          mutex.unlock();
                          return true;
                        }).get();
      m_journal.Add("destroy " + std::to_string(id) + (free ? " unlocked" : " locked"));
    };
    context.broadcast = [this](uint32_t id, const CTndVariant& data) {
      m_journal.Add("broadcast " + std::to_string(id) + " " + Json(data));
    };
    context.postToMainWindow = [this](uint32_t id, const CTndVariant& data) {
      m_journal.Add("main " + std::to_string(id) + " " + Json(data));
    };
    context.launchParameter = [this](const char* name) -> TTndString<char> {
      return std::string(name) == "ticket" ? m_ticket : "";
    };
    context.clientId = [] { return TTndString<char>("zuzoredeve_desktop-linux_3.59.2"); };
    context.launchMode = [] { return 0; };
    context.jurisdiction = [this] { return m_jurisdiction; };
    context.deviceKind = [] { return 1; };
    context.newInstanceId = [](const char* prefix) { return TTndString<char>(prefix) + "000001"; };
    return context;
  }

  // Makes, starts and lays out the lobby.
  void StartLobby() {
    m_lobby = std::make_shared<CTalmirLobby>(MakeContext());
    const std::string assets = platform::folders::ExecutableDirectory() + "/assets/";
    m_lobby->SetDefinitionPaths((assets + "lobby/lobby-Desktop.rdf.bin").c_str(),
                                (assets + "shell/shellViews.rdf.bin").c_str());
    ASSERT_TRUE(m_lobby->Initialize(m_stage, nullptr));
    ASSERT_TRUE(m_lobby->Start(m_stage, &kLobbyId)) << "build the assets target first";
    m_lobby->OnMessage(StageObject(), GM_TNDPOKER_LOBBY_SHOW_LOGIN, CTndVariant());
    m_journal.Take();
    Posted();
  }

  libvint::IDisplayObject* StageObject() { return &m_stage->GetStageObject(); }
  libvint::CDisplayObject* Named(libvint::IStage* stage, const char* name) {
    return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name));
  }
  std::string BoxText() {
    auto* text = dynamic_cast<libvint::CTextField*>(Named(m_lobby->GetModalStage(), "appFullScreenMsgBoxText"));
    return text == nullptr ? "" : text->GetText().c_str();
  }
  bool BoxShown() { return Named(m_lobby->GetModalStage(), "appFullScreenMsgBox")->IsVisible(); }
  // Presses a button of the shown box (0 the first).
  void AnswerBox(int32_t button) {
    const char* name = button == 0 ? "appFullScreenMsgBoxAccept" : "appFullScreenMsgBoxRefuse";
    m_lobby->OnMessage(Named(m_lobby->GetModalStage(), name), 514, CTndVariant());
  }

  // What the lobby posted to its window since the last call, in order.
  std::vector<std::string> Posted() {
    m_window.PostMessage(nullptr, kSentinel, CTndVariant());
    std::vector<std::string> posted;
    while (m_recorder->WaitFor(m_seen + 1)) {
      const auto messages = m_recorder->Messages();
      while (m_seen < messages.size()) {
        const auto& message = messages[m_seen++];
        if (message.id == kSentinel) return posted;
        posted.push_back(std::to_string(message.id) + " " + Json(message.data));
      }
    }
    ADD_FAILURE() << "the window's message thread stands still";
    return posted;
  }

  libvint_test::CTestWindow m_window{nullptr};
  std::shared_ptr<libvint_test::CMessageRecorder> m_recorder = std::make_shared<libvint_test::CMessageRecorder>();
  size_t m_seen = 0;
  libvint::IStage* m_stage = nullptr;
  std::shared_ptr<libvint::CStage> m_foreignStage;
  std::shared_ptr<libvint::CDisplayObject> m_foreignObject;
  libvint::CDisplayObjectsCreator m_creator;
  CTalmirLobbyViewFactories m_views;
  CJournal m_journal;
  // What the container hands server messages to; the lobby registers its own.
  tndpokerlib::CTndServerMessageRegistry m_serverMessages;
  CFakeOneWindowMode m_oneWindowMode{m_journal};
  bool m_oneWindow = false;
  tndpokerlib::ITndPokerJurisdictionService* m_jurisdiction = nullptr;
  int64_t m_openTables = 0;
  // Runs inside the context's table opening, as the making of a table's window does.
  std::function<void()> m_onOpenTable;
  // Runs inside the context's ready report, where the start-up module is told to go.
  std::function<void()> m_onReady;
  uint64_t m_modules = 1;
  TTndString<char> m_ticket;
  std::shared_ptr<CRecordingView> m_carousel;
  std::shared_ptr<CTalmirLobby> m_lobby;
};

}  // namespace lobbytest
