#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/promotions/views/combined_promotions_view.h"
#include "tndpokerlib/promotions/views/combined_promotions_view_tab_ctrl_data_provider.h"
#include "tndpokerlib/promotions/views/ipromotion_pages_view.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"

namespace {

using tndpokerlib::IPromotionProviderItem;
using tndpokerlib::SPromotionTableFilter;

class CBenchItem : public IPromotionProviderItem {
 public:
  CBenchItem(std::string id, int32_t order, int64_t end) : m_id(std::move(id)), m_order(order), m_end(end) {}
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool QueryInterface(const char*, void**) override { return false; }
  bool IsAvailable(const SPromotionTableFilter*) override { return true; }
  bool IsMonetary() override { return true; }
  int32_t GetPriority() override { return m_order; }
  int64_t GetEndTime() override { return m_end; }
  bool GetId(TTndString<char>& out) override { return out = m_id.c_str(), true; }
  bool GetServerId(TTndString<char>& out) override { return GetId(out); }
  bool GetIcon(TTndString<char>&) override { return false; }
  bool GetTitle(TTndString<char>&) override { return false; }
  bool GetSubTitle(TTndString<char>&) override { return false; }
  bool GetReadMoreLinkId(TTndString<char>&) override { return false; }
  tndpokerlib::SPromotionProgress GetProgress() override { return {}; }
  const CTndVariant& GetCustomDefData() override { return TndEmptyVariant(); }
  bool IsActivated() override { return false; }
  void Deactivate() override {}
  bool IsOptInAllowed() override { return true; }
  bool CanOptIn(const TTndString<char>&, bool) override { return false; }
  bool OptIn(const TTndString<char>&) override { return false; }
  bool UsesOptIn() override { return false; }
  bool IsMission() override { return false; }

 private:
  std::string m_id;
  int32_t m_order;
  int64_t m_end;
};

class CBenchHub : public tndpokerlib::IPromotionsHelperService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool QueryItemInterface(const char*, bool, void**) override { return false; }
  bool HasAvailableItems(const SPromotionTableFilter*) override { return true; }
  std::vector<tndpokerlib::IPromotionProvider*> GetProvidersWithItems(const SPromotionTableFilter*) override {
    return {};
  }
  std::vector<IPromotionProviderItem*> CollectItems(const SPromotionTableFilter*, bool) override { return items; }
  tndpokerlib::IPromotionProvider* GetProvider(const TTndString<char>&, bool) override { return nullptr; }
  IPromotionProviderItem* FindItem(const TTndString<char>&, bool) override { return nullptr; }
  bool HasActivatedItems() override { return false; }
  bool IsMonetary(const TTndString<char>&) override { return true; }
  int32_t GetOptInState(const TTndString<char>&) override { return 0; }
  bool SelectOptIn(const TTndString<char>&, bool) override { return true; }
  bool AreOptInsKnown() override { return true; }
  bool FindOptInCategory(const TTndString<char>&, TTndString<char>&) override { return false; }
  bool IsStarted() override { return true; }
  std::vector<IPromotionProviderItem*> items;
};

// A page that looks at the message and passes it on, as most pages do with
// messages that are not theirs.
class CBenchPage : public tndpokerlib::IPromotionPagesView {
 public:
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) override {
    return sender != nullptr && id == 514 ? 0 : -1;
  }
  bool Create(IPromotionProviderItem*, const std::shared_ptr<libvint::IDisplayObject>&, const CTndVariant*) override {
    return true;
  }
  bool IsShown() override { return false; }
  bool Show(bool) override { return true; }
  void SetOrientation(uint32_t) override {}
  void Resize(uint32_t, libvint::IStage*) override {}
  bool GetBannerTextures(CTndVariant&) override { return false; }
};

CTndVariant Definitions() {
  CTndVariant render;
  render.SetKey("normalItemBackgroundColor", 1u);
  CTndVariant definitions;
  definitions.GetOrAdd("defCombinedPromoViewConfig")->SetKey("dataProviderDataPrefix", "tabs");
  definitions.SetKey("tabsLandscapeTabItem", CTndVariant(TndVariantMap()));
  definitions.SetKey("tabsLandscapeTabNavigationItem", CTndVariant(TndVariantMap()));
  definitions.SetKey("tabsLandscapeTabItemRenderData", render);
  return definitions;
}

// Items with scattered orders and ends, as several providers hand them.
std::vector<std::unique_ptr<CBenchItem>> MakeItems(int count) {
  std::vector<std::unique_ptr<CBenchItem>> items;
  for (int i = 0; i < count; ++i) {
    items.push_back(std::make_unique<CBenchItem>("promo" + std::to_string(i), (i * 7919) % 13, (i * 104729) % 5000));
  }
  return items;
}

// One message the view does not take, offered to every cached page: the
// cost grows with the pages (compare the per-page figure of 5 and 20).
void BM_MessageThroughCachedPages(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  auto items = MakeItems(pages);
  CBenchHub hub;
  for (auto& item : items) hub.items.push_back(item.get());
  tndpokerlib::STndPromotionPageCreators& creators = tndpokerlib::TndGetPromotionPageCreators();
  for (auto& item : items) {
    TTndString<char> id;
    item->GetId(id);
    creators.byId[id.c_str()] = [] { return std::make_shared<CBenchPage>(); };
  }
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  auto root = std::make_shared<libvint::CDisplayObject>();
  root->SetName("cpv");
  stage->AddChild(root);
  const CTndVariant definitions = Definitions();
  tndpokerlib::CCombinedPromotionsView view(&hub);
  if (!view.Create(root, definitions)) {
    state.SkipWithError("the view was not created");
    return;
  }
  for (auto& item : items) view.CreatePage(item.get(), &definitions);
  const CTndVariant data;
  for (auto _ : state) benchmark::DoNotOptimize(view.OnMessage(nullptr, 4242, data));
  state.counters["pages"] = pages;
  state.counters["ns_per_page"] =
      benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  creators = {};
}
BENCHMARK(BM_MessageThroughCachedPages)->Arg(5)->Arg(20);

// The tab strip's refresh: the hub's items collected and sorted, observers told.
void BM_TabStripRefresh(benchmark::State& state) {
  auto items = MakeItems(static_cast<int>(state.range(0)));
  CBenchHub hub;
  for (auto& item : items) hub.items.push_back(item.get());
  tndpokerlib::CCombinedPromotionsViewTabCtrlDataProvider provider(&hub);
  const CTndVariant definitions = Definitions();
  if (!provider.Init("tabs", &definitions)) {
    state.SkipWithError("the provider did not start");
    return;
  }
  for (auto _ : state) provider.Refresh();
  state.counters["items"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_TabStripRefresh)->Arg(50);

}  // namespace
