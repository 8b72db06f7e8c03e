#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/variant.h"
#include "libvint/display/display_object.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_filter_store.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tndpokerlib/table/formats/ilumora20_progress_to_level_up_view.h"
#include "tndpokerlib/table/formats/ilumora20_table_big_all_in_pre_flop_scene.h"
#include "tndpokerlib/table/formats/ilumora20_table_big_pot_post_flop_scene.h"
#include "tndpokerlib/table/variants/lumora20_cash_game_table_lib_base.h"

namespace tabletest {

// What the fast cash views were asked to do, in order; written on the
// table's message thread, read by the test's.
class CCallLog {
 public:
  void Add(const std::string& call) {
    const std::lock_guard lock(m_mutex);
    m_calls.push_back(call);
  }
  std::vector<std::string> Calls() {
    const std::lock_guard lock(m_mutex);
    return m_calls;
  }
  int Count(const std::string& call) {
    const std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count(m_calls.begin(), m_calls.end(), call));
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_calls;
};

// The shared part of the recording scenes and views: built on any root,
// shown or hidden on request, every call logged with the view's prefix.
template <class TInterface>
class CRecordingFastCashView : public TInterface {
 public:
  CRecordingFastCashView(std::shared_ptr<CCallLog> log, std::string prefix)
      : m_log(std::move(log)), m_prefix(std::move(prefix)) {}
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) override {
    m_root = parent;
    Log("create");
    return parent != nullptr;
  }
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override {
    Log(show ? "show" : "hide");
    return std::exchange(m_shown, show) != show;
  }
  void SetOrientation(int32_t, int32_t) override { Log("orientation"); }
  void Resize(int32_t, libvint::IStage*) override { Log("resize"); }
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_root; }
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }

 protected:
  void Log(const std::string& call) { m_log->Add(m_prefix + " " + call); }

  std::shared_ptr<CCallLog> m_log;
  std::string m_prefix;
  std::shared_ptr<libvint::IDisplayObject> m_root;
  bool m_shown = false;
};

class CRecordingAllInScene : public CRecordingFastCashView<tndpokerlib::ILumora20TableBigAllInPreFlopScene> {
 public:
  using CRecordingFastCashView::CRecordingFastCashView;
  // As the real scene: its hiding posted through its stage.
  bool Show(bool show) override {
    const bool changed = CRecordingFastCashView::Show(show);
    auto* root = dynamic_cast<libvint::CDisplayObject*>(m_root.get());
    if (changed && !show && root != nullptr) {
      root->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_LUMORA_BIG_ALL_IN_PREFLOP_SCENE_HIDDEN, CTndVariant());
    }
    return changed;
  }
  void CenterObjectsOnStage() override { Log("centre"); }
  std::vector<int32_t> GetParticipants() override { return participants; }
  void StopGlows() override { Log("stopGlows"); }
  void PlayDimFullOut() override { Log("dimFullOut"); }
  void OnTableStep() override { Log("turnStep"); }

  // The seat copies the scene shows; set by the test before the scene starts.
  std::vector<int32_t> participants;
};

class CRecordingBigPotScene : public CRecordingFastCashView<tndpokerlib::ILumora20TableBigPotPostFlopScene> {
 public:
  using CRecordingFastCashView::CRecordingFastCashView;
  void CenterObjectsOnStage() override { Log("centre"); }
};

class CRecordingLevelUpView : public CRecordingFastCashView<tndpokerlib::ILumora20ProgressToLevelUpView> {
 public:
  using CRecordingFastCashView::CRecordingFastCashView;
  void OnServerCommand(const CTndVariant& payload, const TTndString<char>& command) override {
    CTndVariant* points = nullptr;
    Log("command " + command + (payload.TryGet("points", &points) ? " " + points->ToString() : std::string()));
  }
};

