#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "app/common/app_message_ids.h"
#include "app/gamelab/game_lab_section_widget_ctrl.h"
#include "app/gamelab/lobby_player_profile_game_lab_view.h"
#include "bench/bench_video_driver.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/record_members.h"
#include "libvint/animation/juggler.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "libvint/render/render_support.h"
#include "libvint/widgets/widget_creators.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/data/poker_db_game_lab_data_table.h"
#include "tndpokerlib/lobby/lobby_control_types.h"

// One frame of the game-lab view's opening on a 960 x 600 stage drawn by the
// software renderer: "Zoom" while the main view of six tiles zooms into a
// tile, "CrossFade" while it fades out over the section's accordion of three
// pages. A frame is the juggler's step, the layout pass and the draw; the
// phases are made long enough that every measured frame stays in its own
// (the goal: under a third of a 33 ms frame).
namespace {

constexpr double kFrameMs = 33.0;

std::string Tile(int32_t n) {
  return R"({"type": "framelayout", "name": "benchSectionWidget)" + std::to_string(n) +
         R"(", "touchable": true, "layout_width": 220, "layout_height": 150, "layout_marginLeft": 8,
            "layout_marginRight": 8, "children": [{"type": "quad", "color": 4280170634,
            "layout_width": "match_parent", "layout_height": "match_parent"}]})";
}

CTndVariant Definitions(int32_t zoomMs, int32_t fadeMs) {
  const std::string part = R"({"type": "quad", "color": 4282400896, "layout_width": 10, "layout_height": 10})";
  std::string frame = R"({"type": "framelayout", "layout_width": 360, "layout_height": 400, "children": [)";
  for (int32_t i = 0; i < 9; ++i) frame += (i == 0 ? "" : ",") + part;
  frame += "]}";
  std::string sections = "[";
  for (int32_t type = 1; type <= 6; ++type) {
    sections += (type == 1 ? "" : ",") + std::string(R"({"type": )") + std::to_string(type) +
                R"(, "pages": [{"level": 1}, {"level": 1}, {"level": 1}]})";
  }
  sections += "]";
  std::string rows;
  for (int32_t row = 0; row < 2; ++row) {
    rows += std::string(row == 0 ? "" : ",") +
            R"({"type": "linearlayout", "orientation": "horizontal", "layout_width": "wrap_content",
                "layout_height": 150, "layout_marginBottom": 16, "children": [)" +
            Tile(row * 3) + "," + Tile(row * 3 + 1) + "," + Tile(row * 3 + 2) + "]}";
  }
  const std::string view =
      R"({"type": "framelayout", "name": "bench", "layout_width": "match_parent", "layout_height": "match_parent",
          "layout_background": 4279504926, "children": [
            {"type": "linearlayout", "orientation": "vertical", "name": "benchContainerMainView",
             "layout_width": "wrap_content", "layout_height": "wrap_content", "layout_gravity": "center",
             "layout_pivot": [50, 50], "children": [)" +
      rows + R"(]},
            {"type": "framelayout", "name": "benchContainerSectionView", "visible": false, "alpha": 0.0,
             "layout_width": "match_parent", "layout_height": "match_parent", "children": [
               {"type": "gameLabAccordion", "name": "benchAccordionCtrl", "layout_width": "wrap_content",
                "layout_height": "wrap_content", "layout_gravity": "center", "currentPageInCenter": true},
               {"type": "quad", "name": "benchSectionViewButtonClose", "color": 4281995344, "visible": false,
                "layout_width": 96, "layout_height": 40}]}]})";
  // Both orientations: the device class of a program without the engine is not the desktop's.
  const std::string framePatterns = R"({"pageMainBackground": "0", "containerContentInjection": "6",
      "containerLockedStateDefault": "7", "buttonInfo": "8"})";
  const std::string text =
      R"({"benchConfiguration": {"sections": )" + sections +
      R"(, "prefixPageBaseDefId": "frame", "prefixPageBookmarkDefId": "bookmark",
          "sectionItemCreateParams": {"childrenPatterns": {"landscape": {"coverDisabled": "0"},
                                                           "portrait": {"coverDisabled": "0"}}},
          "animationTimeMainViewTransitionToSectionView": )" +
      std::to_string(zoomMs) + R"(, "animationTimeMainSectionsViewExchangeToSectionView": )" + std::to_string(fadeMs) +
      R"(},
          "benchLandscape": )" +
      view + R"(, "benchPortrait": )" + view + R"(, "frameConfiguration": {"childrenPatterns": {"landscape": )" +
      framePatterns + R"(, "portrait": )" + framePatterns + R"(}}, "frameLandscape": )" + frame +
      R"(, "framePortrait": )" + frame +
      R"(, "bookmarkConfiguration": {"childrenPatterns": {"landscape": {}, "portrait": {}}}, "bookmarkLandscape": )" +
      part + R"(, "bookmarkPortrait": )" + part + "}";
  CTndVariant value;
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  parser.ParseVariant(value);
  return value;
}

