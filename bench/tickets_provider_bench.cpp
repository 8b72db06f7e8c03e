#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/tickets/cash_games_tickets_list_view_data_provider.h"
#include "foundation/defparser/definition_parser2.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/widgets/widget_creators.h"

// One row refill of the cash tickets page's list: three stack cards filled
// from their stacks (counter, labels, buy-in, expiry texts, overlays,
// indicators) in a row recycled from the list, with the project's own row
// definition; reported as a share of a 33 ms frame (the client's 30 frames a
// second).
namespace {

constexpr double kFrameMs = 1000.0 / 30.0;

// The page side the provider reads.
class CStacks : public ITicketsStacksSource<CCashGamesTicketsStacks::STicketsStack> {
 public:
  void LockStacks() override {}
  void UnlockStacks() override {}
  const std::vector<CCashGamesTicketsStacks::STicketsStack>& GetDisplayedStacks() const override { return stacks; }
  std::vector<CCashGamesTicketsStacks::STicketsStack> stacks;
};

// The tickets pages' records (an include of the lobby's definitions) as one record.
CTndVariant PagesRecords() {
  std::ifstream file(std::string(TND_TEST_DATA_DIR) + "/../../assets/tickets/tickets_pages_records.rdfi");
  std::stringstream text;
  text << "{\n" << file.rdbuf() << "\n}";
  const std::string body = text.str();
  CTndVariant value;
  tnddefparser::CTndDefinitionParser2 parser(body.c_str(), static_cast<int>(body.size()));
  parser.ParseVariant(value);
  return value;
}

void BM_TicketsProviderGetView(benchmark::State& state) {
  libvint::CDisplayObjectsCreator creator;
  creator.RegisterBuiltInTypes();
  libvint::RegisterWidgetCreators(creator);
  STalmirSelectorServices services;
  services.creator = &creator;
  services.deviceOrientation = [] { return 2; };
  CStacks page;
  for (int32_t i = 0; i < 6; ++i) {
    CCashGamesTicketsStacks::STicketsStack stack;
    stack.buyInAmount = 2000 + i;
    stack.flopsLeft = static_cast<uint32_t>(i);
    stack.gameName = i % 2 == 0 ? "Hold'em NL 1/2" : "";
    stack.ticketName = "Ticket";
    stack.expiry = 1790000000 + i * 3600;
    stack.ticketIds.assign(static_cast<size_t>(1 + i % 3), 9100 + i);
    stack.state = i % 4;
    page.stacks.push_back(stack);
  }
  CCashGamesTicketsListViewDataProvider provider(&page, services, nullptr);
  if (!provider.LoadDefinition(PagesRecords(), "ticketsCashList")) {
    state.SkipWithError("the row definition did not load");
    return;
  }
  provider.NotifyDataSetChanged();
  const std::shared_ptr<libvint::CDisplayObject> row = provider.GetView(0, nullptr);
  if (!row) {
    state.SkipWithError("no row");
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  int32_t position = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(provider.GetView(position, row));
    position ^= 1;
  }
  const double rowMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                       static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["row_ms"] = rowMs;
  state.counters["frame_share"] = rowMs / kFrameMs;
}

}  // namespace

BENCHMARK(BM_TicketsProviderGetView)->Unit(benchmark::kMicrosecond);