// The fast cash table on the asset set's fast cash definition (or an edited
// one), with the recording views: it answers its background's "ready"
// itself and counts its drains of the server-message queue.
class CTestFastCashTable : public tndpokerlib::CLumora20CashGameTableLibBase {
 public:
  explicit CTestFastCashTable(const std::string& definitionPath) { SetTableDefinitionPath(definitionPath); }
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    if (id == tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED && IsLoading()) {
      const std::lock_guard lock(GetModuleMutex());
      OnTableLoaded();
      m_loaded = true;
      return 0;
    }
    return CLumora20CashGameTableLibBase::OnMessage(sender, id, data);
  }
  bool IsLoaded() const { return m_loaded; }
  int Drains() const { return m_drains.load(); }
  using CLumora20CashGameTableLibBase::GetAdditionalStage;
  using CLumora20CashGameTableLibBase::PotViews;
  using CLumora20CashGameTableLibBase::RefreshTableView;
  using CLumora20CashGameTableLibBase::SeatViews;
  using CLumora20CashGameTableLibBase::ShowEmote;
  using CLumora20CashGameTableLibBase::UpdateAdditionalStage;
  void PostToSelf(uint32_t id, const CTndVariant& data = CTndVariant()) { PostTableMessage(id, data); }

 protected:
  void BuildGameStage(libvint::IStage* stage) override {
    CLumora20CashGameTableLibBase::BuildGameStage(stage);
    PostTableMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED);
  }
  void ProcessQueuedMessages() override {
    const bool applies = GetQueuedServerMessageCount() > 0;
    CLumora20CashGameTableLibBase::ProcessQueuedMessages();
    if (applies) ++m_drains;
  }

 private:
  std::atomic<bool> m_loaded{false};
  std::atomic<int> m_drains{0};
};

inline constexpr const char* kFastCashModule = "testFastCashTable";
inline constexpr const char* kFastCashDefinition = "app:/assets/table/lumora20CashGameTable-Desktop.rdf.bin";

