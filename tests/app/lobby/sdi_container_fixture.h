#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/lobby/lobby_sdi_container.h"
#include "app/lobby/lobby_sdi_container_child_views.h"
#include "foundation/object.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/folders.h"
#include "tests/app/lobby/lobby_fixture.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/services/ivalid_user_startup_service.h"

namespace lobbytest {

// The valid-user gate as the container asks it.
class CFakeStartupGate : public tndpokerlib::ITndPokerValidUserStartupService {
 public:
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool IsWaitingForStartupMessages() override { return m_waiting; }
  bool m_waiting = false;
};

// A child view of a later subsystem as its factory gives it: it writes what
// the container does with it ("3 show 1", "3 data {...}", "3 creation {...}",
// "3 message 4108") and consumes the ids of `m_consumes`.
class CRecordingChildView : public ILobbySDIContainerChildView {
 public:
  CRecordingChildView(int32_t type, CJournal& journal, bool createFails)
      : m_prefix(std::to_string(type) + " "), m_journal(journal), m_createFails(createFails) {}

  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    if (m_recordsMessages) m_journal.Add(m_prefix + "message " + std::to_string(id));
    return m_consumes.count(id) != 0 ? 0 : -1;
  }
  void SetViewCreationData(const CTndVariant& data) override { m_journal.Add(m_prefix + "creation " + Json(data)); }
  void SetViewShowData(const CTndVariant& data) override { m_journal.Add(m_prefix + "data " + Json(data)); }
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) override {
    m_parent = parent;
    return !m_createFails && parent != nullptr;
  }
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override {
    m_journal.Add(m_prefix + "show " + (show ? "1" : "0"));
    const bool changed = m_shown != show;
    m_shown = show;
    return changed;
  }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_parent; }

  std::map<uint32_t, bool> m_consumes;
  bool m_recordsMessages = false;
  std::shared_ptr<libvint::IDisplayObject> m_parent;

 private:
  std::string m_prefix;
  CJournal& m_journal;
  bool m_createFails;
  bool m_shown = false;
};

// The container on a test window's stage, built from the asset set's lobby
// definition (or a definition of the test's own), with recording child views
// for every type, the in-memory settings table, a gate and launch parameters
// the test sets. Messages go to OnMessage on the test's thread; what the
// container posts arrives at the window's recorder.
class CSDIContainerFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kSentinel = 999999;
  static constexpr const char* kLastVisitedKey = "lobbyMainMenuLastVisitedView";

  void SetUp() override {
    ASSERT_TRUE(m_window.AttachDriver());
    ASSERT_TRUE(m_window.Create());
    m_window.Show(true);
    m_window.AddMessageCallback(m_recorder);
    m_stage = m_window.CreateStage();
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterWidgetCreators(m_creator);
    libvint::RegisterListViewCreators(m_creator);
    for (int32_t type = 1; type <= 16; ++type) {
      m_childViews.Set(type, [this, type] {
        auto view = std::make_shared<CRecordingChildView>(type, m_journal, m_failingTypes.count(type) != 0);
        m_made[type] = view;
        return view;
      });
    }
  }

  void TearDown() override {
    m_container.reset();
    libvint::CDevice::GetInstance()->SetOrientationForTests(2);
    m_window.StopAndJoinThreads();
  }

  static CTndVariant AssetLobbyDefinition() {
    const std::vector<uint8_t> bytes =
        mediatest::ReadFile(platform::folders::ExecutableDirectory() + "/assets/lobby/lobby-Desktop.rdf.bin");
    CTndObject definition;
    if (bytes.empty() || !definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size()))) {
      return CTndVariant();
    }
    return CTndVariant(definition.GetEntries());
  }

  // Lays the definition's "layout" out on the stage and creates the
  // container on `objectName`.
  bool MakeContainer(const CTndVariant& definitions, const char* objectName = "lobbyMainSDIContainer") {
    if (!LayOut(definitions, "layout")) return false;
    SLobbySDIContainerContext context;
    context.userSettings = [this]() -> tndpokerlib::ITndCommonDBUserSettingsTable* { return &m_settings; };
    context.startupGate = [this]() -> tndpokerlib::ITndPokerValidUserStartupService* {
      return m_withGate ? &m_gate : nullptr;
    };
    context.launchParameters = [this] { return m_launchParameters; };
    context.texts = [this] { return &m_texts; };
    context.creator = &m_creator;
    context.childViews = &m_childViews;
    m_container = std::make_shared<CLobbySDIContainer>(context);
    return m_container->Create(m_stage->FindObjectByNameShared(objectName), m_definitions);
  }

  // Lays the definition's records under `key` out on the stage, once.
  bool LayOut(const CTndVariant& definitions, const char* key) {
    m_definitions = definitions;
    CTndVariant* layout = nullptr;
    if (!m_definitions.TryGet(key, &layout)) return false;
    if (m_laidOut) return true;
    m_laidOut = true;
    const tndpokerlib::CTndStageLock lock(m_stage);
    auto* root = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject());
    m_creator.CreateChildren(root, *layout);
    return true;
  }

  // What the container posted since the last call, ids only, in order.
  std::vector<std::string> Posted() {
    m_window.PostMessage(nullptr, kSentinel, CTndVariant());
    std::vector<std::string> posted;
    while (m_recorder->WaitFor(m_seen + 1)) {
      const auto messages = m_recorder->Messages();
      while (m_seen < messages.size()) {
        const auto& message = messages[m_seen++];
        if (message.id == kSentinel) return posted;
        std::string line = std::to_string(message.id);
        if (message.data.GetType() != CTndVariant::TYPE_EMPTY) line += " " + Json(message.data);
        posted.push_back(line);
      }
    }
    ADD_FAILURE() << "the window's message thread stands still";
    return posted;
  }

  std::string Stored() {
    CTndVariant value;
    return m_settings.GetValue(kLastVisitedKey, value) ? value.ToString().c_str() : "<none>";
  }

  libvint::CDisplayObject* Named(const char* name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
  }

  libvint_test::CTestWindow m_window{nullptr};
  std::shared_ptr<libvint_test::CMessageRecorder> m_recorder = std::make_shared<libvint_test::CMessageRecorder>();
  size_t m_seen = 0;
  libvint::IStage* m_stage = nullptr;
  libvint::CDisplayObjectsCreator m_creator;
  libvint::CLangLocalizer m_texts;
  CLobbySDIContainerChildViews m_childViews;
  std::map<int32_t, bool> m_failingTypes;
  std::map<int32_t, std::shared_ptr<CRecordingChildView>> m_made;
  CJournal m_journal;
  tndpokerlib::CTndCommonDBUserLocalSettingsTable m_settings{tndpokerlib::STndDataStoreContext{}};
  CFakeStartupGate m_gate;
  bool m_withGate = true;
  CTndVariant m_launchParameters{TndVariantMap{}};
  CTndVariant m_definitions;
  bool m_laidOut = false;
  std::shared_ptr<CLobbySDIContainer> m_container;
};

}  // namespace lobbytest
