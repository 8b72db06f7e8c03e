#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "libvint/core/window_message_callback.h"
#include "platform/clock.h"
#include "foundation/defparser/definition_parser2.h"
#include "tests/tndpokerlib/table/variants/cash_table_fixture.h"
#include "tests/tndpokerlib/table/variants/recording_variant_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/tournament/mtt_itm_bubble_table_animation_view.h"
#include "tndpokerlib/table/tournament/poker_mtt_break_simple_popup_view.h"
#include "tndpokerlib/table/tournament/poker_mtt_notification_simple_popup_view.h"
#include "tndpokerlib/table/tournament/poker_tournament_info_popup.h"
#include "tndpokerlib/table/tournament/tournament_play_again_popup.h"
#include "tndpokerlib/table/variants/mtt_poker_table_lib_base.h"

namespace tabletest {

inline constexpr const char* kMttModule = "testMttTable";
inline constexpr const char* kMttDefinition = "app:/assets/table/mttPokerTable-Desktop.rdf.bin";
inline constexpr uint64_t kTournamentId = 77;

// A view of the tournament table's seams that is made on any place and
// records whether it is shown; its place is hidden, as the views hide theirs.
template <class TBase>
class TFakeView : public TBase, public libvint::IWindowMessageCallback {
 public:
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) override {
    m_root = parent;
    if (auto* object = dynamic_cast<libvint::CDisplayObject*>(parent.get())) object->SetVisible(false);
    return parent != nullptr;
  }
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override {
    m_shown = show;
    ++(show ? m_shows : m_hides);
    return true;
  }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_root; }
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }

  std::atomic<bool> m_shown{false};
  std::atomic<int> m_shows{0};
  std::atomic<int> m_hides{0};
  std::shared_ptr<libvint::IDisplayObject> m_root;
};

// Takes the two notice types the tournament notices popup shows.
class CFakeNotificationPopup : public TFakeView<tndpokerlib::ITndPokerMttNotificationSimplePopup> {
 public:
  bool TakeNotice(const CTndVariant& payload) override {
    CTndVariant* type = nullptr;
    if (!payload.TryGet("type", &type)) return false;
    const TTndString<char> text = type->ToString();
    if (text != "waitforplayers" && text != "handforhand") return false;
    ++m_taken;
    return true;
  }
  std::atomic<int> m_taken{0};
};

class CFakeBreakPopup : public TFakeView<tndpokerlib::ITndPokerMttBreakSimplePopup> {
 public:
  void SetTournamentId(uint64_t id) override { m_tournamentId = id; }
  void SetBreakContinues(int64_t seconds) override { m_continues = seconds; }
  void SetDuringHand(bool duringHand) override { m_duringHand = duringHand; }
  void SetOverlaps(bool overlaps) override { m_overlaps = overlaps; }
  libvint::SRect GetBounds() override { return {0, 0, 0, 0}; }
  std::atomic<uint64_t> m_tournamentId{0};
  std::atomic<int64_t> m_continues{0};
  std::atomic<bool> m_duringHand{false};
  std::atomic<bool> m_overlaps{false};
};

class CFakeInfoPopup : public TFakeView<tndpokerlib::ITndPokerTournamentInfoPopup> {
 public:
  void Refresh() override { ++m_refreshes; }
  std::atomic<int> m_refreshes{0};
};

class CFakeBubble : public TFakeView<tndpokerlib::ITndMttItmBubbleTableAnimation> {
 public:
  void AddStage(libvint::IStage*) override { ++m_stages; }
  std::atomic<int> m_stages{0};
};

using CFakePopup = TFakeView<tndpokerlib::ITndAppCommonUIView>;

class CFakePlayAgainPopup : public TFakeView<tndpokerlib::ITndTournamentPlayAgainPopup> {
 public:
  void Open(const tndpokerlib::STournamentPlayAgainParams& params) override {
    m_opened.push_back(params);
    Show(true);
  }
  std::vector<tndpokerlib::STournamentPlayAgainParams> m_opened;
};

// Reports its showing and hiding as the advanced break popup does (111281, 111280).
class CFakeAdvancedPopup : public CFakePopup {
 public:
  explicit CFakeAdvancedPopup(std::function<void(bool)> report) : m_report(std::move(report)) {}
  bool Show(bool show) override {
    const bool changed = show != m_shown;
    CFakePopup::Show(show);
    if (changed) m_report(show);
    return true;
  }

