#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/gamelab/lobby_player_profile_loyalty_fr_view.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/record_members.h"
#include "libvint/animation/juggler.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/widget_creators.h"
#include "tndpokerlib/data/ipoker_db_loyalty_fr_table.h"

// A full refill of the loyalty view's scale (FillData, as on every loyalty
// announcement and language load) for 5 and 20 levels of 10 steps each on a
// stage without a window: texts, badges, delimiters, bars and the opened
// level's steps. The goal: the cost per level at 20 levels at most 1.2 times
// the cost at 5.
namespace {

CTndVariant Parse(const std::string& text) {
  CTndVariant value;
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  parser.ParseVariant(value);
  return value;
}

std::string Numbered(const char* format, int32_t n, const std::string& rest) {
  return std::string(R"({"type": "framelayout", "name": "bench)") + format + std::to_string(n) + "\"" + rest + "}";
}

CTndVariant Definitions(int32_t levels, int32_t steps) {
  std::string scale;
  for (int32_t n = 0; n < levels; ++n) {
    scale +=
        (n == 0 ? "" : ",") +
        Numbered(
            "LevelItemContainer", n,
            R"(, "layout_width": 40, "layout_height": 40, "children": [{"type": "text", "name": "benchLevelItemContainer)" +
                std::to_string(n) + R"(TextLoyaltyLevel", "layout_width": 40, "layout_height": 20}])") +
        "," +
        Numbered(
            "LevelDelimiterContainer", n,
            R"(, "layout_width": 20, "layout_height": 40, "children": [)" +
                Numbered("LevelProgressbar", n, R"(, "layout_width": "0%", "layout_height": 4)") + "," +
                Numbered(
                    "ColapsedLevelIndicatorContainer", n,
                    R"(, "layout_width": 20, "layout_height": 4, "children": [{"type": "progressbar", "name": "benchColapsedLevelProgress)" +
                        std::to_string(n) + R"(", "layout_width": 20, "layout_height": 4}])") +
                "]");
  }
  std::string details;
  for (int32_t n = 0; n < steps; ++n) {
    details +=
        "," +
        Numbered(
            "StepProgressContainer", n,
            R"(, "layout_width": 20, "layout_height": 20, "children": [{"type": "quad", "name": "benchStepProgressBack)" +
                std::to_string(n) +
                R"(", "layout_width": 20, "layout_height": 20}, {"type": "image", "name": "benchStepPrizeImage)" +
                std::to_string(n) + R"(", "layout_width": 16, "layout_height": 16}])");
  }
  const std::string view =
      R"({"type": "framelayout", "name": "bench", "layout_width": "match_parent", "layout_height": "match_parent",
          "children": [
            {"type": "framelayout", "name": "benchMainViewContainer", "layout_width": "match_parent",
             "layout_height": "match_parent", "children": [
               {"type": "text", "name": "benchTextTotalPoints", "layout_width": 200, "layout_height": 20},
               {"type": "text", "name": "benchTextLevelPointsExplanation", "layout_width": 200, "layout_height": 20},
               {"type": "text", "name": "benchTextCurrentLevelPrizes", "layout_width": 200, "layout_height": 20},
               {"type": "text", "name": "benchTextNextLevelPrizes", "layout_width": 200, "layout_height": 20},
               {"type": "linearlayout", "orientation": "horizontal", "name": "benchLevelScalaContainer",
                "layout_width": "wrap_content", "layout_height": 40,
                "tag": {"scalaWidthOpenedLevels": [[0, 300], [8, 400]], "scalaWidthClosedLevels": 20},
                "children": [)" +
      scale + R"(]},
               {"type": "framelayout", "name": "benchExpandedLevelDataContainer", "layout_width": 300,
                "layout_height": 60, "tag": {"layoutMarginLeftPerLevel": 60}, "children": [
                  {"type": "text", "name": "benchTextMinLevelPoints", "layout_width": 60, "layout_height": 20},
                  {"type": "text", "name": "benchTextMaxLevelPoints", "layout_width": 60, "layout_height": 20},
                  {"type": "framelayout", "name": "benchCurrentPosIndicator", "layout_width": 4, "layout_height": 40})" +
      details + R"(]}]}]})";
  return Parse(R"({"benchConfiguration": {"useLoyalty2026": true}, "benchLandscape": )" + view + "}");
}

CTndVariant Record(int32_t levels, int32_t steps) {
  std::string list;
  for (int32_t n = 0; n < levels; ++n) {
    std::string prizes;
    for (int32_t s = 0; s <= steps; ++s) {
      prizes += std::string(s == 0 ? "" : ",") + "[" + std::to_string(s * 100 / steps) + R"(, [["Prize )" +
                std::to_string(s) + R"(", )" + std::to_string(1 + s % 4) + "]]]";
    }
    list += std::string(n == 0 ? "" : ",") + R"({"levelUpPoints": )" + std::to_string((n + 1) * 1000) +
            R"(, "pointMultiplier": )" + std::to_string(1 + n % 3) + R"(, "stepPrizes": [)" + prizes + "]}";
  }
  return Parse(R"({"loyaltyLevel": 3, "loyaltyLevelRetained": 3, "points": 2500, "pointMultiplier": 1.5,
                   "resets": 1798761600, "rewards": {"loyaltyLevels": [)" +
               list + "]}}");
}

class CRecordTable : public tndpokerlib::ITndPokerDBLoyaltyFrTable {
 public:
  explicit CRecordTable(CTndVariant record) : m_record(std::move(record)) {}
  bool IsEnabled() override { return true; }
  int32_t GetLoyaltyLevel() override { return 3; }
  int32_t GetLoyaltyLevelRetained() override { return 3; }
  bool GetData(CTndVariant& out) override {
    out.DeepCopyFrom(m_record);
    return true;
  }
  void Refresh(bool) override {}

 private:
  CTndVariant m_record;
};

void BM_LoyaltyFillData(benchmark::State& state) {
  const auto levels = static_cast<int32_t>(state.range(0));
  constexpr int32_t kSteps = 10;
  const CTndVariant definitions = Definitions(levels, kSteps);
  libvint::CDisplayObjectsCreator creator;
  creator.RegisterBuiltInTypes();
  libvint::RegisterWidgetCreators(creator);
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->SetSize(1600, 600);
  auto host = creator.CreateFromDefinition(Parse(R"({"type": "framelayout", "name": "benchHost"})"));
  stage->AddChild(host);
  CRecordTable table(Record(levels, kSteps));
  SLoyaltyViewServices services;
  services.loyalty = &table;
  services.creator = &creator;
  libvint::CJuggler juggler;
  CLobbyPlayerProfileLoyaltyFrView view(services);
  view.SetJuggler(&juggler);
  view.SetOrientationOverride(2);
  view.SetViewCreationData(Parse(R"({"pageContainerDefPrefix": "bench", "configurationDefId": "benchConfiguration"})"));
  if (!view.Create(host, definitions) || !view.Show(true) || view.GetLevelItemCount() != static_cast<size_t>(levels)) {
    state.SkipWithError("the view was not made");
    return;
  }
  for (auto _ : state) {
    stage->Lock();
    view.FillData();
    stage->Unlock();
  }
  state.counters["per_level"] = benchmark::Counter(static_cast<double>(state.iterations()) * levels,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_LoyaltyFillData)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
