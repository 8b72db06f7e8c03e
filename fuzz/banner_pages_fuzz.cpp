// A JSON list of banners [{"name", "type", "data"}, ...] handed out by a
// banner service double to the lobby's carousel, made on a stage without a
// window from the asset set's records with the real banner pages: the list
// is rebuilt, shown, changed (the list reversed), ticked through every page
// and hidden, and every banner's data goes through a back-office page's
// texts. No crash, leak or undefined behaviour, whatever the banners hold.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/headless_lobby_pages.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/banners/ipoker_promo_banners_service.h"
#include "tndpokerlib/promotions/views/poker_bo_defined_banner_page.h"
#include "tndpokerlib/promotions/views/poker_lobby_promo_banners_carousel.h"
#include "tndpokerlib/promotions/views/tridora_promo_banner_page.h"

namespace {

using namespace tndpokerlib;

constexpr uint32_t kWmTimer = 275;

CTndVariant Parse(const std::string& text) {
  CTndVariant value;
  try {
    tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
    parser.ParseVariant(value);
  } catch (...) {
    value.Clear();
  }
  return value;
}

// Hands out the input's banners, in their order or reversed.
class CFuzzBannersService : public ITndPokerPromoBannersService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  ITndPokerPromoBannersProvider* GetProvider(const TTndString<char>&) override { return nullptr; }
  bool GetBanners(const TTndString<char>&, bool, std::vector<SPromoBannerEntry>& out) override {
    if (reversed) {
      out.insert(out.end(), entries.rbegin(), entries.rend());
    } else {
      out.insert(out.end(), entries.begin(), entries.end());
    }
    return !out.empty();
  }
  ITndPokerPromoBannersProvider* CreateProvider(const TTndString<char>&, const CTndVariant&) override {
    return nullptr;
  }
  std::vector<SPromoBannerEntry> entries;
  bool reversed = false;
};

std::vector<SPromoBannerEntry> EntriesOf(const CTndVariant& list) {
  std::vector<SPromoBannerEntry> entries;
  if (list.GetType() != CTndVariant::TYPE_VECTOR) return entries;
  for (const TndVariantPtr& item : list.GetVector()) {
    if (!item || entries.size() >= 64) continue;
    SPromoBannerEntry entry;
    entry.name = TndRecord::TextOf(TndRecord::MemberPointer(*item, "name"));
    if (const CTndVariant* type = TndRecord::MemberPointer(*item, "type"); type != nullptr && type->IsNumber())
      entry.type = static_cast<int32_t>(type->ToInt64() % 8);
    if (const CTndVariant* data = TndRecord::MemberPointer(*item, "data")) entry.data = *data;
    entries.push_back(std::move(entry));
  }
  return entries;
}

headless::SLobbyPagesScene& Scene() {
  static headless::SLobbyPagesScene* scene = [] {
    auto* made = new headless::SLobbyPagesScene();
    if (!made->Load()) std::abort();
    TndGetPromoBannerPageCreators()[kPromoBannerTypeBackOffice] = [] {
      return std::make_shared<CPokerBODefinedBannerPage>();
    };
    // No promotions hub: the jackpot page shows its layout alone.
    TndGetPromoBannerPageCreators()[kPromoBannerTypeTridoraPromo] = [] {
      return std::make_shared<CTridoraPromoBannerPage>();
    };
    return made;
  }();
  return *scene;
}

const char kContainer[] = R"({"type": "framelayout", "name": "fuzzCarousel", "layout_width": 300,
  "layout_height": 200, "tag": {"pagesSetupDataSectionId": "lobbyBannerCarouselPages"}, "children": [
  {"type": "pageswitch", "name": "fuzzCarouselPageSwitch", "pageChangeTime": 0, "layout_width": "match_parent",
   "layout_height": 180},
  {"type": "pageindicator", "name": "fuzzCarouselPageIndicator", "item_normal": {"type": "quad", "width": 8,
   "height": 8}}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  headless::SLobbyPagesScene& scene = Scene();
  CFuzzBannersService service;
  service.entries = EntriesOf(Parse(std::string(reinterpret_cast<const char*>(data), size)));
  std::shared_ptr<libvint::CDisplayObject> container =
      libvint::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateFromDefinition(Parse(kContainer));
  if (!container) __builtin_trap();
  scene.parent->AddChild(container);
  {
    CTndPokerLobbyPromoBannersCarousel::SContext context;
    context.service = &service;
    CTndPokerLobbyPromoBannersCarousel carousel(context);
    carousel.SetParentObject(scene.parent.get());
    if (!carousel.Create(container, scene.definitions)) __builtin_trap();
    carousel.Show(true);
    scene.stage->UpdateLayout();
    service.reversed = true;
    carousel.OnMessage(nullptr, VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED, CTndVariant());
    for (size_t tick = 0; tick <= carousel.GetBannerList().size(); ++tick) {
      carousel.OnMessage(container.get(), kWmTimer, CTndVariant());
      scene.stage->UpdateLayout();
    }
    carousel.Show(false);
  }
  {
    CPokerBODefinedBannerPage page;
    page.SetPageData(Parse(R"({"pageContainerDefPrefix": "lobbyBoBanner"})"));
    if (!page.Create(scene.parent, scene.definitions)) __builtin_trap();
    for (const SPromoBannerEntry& entry : service.entries) {
      page.SetPageShowData(entry.data);
      page.Show(true);
      const CTndStageLock lock(scene.stage.get());
      page.UpdateTexts();
      page.Show(false);
    }
  }
  scene.parent->RemoveChildren(0, -1);
  return 0;
}