 private:
  std::function<void(bool)> m_report;
};

// The doubles the tournament table made, kept for the test.
struct SMttDoubles {
  std::shared_ptr<CFakeNotificationPopup> notifications;
  std::shared_ptr<CFakeBreakPopup> breakPopup;
  std::shared_ptr<CFakePopup> rebuyPopup;
  std::shared_ptr<CFakeInfoPopup> infoPopup;
  std::shared_ptr<CFakeBubble> bubble;
  std::shared_ptr<CFakePopup> coinRain;
  std::shared_ptr<CFakePlayAgainPopup> playAgain;
  std::shared_ptr<CFakePopup> advancedPopup;
};

// The tournament table on the asset set's definition: it records the
// messages it handles, the boxes it asks for, where its title is set from
// and, when told, makes a fake advanced break popup as the application's
// subclass makes the real one.
class CTestMttTable : public TRecordingVariantTable<tndpokerlib::CMttPokerTableLibBase> {
 public:
  CTestMttTable(std::shared_ptr<SMttDoubles> doubles, const std::string& definitionPath)
      : TRecordingVariantTable(definitionPath), m_doubles(std::move(doubles)) {}
  using CMttPokerTableLibBase::CentredNotification;
  using CMttPokerTableLibBase::ShowOpenTableResult;

  void PresentMessageBox(const tndpokerlib::SMessageBoxRequest& request) override {
    const std::lock_guard lock(m_mutex);
    m_queued.push_back(request.text.c_str());
  }
  void ReleaseItmAnimations() override {
    ++m_releases;
    CMttPokerTableLibBase::ReleaseItmAnimations();
  }
  int Releases() const { return m_releases.load(); }
  void ShowCentredNotification(const TTndString<char>& text) override {
    {
      const std::lock_guard lock(m_mutex);
      m_notices.push_back(text.c_str());
    }
    CMttPokerTableLibBase::ShowCentredNotification(text);
  }
  std::vector<std::string> Notices() {
    const std::lock_guard lock(m_mutex);
    return m_notices;
  }
  void UpdateTableTitle() override {
    CMttPokerTableLibBase::UpdateTableTitle();
    if (std::this_thread::get_id() != m_messageThread) m_offThread = true;
  }
  size_t Count(uint32_t id) { return Payloads(id).size(); }
  std::vector<std::string> Queued() {
    const std::lock_guard lock(m_mutex);
    return m_queued;
  }
  bool TitleSetOffThread() const { return m_offThread; }
  void AllowAdvancedPopup(bool allow) { m_allowAdvanced = allow; }
  TTndString<char> KindKey() const { return GetHudGameKey(); }

 protected:
  // The box's text with its buttons.
  std::string BoxText(const TTndString<char>& text, int32_t buttons, const std::vector<TTndString<char>>&) override {
    return std::string(text.c_str()) + " /" + std::to_string(buttons);
  }
  void OnTableLoaded() override {
    m_messageThread = std::this_thread::get_id();
    TRecordingVariantTable::OnTableLoaded();
  }
  bool CreateAdvancedBreakPopup() override {
    if (GetAdvancedBreakPopup()) return true;
    if (!m_allowAdvanced) return false;
    auto popup = std::make_shared<CFakeAdvancedPopup>([this](bool shown) {
      PostTableMessage(shown ? tndpokerlib::VRM_TNDPOKERLIB_MTT_BREAK_POPUP_SHOWN
                             : tndpokerlib::VRM_TNDPOKERLIB_MTT_BREAK_POPUP_CLOSED);
    });
    if (!InstallView(popup, GetUILayoutStage(), "mttTableBreakAdvancedPopup", {kComponentUILayout})) return false;
    SetAdvancedBreakPopup(popup);
    m_doubles->advancedPopup = popup;
    return true;
  }

 private:
  std::shared_ptr<SMttDoubles> m_doubles;
  std::mutex m_mutex;
  std::vector<std::string> m_queued;
  std::vector<std::string> m_notices;
  std::atomic<bool> m_offThread{false};
  std::atomic<int> m_releases{0};
  std::thread::id m_messageThread = std::this_thread::get_id();
  bool m_allowAdvanced = true;
};

