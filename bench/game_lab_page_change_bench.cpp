#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/gamelab/game_lab_section_page_base.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/record_members.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"

// One frame of a game-lab page change by bookmark touch across three pages
// (the page leaving, the page coming in and a page passed over), each with 8
// or 64 ratio ranges spread over the ratio and the channels 0 to 10. Items
// are ranges, so the per-range cost of the two sizes compares directly (the
// goal: at 64 no more than 1.2 times that at 8, and a frame far under a tenth
// of a 33 ms frame).
namespace {

std::string Ranges(int32_t count, int32_t seed) {
  std::string list = "[";
  for (int32_t i = 0; i < count; ++i) {
    const double start = static_cast<double>((i * 7 + seed) % 90) / 100.0;
    const double end = start + 0.05 + static_cast<double>((i * 3 + seed) % 5) / 100.0;
    list += (i == 0 ? "" : ",") + std::string("{\"channel\": ") + std::to_string((i + seed) % 11) + ", \"range\": [" +
            std::to_string(start) + ", " + std::to_string(end) + "], \"transition\": \"" +
            (i % 2 == 0 ? "linear" : "easeInOut") +
            "\", \"value\": 0.25, \"reverseRatio\": " + (i % 3 == 0 ? "true" : "false") + "}";
  }
  return list + "]";
}

CTndVariant Definitions(int32_t count) {
  const std::string part = R"({"type": "framelayout", "layout_width": 10, "layout_height": 10})";
  std::string frame = R"({"type": "framelayout", "layout_width": 360, "layout_height": 400, "children": [)";
  for (int32_t i = 0; i < 9; ++i) frame += (i == 0 ? "" : ",") + part;
  frame += "]}";
  const std::string patterns = R"({"landscape": {"pageMainBackground": "0", "pageFakeBackground": "1",
      "containerPageTitle": "2", "containerDecorativePageTitle": "3", "containerDecorationCorners": "5",
      "containerContentInjection": "6", "containerLockedStateDefault": "7", "buttonInfo": "8"}})";
  std::string configuration = "{\"childrenPatterns\": " + patterns;
  const char* keys[] = {"ratioRangesAnimationPageChangeByBookmarkTouchPageBecomesVisible",
                        "ratioRangesAnimationPageChangeByBookmarkTouchPageHides",
                        "ratioRangesAnimationIntermediatePageChangeByBookmarkTouch"};
  for (int32_t k = 0; k < 3; ++k)
    configuration += std::string(", \"") + keys[k] + "\": {\"landscape\": " + Ranges(count, k * 13) + "}";
  configuration += "}";
  const std::string text = "{\"frameConfiguration\": " + configuration + ", \"frameLandscape\": " + frame +
                           ", \"bookmarkConfiguration\": {\"childrenPatterns\": {\"landscape\": {}}}" +
                           ", \"bookmarkLandscape\": " + part + "}";
  CTndVariant value;
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  parser.ParseVariant(value);
  return value;
}

void PageChangeFrame(benchmark::State& state) {
  const int32_t count = static_cast<int32_t>(state.range(0));
  const CTndVariant definitions = Definitions(count);
  libvint::CDisplayObjectsCreator creator;
  creator.RegisterBuiltInTypes();
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->SetSize(960, 600);
  auto parent = creator.CreateFromDefinition(*TndRecord::MemberPointer(definitions, "bookmarkLandscape"));
  stage->AddChild(parent);
  SGameLabPageServices services;
  services.creator = &creator;
  std::vector<std::unique_ptr<CGameLabSectionPageBase>> pages;
  for (int32_t i = 0; i < 3; ++i) {
    auto page = std::make_unique<CGameLabSectionPageBase>(services);
    CTndVariant creation;
    creation.SetKey("level", 1);
    creation.SetKey("prefixPageBaseDefId", "frame");
    creation.SetKey("prefixPageBookmarkDefId", "bookmark");
    page->SetCreationData(creation);
    if (!page->Create(parent, definitions)) {
      state.SkipWithError("a page was not created");
      return;
    }
    pages.push_back(std::move(page));
  }
  stage->Lock();
  int32_t frame = 0;
  for (auto _ : state) {
    if (frame % 100 == 0) {
      pages[0]->OnBookmarkPageChangeStart(false, true);
      pages[1]->OnBookmarkPageChangeStart(true, true);
    }
    const float ratio = static_cast<float>(frame % 100 + 1) / 100.0f;
    pages[0]->OnBookmarkPageChangeProgress(false, true, false, ratio);
    pages[1]->OnBookmarkPageChangeProgress(true, true, false, ratio);
    pages[2]->OnBookmarkPageChangeProgress(true, true, true, ratio);
    ++frame;
  }
  stage->Unlock();
  state.SetItemsProcessed(state.iterations() * 3 * count);
}
BENCHMARK(PageChangeFrame)->Arg(8)->Arg(64);

}  // namespace