// The hand tests' engine, views and store, with the fast cash views made by
// recording doubles and the fast cash table registered on the asset set's
// definition. The store holds cash game 101 (minimum buy-in 1500 cents).
class CFastCashTableTest : public CTableHandTest {
 protected:
  void SetUp() override {
    CTableHandTest::SetUp();
    if (HasFatalFailure()) return;
    const std::filesystem::path target =
        std::filesystem::path(m_app.Path()) / "assets" / "table" / "lumora20CashGameTable-Desktop.rdf.bin";
    std::filesystem::copy_file(AssetFile("table/lumora20CashGameTable-Desktop.rdf.bin"), target);
    m_fastCashPath = kFastCashDefinition;
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    AddFastCashFactories(factories);
    tndpokerlib::TndSetTableControlFactories(factories);
    Modules()->RegisterGameModule(kFastCashModule,
                                  [this]() -> libvint::IGameModule* { return new CTestFastCashTable(m_fastCashPath); });
    m_store.Receive(R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [
        [101, "Fast", "lumora", "HoldEm", "NL", 50, 100, 1500, 10000, 2, "", 4]]}})");
  }
  void TearDown() override {
    if (Modules() != nullptr) Modules()->UnregisterGameModule(kFastCashModule);
    CTableHandTest::TearDown();
  }

  void AddFastCashFactories(tndpokerlib::STndTableControlFactories& factories) {
    factories.fastCashBigAllInScene = [this](tndpokerlib::CLumora20CashGameTableLibBase&) {
      m_allInScene = std::make_shared<CRecordingAllInScene>(m_log, "allIn");
      m_allInScene->participants = m_participants;
      return m_allInScene;
    };
    factories.fastCashBigPotScene = [this](tndpokerlib::ITndPokerTable&) {
      m_bigPotScene = std::make_shared<CRecordingBigPotScene>(m_log, "bigPot");
      return m_bigPotScene;
    };
    factories.fastCashLevelUpView = [this](tndpokerlib::ITndPokerTable&) {
      m_levelUpView = std::make_shared<CRecordingLevelUpView>(m_log, "levelUp");
      return m_levelUpView;
    };
  }

  std::shared_ptr<CTestFastCashTable> OpenFastCash(
      ITndPokerTable::CPokerTableParameters parameters = CTableHandTest::ScriptTable()) {
    int64_t id = Modules()->GenerateId();
    parameters.moduleId = static_cast<uint64_t>(id);
    if (Modules()->CreateGameModule(&id, kFastCashModule, &parameters, m_window) != 0) return nullptr;
    auto table = std::dynamic_pointer_cast<CTestFastCashTable>(Modules()->GetGameModule(id));
    if (!table || Modules()->LoadGameModule(id, {}, nullptr) != 0) return nullptr;
    if (!PassUntil([&] { return table->IsLoaded(); })) return nullptr;
    return table;
  }

  // Queues the bodies (hand messages unless they say "table") and waits for
  // the one drain and the refresh the table posts after it.
  void Play(CTestFastCashTable& table, const std::vector<std::string>& bodies) {
    const int drains = table.Drains();
    {
      const std::lock_guard lock(table.GetModuleMutex());
      for (const std::string& body : bodies) {
        const CTndObject message = m_source.Classify(body, tndpokerlib::testing::kHandJid);
        ASSERT_FALSE(message.GetEntries().empty()) << body;
        table.QueueServerMessage(message);
      }
    }
    ASSERT_TRUE(PassUntil([&] { return table.Drains() > drains && table.GetQueuedServerMessageCount() == 0; }));
    // The refresh comes as a message of its own after the drain.
    Settle(table);
  }
  // Every message posted to the table so far has been handled.
  void Settle(CTestFastCashTable& table) {
    constexpr uint32_t kSettled = 0x7ffe0101;
    const size_t before = m_recorder->Of(kSettled).size();
    table.PostToSelf(kSettled);
    ASSERT_TRUE(PassUntilMessage(kSettled, before + 1));
  }

  // The scripted cash hand's hand lines up to (without) the first of the
  // tag, with each edit (text, replacement) made on the line of its tag.
  static std::vector<std::string> HandUntil(const std::string& stopTag,
                                            const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    std::vector<std::string> bodies;
    for (const auto& line : tndpokerlib::testing::ReadTableScript("cash_hand.jsonl")) {
      if (line.body.empty() || line.from != "hand") continue;
      if (line.body.find("\"tags\":[\"" + stopTag + "\"]") != std::string::npos) break;
      std::string body = line.body;
      for (const auto& [from, to] : edits) {
        const size_t at = body.find(from);
        if (at != std::string::npos) body.replace(at, from.size(), to);
      }
      bodies.push_back(body);
    }
    return bodies;
  }
  // The script's first line of the tag, edited.
  static std::string HandLine(const std::string& tag,
                              const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    for (const auto& line : tndpokerlib::testing::ReadTableScript("cash_hand.jsonl")) {
      if (line.body.find("\"tags\":[\"" + tag + "\"]") == std::string::npos) continue;
      std::string body = line.body;
      for (const auto& [from, to] : edits) {
        const size_t at = body.find(from);
        if (at != std::string::npos) body.replace(at, from.size(), to);
      }
      return body;
    }
    return "";
  }
  // The table update after the scripted hand: names, avatar ids, statuses,
  // stacks and the state at position 16, as the server lays them out.
  static std::string TableUpdate() {
    return R"({"tags":["tupdate"],"payLoad":{"instance":"cg000001","hid":9001,"tid":4711,"p":["cg000001",2,0],)"
           R"("d":["alice|bob|hero|||",[501,502,503,0,0,0],[1,1,1,0,0,0],[9900,10400,9700,0,0,0],[0]]}})";
  }
  // The flop of an all-in hand: the street's second element is 2.
  static std::string AllInFlop() { return HandLine("flop", {{"]],0,1000]", "]],2,1000]"}}); }

  std::shared_ptr<CCallLog> m_log = std::make_shared<CCallLog>();
  std::vector<int32_t> m_participants = {0, 2};
  std::shared_ptr<CRecordingAllInScene> m_allInScene;
  std::shared_ptr<CRecordingBigPotScene> m_bigPotScene;
  std::shared_ptr<CRecordingLevelUpView> m_levelUpView;
  std::string m_fastCashPath;
  tndpokerlib::testing::CLobbyFilterStore m_store;
};

}  // namespace tabletest