// The tournament table test: the cash table test's engine, data store,
// texts and tables manager, with the tournament definition, fakes behind
// the tournament views' factory entries, tournament 77 in the data store
// from a real "trnupdate" text, and clocks the test drives once the table
// has loaded (the juggler's monotonic clock and the wall clock of the
// server time).
class CMttTableTest : public CCashTableTest {
 public:
  static constexpr int64_t kWallNow = 1'800'000'000;

 protected:
  void SetUp() override {
    CCashTableTest::SetUp();
    if (HasFatalFailure()) return;
    const std::filesystem::path assets = std::filesystem::path(m_app.Path()) / "assets";
    std::filesystem::copy_file(AssetFile("table/mttPokerTable-Desktop.rdf.bin"),
                               assets / "table" / "mttPokerTable-Desktop.rdf.bin");
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    auto doubles = m_mtt;
    factories.mttNotificationPopup = [doubles](ITndPokerTable&) {
      doubles->notifications = std::make_shared<CFakeNotificationPopup>();
      return doubles->notifications;
    };
    factories.mttBreakSimplePopup = [doubles](ITndPokerTable&) {
      doubles->breakPopup = std::make_shared<CFakeBreakPopup>();
      return doubles->breakPopup;
    };
    factories.mttRebuyAddonPopup = [doubles](ITndPokerTable&) {
      doubles->rebuyPopup = std::make_shared<CFakePopup>();
      return doubles->rebuyPopup;
    };
    factories.tournamentInfoPopup = [doubles](ITndPokerTable&) {
      doubles->infoPopup = std::make_shared<CFakeInfoPopup>();
      return doubles->infoPopup;
    };
    factories.mttItmBubbleAnimation = [doubles](ITndPokerTable&) {
      doubles->bubble = std::make_shared<CFakeBubble>();
      return doubles->bubble;
    };
    factories.tournamentPlayAgainPopup = [doubles](ITndPokerTable&) {
      doubles->playAgain = std::make_shared<CFakePlayAgainPopup>();
      return doubles->playAgain;
    };
    factories.mttItmCoinRain = [doubles](ITndPokerTable&) {
      doubles->coinRain = std::make_shared<CFakePopup>();
      return doubles->coinRain;
    };
    tndpokerlib::TndSetTableControlFactories(factories);
    // The library's tables manager opens tournament tables by the name
    // "tndpokerplaytable".
    for (const char* name : {kMttModule, "mttPokerTable", "tndpokerplaytable"}) {
      Modules()->RegisterGameModule(
          name, [this, doubles]() -> libvint::IGameModule* { return new CTestMttTable(doubles, m_mttDefinition); });
    }
    platform::clock::UseWallSourceForTests([this] { return m_wall.load(); });
  }
  void TearDown() override {
    platform::clock::UseSystemSource();
    platform::clock::UseSystemWallSource();
    if (Modules() != nullptr) {
      Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
      Modules()->UnregisterGameModule(kMttModule);
      Modules()->UnregisterGameModule("mttPokerTable");
      Modules()->UnregisterGameModule("tndpokerplaytable");
    }
    // The doubles hold the objects they were made on: they go before the
    // windows and their video drivers.
    m_mtt = std::make_shared<SMttDoubles>();
    CCashTableTest::TearDown();
  }

  // The tables opened next read the asset set's tournament definition with
  // these definition variables set.
  void WithVariables(const std::string& json) {
    CTndObject loaded;
    tnddefparser::CTndDefinitionParser2 parser{TTndString<char>(kMttDefinition)};
    ASSERT_TRUE(parser.LoadBinary(loaded));
    CTndVariant definition(loaded.GetEntries());
    CTndVariant* variables = nullptr;
    ASSERT_TRUE(definition.TryGet("variables", &variables));
    const CTndVariant changes = tndpokerlib::testing::ParseJson(json);
    for (const auto& [key, value] : changes.GetMap()) variables->SetKey(key.c_str(), *value);
    std::vector<uint8_t> bytes = {0x02, 0x01};
    const auto append = [&bytes](uint32_t value) {
      for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
    };
    append(static_cast<uint32_t>(definition.GetMap().size()));
    for (const auto& [key, value] : definition.GetMap()) {
      append(static_cast<uint32_t>(key.size()));
      bytes.insert(bytes.end(), key.begin(), key.end());
      value->WriteBinary(bytes);
    }
    m_mttDefinition = m_app.WriteFile("assets/table/mttEdited" + std::to_string(++m_edits) + ".rdf.bin",
                                      std::string(bytes.begin(), bytes.end()));
  }