void TransitionFrame(benchmark::State& state, bool crossFade) {
  // The phase measured lasts far longer than the run; the other one ends at once.
  const CTndVariant definitions = Definitions(crossFade ? 1 : 100000000, crossFade ? 100000000 : 1);
  SBenchWindow window{960, 600};
  auto driver = MakeBenchDriver(window);
  libvint::CRenderSupport support(driver.get());
  libvint::CDisplayObjectsCreator creator;
  creator.RegisterBuiltInTypes();
  libvint::RegisterWidgetCreators(creator);
  tndpokerlib::TndRegisterLobbyControlTypes(creator);
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->SetSize(960, 600);
  auto host = creator.CreateFromDefinition(*TndRecord::MemberPointer(definitions, "bookmarkLandscape"));
  host->SetName("benchHost");
  stage->AddChild(host);
  libvint::CJuggler juggler;
  // Every frame asks for a layout pass, as the tweens' margins do.
  const auto frame = [&](int64_t ms) {
    driver->BeginFrame(true, true, true);
    support.ResetFrame();
    stage->Lock();
    juggler.AdvanceTime(ms);
    stage->AdvanceTime(ms);
    stage->UpdateLayout();
    stage->Render(&support, 1.0f);
    stage->Unlock();
    support.FlushBatch();
    driver->Present();
  };
  // A game-lab table that sends nothing: the pages have no data to show.
  tndpokerlib::CTndPokerDBGameLabDataTable table(
      nullptr, tndpokerlib::STndDataStoreContext{}, [] { return true; },
      [](const TTndString<char>&, int32_t) { return true; });
  SGameLabPageServices services;
  services.creator = &creator;
  services.table = &table;
  auto view = std::make_shared<CLobbyPlayerProfileGameLabView>(services, nullptr);
  view->SetJuggler(&juggler);
  CTndVariant creation;
  creation.SetKey("pageContainerDefPrefix", "bench");
  view->SetViewCreationData(creation);
  if (!view->Create(host, definitions) || !view->Show(true)) {
    state.SkipWithError("the view was not made");
    return;
  }
  frame(0);
  if (view->GetTiles().size() != 6) {
    state.SkipWithError("the tiles were not made");
    return;
  }
  CGameLabSectionWidgetCtrl& tile = *view->GetTiles()[4];
  view->OnMessage(tile.GetDisplayObject(), GM_TNDPOKER_GAME_LAB_WIDGET_CLICKED, CTndVariant(tile.GetSectionType()));
  frame(0);
  frame(2);
  frame(0);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) frame(1);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                    static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["frame_ms"] = ms;
  state.counters["share_of_33ms"] = ms / kFrameMs;
  view.reset();
}

void Zoom(benchmark::State& state) { TransitionFrame(state, false); }
void CrossFade(benchmark::State& state) { TransitionFrame(state, true); }

BENCHMARK(Zoom)->Unit(benchmark::kMicrosecond);
BENCHMARK(CrossFade)->Unit(benchmark::kMicrosecond);

}  // namespace
