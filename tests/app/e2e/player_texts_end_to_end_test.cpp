#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "platform/window_system.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"
#include "tndpokerlib/table/variants/lumora20_cash_game_table_lib_base.h"
#include "tndpokerlib/table/variants/replayer_table_lib_base.h"
#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

namespace {

// The texts of the stage's text fields that show (they and every parent visible).
void CollectShownTexts(libvint::IDisplayObject& object, std::vector<std::string>& texts) {
  if (!object.IsVisible()) return;
  if (auto* field = dynamic_cast<libvint::CTextField*>(&object); field != nullptr && !field->GetText().empty()) {
    texts.emplace_back(field->GetText().c_str());
  }
  for (int32_t i = 0; i < object.GetNumChildren(); ++i) {
    if (const std::shared_ptr<libvint::IDisplayObject> child = object.GetChildAt(i)) CollectShownTexts(*child, texts);
  }
}

std::vector<std::string> ShownTexts(libvint::IGameModule& module) {
  std::vector<libvint::IStage*> stages;
  module.GetStages(stages);
  std::vector<std::string> texts;
  for (libvint::IStage* stage : stages) {
    if (stage == nullptr || !stage->IsActive()) continue;
    stage->GetStageObject().Lock();
    CollectShownTexts(stage->GetStageObject(), texts);
    stage->GetStageObject().Unlock();
  }
  return texts;
}

// Shown texts that are language ids rather than texts ("table.dialogs.leaveConfirmation").
std::vector<std::string> RawIds(const std::vector<std::string>& texts) {
  static const std::regex id(R"(^[a-z][A-Za-z0-9_]*(\.[A-Za-z0-9_]+)+$)");
  std::vector<std::string> raw;
  for (const std::string& text : texts) {
    if (std::regex_match(text, id)) raw.push_back(text);
  }
  return raw;
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += "\n  \"" + text + "\"";
  return joined;
}

// The first object of that name on any of the module's active stages that shows, with its stage.
struct SFound {
  libvint::IStage* stage = nullptr;
  libvint::IDisplayObject* object = nullptr;
};

SFound FindShown(libvint::IGameModule& module, const std::string& name) {
  std::vector<libvint::IStage*> stages;
  module.GetStages(stages);
  for (libvint::IStage* stage : stages) {
    if (stage == nullptr || !stage->IsActive()) continue;
    if (libvint::IDisplayObject* found = CX11ClientRun::FindShownObject(stage, name)) return {stage, found};
  }
  return {};
}

libvint::IDisplayObject* ShownTextUnder(libvint::IDisplayObject& object, const std::string& text) {
  if (!object.IsVisible()) return nullptr;
  if (auto* field = dynamic_cast<libvint::CTextField*>(&object); field != nullptr && field->GetText() == text.c_str()) {
    return &object;
  }
  for (int32_t i = 0; i < object.GetNumChildren(); ++i) {
    const std::shared_ptr<libvint::IDisplayObject> child = object.GetChildAt(i);
    if (libvint::IDisplayObject* found = child ? ShownTextUnder(*child, text) : nullptr) return found;
  }
  return nullptr;
}

// The shown text field of the module that reads `text`, with its stage.
SFound FindShownText(libvint::IGameModule& module, const std::string& text) {
  std::vector<libvint::IStage*> stages;
  module.GetStages(stages);
  for (libvint::IStage* stage : stages) {
    if (stage == nullptr || !stage->IsActive()) continue;
    stage->GetStageObject().Lock();
    libvint::IDisplayObject* found = ShownTextUnder(stage->GetStageObject(), text);
    stage->GetStageObject().Unlock();
    if (found != nullptr) return {stage, found};
  }
  return {};
}

// A run of one player's road through the lobby under Xvfb: the step gets the
// frames spent in its phase; a phase that overstays ends the run with the log's tail.
class CPlayerRoad {
 public:
  explicit CPlayerRoad(CX11ClientRun& run, int32_t limit = 900) : m_run(run), m_limit(limit) {}

  bool Next(int32_t phase) {
    m_phase = phase;
    m_since = m_run.Client().Frames();
    return false;
  }
  int32_t Phase() const { return m_phase; }
  int32_t Waited() const { return m_run.Client().Frames() - m_since; }
  bool Overstayed() {
    if (Waited() <= m_limit) return false;
    m_failure = "phase " + std::to_string(m_phase) + " overstayed";
    return true;
  }
  bool Fail(const std::string& why) {
    m_failure = why;
    return true;
  }
  std::string Failure() const {
    if (m_failure.empty()) return "";
    const std::string log = m_run.Client().Log();
    return m_failure + "\n" + log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
  }
  // Clicks the main menu's entry at `index` once the lobby is logged in; false until then.
  bool OpenMainMenuEntry(CTalmirLobby* lobby, int32_t index) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !m_run.Client().StartupDestroyed()) return false;
    libvint::IStage* main = lobby->GetMainStage();
    auto* menu =
        dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "lobbyMainSDIContainerMainMenu"));
    return menu != nullptr &&
           m_run.ClickShown(main, "lobbyMainSDIContainerMainMenu", index - menu->GetFirstShownPosition());
  }

 private:
  CX11ClientRun& m_run;
  int32_t m_limit;
  int32_t m_phase = 0;
  int32_t m_since = 0;
  std::string m_failure;
};