  // Tournament 77 as the server describes it; `extra` adds keys.
  void Tournament(const std::string& extra) {
    Receive(R"({"tags": ["trnupdate", ""], "payLoad": {"trid": 77, "tournamentType": "MTT", "tname": "Sunday Major")" +
            std::string(extra.empty() ? "" : ", ") + extra + "}}");
  }

  // Opens the tournament table as the tables manager does for a
  // "hello"/"init" with "tabletype" 1, with the cash script's addresses.
  std::shared_ptr<CTestMttTable> OpenMttTable(
      const std::function<void(ITndPokerTable::CPokerTableParameters&)>& edit = {}) {
    ITndPokerTable::CPokerTableParameters parameters;
    parameters.mttTournamentId = kTournamentId;
    parameters.tableId = 4711;
    parameters.instance = "cg000001";
    parameters.resumeInstance = "cg000001";
    parameters.tableJid = tndpokerlib::testing::kTableJid;
    if (edit) edit(parameters);
    int64_t id = Modules()->GenerateId();
    parameters.moduleId = static_cast<uint64_t>(id);
    if (Modules()->CreateGameModule(&id, kMttModule, &parameters, m_window) != 0) return nullptr;
    auto table = std::dynamic_pointer_cast<CTestMttTable>(Modules()->GetGameModule(id));
    if (!table || Modules()->LoadGameModule(id, {}, nullptr) != 0) return nullptr;
    if (!PassUntil([&] { return table->IsLoaded(); })) return nullptr;
    SettleMtt(*table);
    return table;
  }

  // From now on the juggler's clock moves only when the test moves it.
  void DriveClock() {
    m_now = platform::clock::MonotonicNs();
    platform::clock::UseSourceForTests([this] { return m_now.load(); });
  }
  void AdvanceMs(int64_t ms) { m_now += ms * 1'000'000; }

  void Deliver(CTestMttTable& table, const std::vector<std::pair<std::string, std::string>>& bodies) {
    ASSERT_NO_FATAL_FAILURE(QueueAndDrain(table, bodies));
    SettleMtt(table);
  }
  void FromTable(CTestMttTable& table, const std::string& body) {
    Deliver(table, {{tndpokerlib::testing::kTableJid, body}});
  }
  void Notice(CTestMttTable& table, const std::string& fields) {
    FromTable(table, R"({"tags": ["notify", "tour"], "payLoad": {"instance": "cg000001", )" + fields + "}}");
  }
  // The cash script's hand up to its end: no hand is in progress then.
  void PlayScriptedHand(CTestMttTable& table) {
    Deliver(table, ScriptBodiesThrough("cash_hand.jsonl", "\"finished\""));
  }
  void PostFromStage(CTestMttTable& table, uint32_t id, const CTndVariant& data = CTndVariant()) {
    auto* stage = dynamic_cast<libvint::CDisplayObject*>(table.GetLandscapeStage());
    ASSERT_NE(stage, nullptr);
    m_window->PostMessage(std::dynamic_pointer_cast<libvint::IDisplayObject>(stage->shared_from_this()), id, data);
    SettleMtt(table);
  }
  void PostWithoutSender(CTestMttTable& table, uint32_t id, const CTndVariant& data) {
    m_window->PostMessage(nullptr, id, data);
    SettleMtt(table);
  }
  // Everything posted so far, and what that posted in turn, is handled.
  void SettleMtt(CTestMttTable& table) {
    for (int round = 0; round < 3; ++round) {
      const uint32_t marker = 0x7ffe3000u + static_cast<uint32_t>(++m_mttMarkers);
      m_window->PostMessage(nullptr, marker, CTndVariant());
      ASSERT_TRUE(PassUntil([&] { return table.Count(marker) > 0; }));
    }
  }

  std::string Title() { return FactsOf(m_window).titleUtf8; }

  std::string m_mttDefinition = kMttDefinition;
  int m_edits = 0;
  std::shared_ptr<SMttDoubles> m_mtt = std::make_shared<SMttDoubles>();
  std::atomic<int64_t> m_now{0};
  std::atomic<int64_t> m_wall{kWallNow};
  int m_mttMarkers = 0;
};

}  // namespace tabletest
