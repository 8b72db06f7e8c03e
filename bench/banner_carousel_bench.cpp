// The lobby's banner carousel on a stage without a window, built from the
// asset set's records with its real back-office banner pages.
//   RefreshBanners with an unchanged list of 8 and 32 banners: the cost of a
//   banner-service change message that changes nothing, per banner;
//   GetPage over 100 page switches: the pages cached per type are rebound,
//   never rebuilt, so a switch costs the same after the first two.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/headless_lobby_pages.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/page_switch.h"
#include "tndpokerlib/promotions/banners/ipoker_promo_banners_service.h"
#include "tndpokerlib/promotions/views/poker_bo_defined_banner_page.h"
#include "tndpokerlib/promotions/views/poker_lobby_promo_banners_carousel.h"

namespace {

using namespace tndpokerlib;

constexpr uint32_t kWmTimer = 275;

CTndVariant Parse(const char* text) {
  CTndVariant value;
  tnddefparser::CTndDefinitionParser2 parser(text, static_cast<int>(std::char_traits<char>::length(text)));
  parser.ParseVariant(value);
  return value;
}

// Hands out `count` back-office banners, each with its own texts.
class CBenchBannersService : public ITndPokerPromoBannersService {
 public:
  explicit CBenchBannersService(int count) {
    for (int i = 0; i < count; ++i) {
      SPromoBannerEntry entry;
      entry.name = ("banner" + std::to_string(i)).c_str();
      entry.type = kPromoBannerTypeBackOffice;
      entry.order = i;
      entry.data.SetKey("subject", ("Banner " + std::to_string(i)).c_str());
      entry.data.SetKey("textline1", "Double points at cash tables");
      entry.data.SetKey("clickurl", "https://example.org/banner");
      entries.push_back(entry);
    }
  }
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  ITndPokerPromoBannersProvider* GetProvider(const TTndString<char>&) override { return nullptr; }
  bool GetBanners(const TTndString<char>&, bool, std::vector<SPromoBannerEntry>& out) override {
    out.insert(out.end(), entries.begin(), entries.end());
    return !out.empty();
  }
  ITndPokerPromoBannersProvider* CreateProvider(const TTndString<char>&, const CTndVariant&) override {
    return nullptr;
  }
  std::vector<SPromoBannerEntry> entries;
};

const char kContainer[] = R"({"type": "framelayout", "name": "benchCarousel", "layout_width": 300,
  "layout_height": 200, "tag": {"pagesSetupDataSectionId": "lobbyBannerCarouselPages"}, "children": [
  {"type": "pageswitch", "name": "benchCarouselPageSwitch", "pageChangeTime": 0, "layout_width": "match_parent",
   "layout_height": 180},
  {"type": "pageindicator", "name": "benchCarouselPageIndicator", "item_normal": {"type": "quad", "width": 8,
   "height": 8}}]})";

// The carousel shown over the service's banners, or null.
struct SBenchCarousel {
  explicit SBenchCarousel(int banners) : service(banners) {}

  bool Make() {
    static headless::SLobbyPagesScene* scene = [] {
      auto* made = new headless::SLobbyPagesScene();
      TndGetPromoBannerPageCreators()[kPromoBannerTypeBackOffice] = [] {
        return std::make_shared<CPokerBODefinedBannerPage>();
      };
      return made->Load() ? made : nullptr;
    }();
    if (scene == nullptr) return false;
    stage = scene->stage.get();
    container = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateFromDefinition(Parse(kContainer));
    if (!container) return false;
    scene->parent->AddChild(container);
    CTndPokerLobbyPromoBannersCarousel::SContext context;
    context.service = &service;
    carousel = std::make_unique<CTndPokerLobbyPromoBannersCarousel>(context);
    carousel->SetParentObject(scene->parent.get());
    if (!carousel->Create(container, scene->definitions) || !carousel->Show(true)) return false;
    pageSwitch = dynamic_cast<libvint::CPageSwitch*>(stage->FindObjectByName("benchCarouselPageSwitch"));
    return pageSwitch != nullptr && carousel->GetBannerList().size() == service.entries.size();
  }
  ~SBenchCarousel() {
    if (carousel) carousel->Show(false);
    carousel.reset();
    if (container && container->GetParent() != nullptr) container->GetParent()->RemoveChild(container.get());
  }
  // The timer's tick and the switch's report of the page it turned to.
  void Switch() {
    carousel->OnMessage(container.get(), kWmTimer, CTndVariant());
    pageSwitch->AdvanceTime(1000);
    carousel->OnMessage(pageSwitch, libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED,
                        CTndVariant(pageSwitch->GetCurrentPage()));
  }

  CBenchBannersService service;
  libvint::IStage* stage = nullptr;
  std::shared_ptr<libvint::CDisplayObject> container;
  std::unique_ptr<CTndPokerLobbyPromoBannersCarousel> carousel;
  libvint::CPageSwitch* pageSwitch = nullptr;
};

void BM_RefreshBannersUnchanged(benchmark::State& state) {
  const int banners = static_cast<int>(state.range(0));
  SBenchCarousel bench(banners);
  if (!bench.Make()) {
    state.SkipWithError("the carousel did not show its banners");
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (bench.carousel->RefreshBanners()) state.SkipWithError("an unchanged list was replaced");
  }
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                    static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["banners"] = banners;
  state.counters["ns_per_banner"] = ns / banners;
}
BENCHMARK(BM_RefreshBannersUnchanged)->Arg(8)->Arg(32);

// Arg 0: the first 100 switches of a new carousel; 1: 100 switches after another 100.
void BM_GetPageOverHundredSwitches(benchmark::State& state) {
  const bool warm = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    SBenchCarousel bench(8);
    if (!bench.Make()) {
      state.SkipWithError("the carousel did not show its banners");
      return;
    }
    if (warm) {
      for (int i = 0; i < 100; ++i) bench.Switch();
    }
    state.ResumeTiming();
    for (int i = 0; i < 100; ++i) bench.Switch();
    state.PauseTiming();
    if (bench.carousel->CachedPageCount(kPromoBannerTypeBackOffice) > 3) state.SkipWithError("pages were rebuilt");
    state.ResumeTiming();
  }
  state.counters["switches"] = 100;
}
BENCHMARK(BM_GetPageOverHundredSwitches)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