// The player opens the double's first cash game from the lobby's cash page
// and, seated, presses the table's exit button: the table asks whether to
// leave, in words, over the table still seen behind the question.
TEST(PlayerTextsEndToEndTest, TheCashTablesLeaveQuestionIsWrittenOutOverTheTable) {
  CX11ClientRun run({"--tournaments", "0", "--cash-buyin", "seated", "--cash-seat-delay", "0"});
  if (!run.HasServer()) GTEST_SKIP() << run.Failure();
  CPlayerRoad road(run);
  enum { kLogin, kCashRow, kCashPlay, kGreeted, kQuestion, kDone };
  std::weak_ptr<tndpokerlib::CCashGameTableLibBase> tableModule;
  std::vector<std::string> texts;
  std::string question;
  platform::gpu::SRgbaImage seatedPicture;
  platform::gpu::SRgbaImage questionPicture;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (road.Overstayed()) return true;
    const int32_t waited = road.Waited();
    libvint::IStage* main = lobby == nullptr ? nullptr : lobby->GetMainStage();
    const auto table = tableModule.lock();
    switch (road.Phase()) {
      case kLogin:
        // "Cash games" is the main menu's first entry.
        return road.OpenMainMenuEntry(lobby, 0) && road.Next(kCashRow);
      case kCashRow: {
        auto* list =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "cashPlayPageGamesListView"));
        if (list == nullptr || !list->GetDataProvider() || list->GetDataProvider()->GetCount() < 1) return false;
        if (list->GetSelectedPosition() == 0) return road.Next(kCashPlay);
        if (waited % 30 == 29) run.ClickShown(main, "cashPlayPageGamesListView", -list->GetFirstShownPosition());
        return false;
      }
      case kCashPlay: {
        const auto tables = e2etest::ListedModulesOf<tndpokerlib::CCashGameTableLibBase>();
        if (!tables.empty()) {
          tableModule = tables.front();
          return road.Next(kGreeted);
        }
        if (waited % 30 == 29) run.ClickShown(main, "cashPlayPageButtonPlay");
        return false;
      }
      case kGreeted: {
        if (!table) return road.Fail("the table went");
        if (table->IsLoading()) return false;
        const SFound exit = FindShown(*table, "tndPokerTableExitButton");
        const CTndVariant hellos = jsontest::ParseJson(run.Client().Double().Received("kind=xmpp&action=hello", 0, 0));
        // Seated by the hand's first message, a moment after the greeting.
        if (exit.object == nullptr || hellos.Count() == 0 || waited < 60) return false;
        platform::Windows().Place(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::SPoint{3000, 0},
                                  std::nullopt);
        platform::Windows().Raise(exit.stage->GetWindow()->GetNativeHandle(), true);
        seatedPicture = run.ReadWindow(exit.stage->GetWindow());
        return road.Next(kQuestion);
      }
      case kQuestion: {
        if (!table) return road.Fail("the table went");
        const SFound box = FindShown(*table, "tableMsgBoxText");
        if (box.object == nullptr) {
          // The exit button opens the leave and sit-out popup, whose "Leave table" asks.
          SFound target = FindShownText(*table, "Leave table");
          if (target.object == nullptr) target = FindShown(*table, "tndPokerTableExitButton");
          platform::SPoint point;
          if (waited % 30 == 29 && target.object != nullptr &&
              run.ScreenPointOfObject(target.stage, target.object, 0.5f, 0.5f, point)) {
            run.Click(point);
          }
          return false;
        }
        // A few frames for the question to be drawn.
        if (waited % 30 != 10) return false;
        box.stage->GetStageObject().Lock();
        if (auto* field = dynamic_cast<libvint::CTextField*>(box.object)) question = field->GetText().c_str();
        box.stage->GetStageObject().Unlock();
        texts = ShownTexts(*table);
        questionPicture = run.ReadWindow(box.stage->GetWindow());
        road.Next(kDone);
        return true;
      }
      default:
        return true;
    }
  });
  ASSERT_EQ(road.Failure(), "");
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(road.Phase(), kDone);
  std::cout << "cash table's leave question: " << CX11ClientRun::SavePng("leave_question_x11.png", questionPicture)
            << "\n";
  EXPECT_EQ(question, "Do you want to leave the table?");
  EXPECT_EQ(RawIds(texts), std::vector<std::string>()) << Joined(texts);
  // The table behind the question: dimmed, not blacked out.
  ASSERT_EQ(questionPicture.width, seatedPicture.width);
  const int32_t area = questionPicture.width * questionPicture.height;
  EXPECT_LT(CountNear(seatedPicture, 0, 0, 0, 3), area / 4) << "the seated table";
  EXPECT_LT(CountNear(questionPicture, 0, 0, 0, 3), area / 2) << "the table seen behind the question";
}

}  // namespace
