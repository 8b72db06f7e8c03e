#include "app/lobby/talmir_lobby_promo_package_overlay_view.h"

#include <algorithm>
#include <string>

#include "app/lobby/talmir_lobby_promo_package_timeline.h"
#include "foundation/record_members.h"
#include "foundation/server_clock.h"
#include "libvint/animation/tween.h"
#include "libvint/animation/tween_animation.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/iwindows_manager.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/render/filter_definition.h"
#include "libvint/render/fragment_filter.h"
#include "platform/clock.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/repeated_object_layout.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/promotions/packages/ipromotions_package_service.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

using libvint::CDisplayObject;
using libvint::CImage;
using libvint::CTextField;
using tndpokerlib::TndSetShown;
using Timeline = CTalmirLobbyPromoPackageTimeline;

constexpr uint32_t kClick = 514;
constexpr uint32_t kAssetsLoaded = 4099;
constexpr uint32_t kAssetsCanceled = 4100;
constexpr uint32_t kLanguageLoaded = 4108;
constexpr int64_t kReloadDelayMs = 500;

using TndRecord::MemberPointer;
using TndRecord::Resolved;
using TndRecord::TextOf;

bool IsString(const CTndVariant* value) { return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING; }
bool IsRecord(const CTndVariant* value) { return value != nullptr && value->GetType() == CTndVariant::TYPE_MAP; }
bool IsArray(const CTndVariant* value) { return value != nullptr && value->GetType() == CTndVariant::TYPE_VECTOR; }
// Opaque values are no number: they would read as 0.
bool IsNumber(const CTndVariant* value) { return value != nullptr && TndRecord::IsNumberOrBool(*value); }

// The element of an array for one orientation: one element serves both.
const CTndVariant* ForOrientation(const CTndVariant* array, int32_t orientation) {
  if (!IsArray(array) || array->GetVector().empty()) return nullptr;
  const TndVariantVector& items = array->GetVector();
  const size_t index = items.size() == 1 ? 0 : static_cast<size_t>(orientation == 2 ? 1 : 0);
  return index < items.size() && items[index] ? &Resolved(*items[index]) : nullptr;
}

// Whether `text` passes an include list, else an exclude list.
bool Passes(const CTndVariant& entry, const char* include, const char* exclude, const TTndString<char>& text) {
  if (const CTndVariant* list = MemberPointer(&entry, include)) return TndRecord::ArrayHoldsText(*list, text);
  if (const CTndVariant* list = MemberPointer(&entry, exclude)) return !TndRecord::ArrayHoldsText(*list, text);
  return true;
}

// A fraction of the parent's width, as the definitions declare these.
void PlaceShare(CDisplayObject* object, float left, const float* width) {
  if (object == nullptr || object->GetLayoutParams() == nullptr) return;
  libvint::CLayoutParams& params = *object->GetLayoutParams();
  params.m_leftMarginValue = left;
  if (width != nullptr) params.m_widthFraction = std::max(0.0f, *width);
  params.m_changed = true;
  object->RequestLayout();
}

void SetLangIdOrText(CTextField* field, const CTndVariant* langId, const CTndVariant* text) {
  if (field == nullptr) return;
  if (IsString(langId)) {
    field->SetLangIdText(langId->ToString());
  } else if (IsString(text)) {
    field->SetText(text->ToString());
  } else {
    field->SetText("");
  }
}

int64_t ServerNow() { return platform::clock::WallUnixSeconds() + TndServerClockOffset.load(); }

int32_t DeviceOrientation() { return libvint::CDevice::GetInstance()->GetOrientation(); }

libvint::IWindow* MainWindow() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  auto* windows = boss == nullptr ? nullptr : dynamic_cast<libvint::IWindowsManager*>(boss->GetWindowsManager());
  return windows == nullptr ? nullptr : windows->GetMainWindow();
}

const char* kStatusKeys[3][3] = {
    {"langIdItemStatusComing", "textItemStatusComing", "colorItemStatusComing"},
    {"langIdItemStatusLive", "textItemStatusLive", "colorItemStatusLive"},
    {"langIdItemStatusFinished", "textItemStatusFinished", "colorItemStatusFinished"},
};
constexpr uint32_t kStatusColours[3] = {0xFFCCCCCC, 0xFFFFFFFF, 0xFF777777};

}  // namespace

CTalmirLobbyPromoPackageOverlayView::CTalmirLobbyPromoPackageOverlayView() {
  tndpokerlib::TndQueryPokerService(tndpokerlib::kPromotionsPackageServiceGuid, &m_packages);
  tndpokerlib::TndQueryPokerService(tndpokerlib::kPromotionsHelperServiceGuid, &m_hub);
  m_localizer = tndpokerlib::TndLobbyLocalizer(nullptr);
  m_assets = libvint::TndFindAssetsManager();
}

CTalmirLobbyPromoPackageOverlayView::~CTalmirLobbyPromoPackageOverlayView() {
  *m_alive = false;
  if (m_delayedCall) {
    if (libvint::IJuggler* juggler = DelayJuggler()) juggler->Remove(m_delayedCall);
  }
}

bool CTalmirLobbyPromoPackageOverlayView::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                                 const CTndVariant& definitions) {
  if (!parent || definitions.GetType() != CTndVariant::TYPE_MAP || m_stage != nullptr || m_packages == nullptr)
    return false;
  m_parentName = parent->GetName();
  if (m_parentName.empty()) return false;
  m_pagePrefix = TextOf(MemberPointer(&m_creationData, "pageContainerDefPrefix"));
  if (m_pagePrefix.empty()) return false;
  m_propertiesKey = TextOf(MemberPointer(&m_creationData, "servicePropsKey"));
  if (const CTndVariant* glow = MemberPointer(&m_creationData, "glowFilterDataSelectedItem")) {
    if (IsRecord(glow)) {
      m_glow[0] = libvint::TndCreateFilterFromDefinition(*glow);
      m_glow[1] = libvint::TndCreateFilterFromDefinition(*glow);
    } else if (IsArray(glow)) {
      const TndVariantVector& items = glow->GetVector();
      for (size_t i = 0; i < items.size() && i < 2; ++i)
        if (items[i] && IsRecord(items[i].get())) m_glow[i] = libvint::TndCreateFilterFromDefinition(*items[i]);
    }
  }
  m_definitions = &definitions;
  m_stage = parent->GetStage();
  return m_stage != nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CTalmirLobbyPromoPackageOverlayView::GetRootObject() {
  return m_layout != nullptr ? m_layout->root : nullptr;
}

void CTalmirLobbyPromoPackageOverlayView::Setup(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  const auto found = m_layouts.find(stage);
  if (found != m_layouts.end()) {
    m_layout = found->second.get();
    return;
  }
  m_layout = nullptr;
  const TTndString<char> name = m_pagePrefix + (orientation == 2 ? "Landscape" : "Portrait");
  const CTndVariant* definition = MemberPointer(m_definitions, name.c_str());
  if (!IsRecord(definition) || definition->GetMap().empty()) return;
  auto* parent = dynamic_cast<CDisplayObject*>(stage->FindObjectByName(m_parentName));
  if (parent == nullptr) return;
  libvint::CDisplayObjectsCreator* creator =
      m_creator != nullptr ? m_creator : libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  std::shared_ptr<CDisplayObject> root = creator != nullptr ? creator->CreateFromDefinition(*definition) : nullptr;
  if (!root) return;
  if (m_prefix.empty()) m_prefix = root->GetName();
  root->SetVisible(false);
  parent->AddChild(root);
  auto layout = std::make_unique<SLayout>();
  layout->root = root;
  FillLayout(stage, orientation, *layout);
  m_layout = layout.get();
  m_layouts[stage] = std::move(layout);
}

void CTalmirLobbyPromoPackageOverlayView::FillLayout(libvint::IStage* stage, int32_t orientation, SLayout& layout) {
  const auto under = [&](const char* suffix) {
    return dynamic_cast<CDisplayObject*>(stage->FindObjectByNameUnder(m_prefix + suffix, layout.root.get()));
  };
  const auto numbered = [&](const char* pattern, int32_t k) {
    const std::string name = std::string(m_prefix.c_str()) + pattern + std::to_string(k);
    return dynamic_cast<CDisplayObject*>(stage->FindObjectByName(name.c_str()));
  };
  layout.closeButton = under("ButtonClose");
  layout.headerImage = dynamic_cast<CImage*>(under("ImageHeader"));
  layout.headerText = dynamic_cast<CTextField*>(under("TextHeader"));
  layout.background = dynamic_cast<CImage*>(under("ImageBackground"));
  layout.infoTip = dynamic_cast<CTextField*>(under("TextInfoTip"));
  layout.timelines = under("ContainerTimelines");
  layout.today = under("IndicatorToday");
  layout.scale = dynamic_cast<tndpokerlib::CRepeatedObjectLayout*>(under("TimelineScale"));
  layout.details = under("ItemDetailsContainer");
  layout.detailsTitle = dynamic_cast<CTextField*>(under("ItemDetailsTextPromoName"));
  layout.detailsButton = under("ItemDetailsButtonView");
  layout.detailsScale = dynamic_cast<tndpokerlib::CRepeatedObjectLayout*>(under("ItemDetailsTimelineScale"));
  layout.detailsBar = under("ItemDetailsTimeline");
  layout.detailsStart = under("ItemDetailsIndicatorPromoStart");
  layout.detailsStartDate = dynamic_cast<CTextField*>(under("ItemDetailsTextIndicatorPromoStart"));
  layout.detailsEnd = under("ItemDetailsIndicatorPromoEnd");
  layout.detailsEndDate = dynamic_cast<CTextField*>(under("ItemDetailsTextIndicatorPromoEnd"));
  layout.detailsToday = under("ItemDetailsIndicatorToday");

  const CTndVariant* patterns = MemberPointer(MemberPointer(&m_creationData, "itemChildrenPatterns"),
                                              orientation == 2 ? "landscape" : "portrait");
  const auto child = [&](CDisplayObject* root, const char* key) -> CDisplayObject* {
    const CTndVariant* path = MemberPointer(patterns, key);
    if (!IsString(path)) return nullptr;
    return dynamic_cast<CDisplayObject*>(libvint::TndGetChildByIndexPath(root, path->ToString()).get());
  };
  for (int32_t k = 0; CDisplayObject* root = numbered("PromoItem", k); ++k) {
    STile tile;
    tile.root = root;
    if (dynamic_cast<libvint::CTweenAnimation*>(root->GetParent()) != nullptr) tile.tweenParent = root->GetParent();
    tile.banner = dynamic_cast<CImage*>(child(root, "imageBanner"));
    tile.bannerHeader = child(root, "imageBannerHeader");
    tile.headerText = dynamic_cast<CTextField*>(child(root, "textBannerHeader"));
    tile.title = dynamic_cast<CTextField*>(child(root, "textBannerTitle"));
    tile.description = dynamic_cast<CTextField*>(child(root, "textBannerDescription"));
    if (const CTndVariant* lines = MemberPointer(patterns, "imageDecorativeLines"); IsArray(lines)) {
      for (const TndVariantPtr& path : lines->GetVector()) {
        if (!path || !IsString(path.get())) continue;
        if (auto* image = dynamic_cast<CImage*>(libvint::TndGetChildByIndexPath(root, path->ToString()).get()))
          tile.decorations.push_back(image);
      }
    }
    layout.tiles.push_back(tile);
  }
  for (int32_t k = 0; CDisplayObject* bar = numbered("PromoItemTimeline", k); ++k) layout.bars.push_back(bar);
  for (int32_t k = 0; CDisplayObject* marker = numbered("IndicatorPromoStart", k); ++k) {
    layout.startMarkers.push_back(marker);
    layout.startDates.push_back(dynamic_cast<CTextField*>(numbered("TextIndicatorPromoStart", k)));
  }
  for (int32_t k = 0; CDisplayObject* marker = numbered("IndicatorPromoEnd", k); ++k) {
    layout.endMarkers.push_back(marker);
    layout.endDates.push_back(dynamic_cast<CTextField*>(numbered("TextIndicatorPromoEnd", k)));
  }
  for (int32_t k = 0; CDisplayObject* line = numbered("ItemDetailsTextInfo", k); ++k) {
    if (auto* text = dynamic_cast<CTextField*>(line)) layout.detailsInfo.push_back(text);
  }
}

bool CTalmirLobbyPromoPackageOverlayView::LoadServiceProperties() {
  const CTndVariant* properties = nullptr;
  if (m_packages == nullptr || m_propertiesKey.empty() || !m_packages->GetProperties(m_propertiesKey, properties) ||
      properties == nullptr)
    return false;
  m_properties.DeepCopyFrom(Resolved(*properties));
  m_hasProperties = true;
  const CTndVariant* p = &m_properties;
  if (const CTndVariant* value = MemberPointer(p, "scaleFactorItemNormal"); IsNumber(value))
    m_normalScale = value->ToFloat();
  if (const CTndVariant* value = MemberPointer(p, "scaleFactorItemSelected"); IsNumber(value))
    m_selectedScale = value->ToFloat();
  if (const CTndVariant* value = MemberPointer(p, "localZOrderNormal"); IsNumber(value))
    m_normalZOrder = value->ToInt32();
  if (const CTndVariant* value = MemberPointer(p, "localZOrderSelected"); IsNumber(value))
    m_selectedZOrder = value->ToInt32();
  if (const CTndVariant* value = MemberPointer(p, "timeTweenItemSelect"); IsNumber(value))
    m_tweenTime = value->ToInt32();
  for (int32_t s = 0; s < 3; ++s) {
    if (const CTndVariant* langId = MemberPointer(p, kStatusKeys[s][0])) {
      m_statusLangIds[s] = TextOf(langId);
    } else if (const CTndVariant* text = MemberPointer(p, kStatusKeys[s][1])) {
      m_statusTexts[s] = TextOf(text);
    }
    if (const CTndVariant* colour = MemberPointer(p, kStatusKeys[s][2]); IsNumber(colour))
      m_statusColours[s] = colour->ToUInt32();
  }
  if (const CTndVariant* value = MemberPointer(p, "timelineScaleDateTextRemoveOverlapDaysValue"))
    m_overlapDays = IsNumber(value) ? std::max(1, value->ToInt32()) : 1;
  if (const CTndVariant* value = MemberPointer(p, "timelineUnitDaysValue"))
    m_unitDays = IsNumber(value) ? std::max(1, value->ToInt32()) : 1;
  return ReadAssetsConfig(m_properties) || ReadAssetsConfig(m_creationData);
}

bool CTalmirLobbyPromoPackageOverlayView::ReadAssetsConfig(const CTndVariant& record) {
  const CTndVariant* assets = MemberPointer(&record, "assets");
  if (!IsRecord(assets)) return false;
  m_textures = MemberPointer(assets, "textures");
  m_groupName = TextOf(MemberPointer(assets, "groupName"));
  const CTndVariant* keep = MemberPointer(assets, "keepAssetsOnLogout");
  m_keepAssetsOnLogout = keep != nullptr && keep->ToBool();
  const CTndVariant* delay = MemberPointer(assets, "delayAssetsUnloading");
  m_unloadDelay = IsNumber(delay) ? delay->ToInt32() : 0;
  // A delay of one second is none: the group goes at once, and with it the
  // point of keeping it over a logout.
  if (m_unloadDelay <= 1) {
    m_unloadDelay = 0;
    m_keepAssetsOnLogout = false;
  }
  return m_textures != nullptr && !m_groupName.empty();
}

void CTalmirLobbyPromoPackageOverlayView::LoadAssets() {
  if (m_textures == nullptr || (!IsArray(m_textures) && !IsRecord(m_textures)) || m_textures->Count() == 0) return;
  CTndVariant list;
  list.SetVector({});
  if (const CTndVariant* all = MemberPointer(m_textures, "all")) AddTextures(*all, list);
  // The client runs on the desktop platform.
  if (const CTndVariant* platform = MemberPointer(m_textures, "desktop")) AddTextures(*platform, list);
  if (list.Count() == 0) return;
  if (!m_loader) {
    m_loader = std::make_unique<tndpokerlib::CCachedAssetsLoadingHelper>();
    m_loaderStage = m_stage;
    m_loader->SetOwner(&m_stage->GetStageObject(), m_stage);
  }
  m_loader->SetTextures(list);
  // Without an assets manager nothing loads and no answer comes.
  if (!m_loader->Start() && !m_loader->IsBusy()) ReleaseAssetsLoader();
}

void CTalmirLobbyPromoPackageOverlayView::AddTextures(const CTndVariant& entries, CTndVariant& list) {
  if (!IsArray(&entries)) return;
  const bool monetary = tndpokerlib::TndArePromotionsMonetary();
  TTndString<char> jurisdiction;
  TTndString<char> country;
  if (tndpokerlib::ITndPokerTokenData* session = tndpokerlib::TndGetSessionDataTable()) {
    jurisdiction = session->GetJurisdiction();
    country = session->GetCountry();
  }
  for (const TndVariantPtr& item : entries.GetVector()) {
    if (!item) continue;
    const CTndVariant& entry = Resolved(*item);
    const CTndVariant* id = MemberPointer(&entry, "id");
    if (id == nullptr) continue;
    const TTndString<char> name = id->ToString();
    if (m_assets != nullptr && (m_assets->GetTexture(name) || m_assets->GetTextureAtlas(name))) continue;
    const CTndVariant* monetaryOnlyValue = MemberPointer(&entry, "monetaryOnly");
    const CTndVariant* nonMonetaryOnlyValue = MemberPointer(&entry, "nonMonetaryOnly");
    bool monetaryOnly = monetaryOnlyValue != nullptr && monetaryOnlyValue->ToBool();
    bool nonMonetaryOnly = nonMonetaryOnlyValue != nullptr && nonMonetaryOnlyValue->ToBool();
    if (monetaryOnly && nonMonetaryOnly) monetaryOnly = nonMonetaryOnly = false;
    if ((monetaryOnly && !monetary) || (nonMonetaryOnly && monetary)) continue;
    if (!Passes(entry, "jurisdictions", "excludeJurisdictions", jurisdiction)) continue;
    if (!Passes(entry, "countries", "excludeCountries", country)) continue;
    // The entry belongs to the package's properties: the group goes on a copy.
    CTndVariant copy;
    copy.DeepCopyFrom(entry);
    if (!m_groupName.empty()) copy.SetKey("group", CTndVariant(m_groupName));
    list.PushBack(std::move(copy));
  }
}

void CTalmirLobbyPromoPackageOverlayView::UnloadAssets(bool clearConfiguration, const TTndString<char>& groupName) {
  const TTndString<char> group = groupName.empty() ? m_groupName : groupName;
  if (m_assets != nullptr && !group.empty()) {
    if (m_delayedCall) {
      if (libvint::IJuggler* juggler = DelayJuggler()) juggler->Remove(m_delayedCall);
      m_delayedCall.reset();
    }
    m_assets->RemoveGroupResourcesByName(group, false);
  }
  if (clearConfiguration) {
    m_groupName.clear();
    m_unloadDelay = 0;
    m_textures = nullptr;
    m_keepAssetsOnLogout = false;
  }
  m_monetaryAtLoad = true;
}

void CTalmirLobbyPromoPackageOverlayView::OnAssetsLoaded() {
  ReleaseAssetsLoader();
  // The content shown while the group loaded is set again with its textures.
  if (m_shown && m_stage != nullptr) ShowLayout();
}

void CTalmirLobbyPromoPackageOverlayView::ShowLayout() {
  tndpokerlib::CTndStageLock lock(m_stage);
  const int32_t orientation = DeviceOrientation();
  Setup(m_stage, orientation);
  UpdateContent(orientation);
  UpdateItemStates();
  if (m_layout != nullptr) m_layout->root->SetVisible(true);
}

void CTalmirLobbyPromoPackageOverlayView::ReleaseAssetsLoader() {
  m_loader.reset();
  m_loaderStage = nullptr;
}

void CTalmirLobbyPromoPackageOverlayView::Schedule(void (CTalmirLobbyPromoPackageOverlayView::*operation)(),
                                                   int64_t delayMs) {
  libvint::IJuggler* juggler = DelayJuggler();
  if (juggler == nullptr) return;
  if (m_delayedCall) juggler->Remove(m_delayedCall);
  const std::weak_ptr<bool> alive = m_alive;
  m_delayedCall = juggler->DelayCall(
      [this, alive, operation](const CTndVariant&) {
        const std::shared_ptr<bool> living = alive.lock();
        if (!living || !*living) return;
        m_delayedCall.reset();
        (this->*operation)();
      },
      delayMs, CTndVariant());
}

bool CTalmirLobbyPromoPackageOverlayView::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    const TTndString<char> group = m_groupName;
    if (!LoadServiceProperties()) return false;
    const bool monetary = tndpokerlib::TndArePromotionsMonetary();
    if (group.empty()) {
      LoadAssets();
    } else if (group == m_groupName && monetary == m_monetaryAtLoad) {
      // Shown again within the unload delay: the loaded group stays.
      if (m_delayedCall) {
        if (libvint::IJuggler* juggler = DelayJuggler()) juggler->Remove(m_delayedCall);
        m_delayedCall.reset();
      }
    } else {
      UnloadAssets(false, group);
      Schedule(&CTalmirLobbyPromoPackageOverlayView::LoadAssets, kReloadDelayMs);
    }
    m_monetaryAtLoad = monetary;
    m_shown = true;
    // The layout's images name the group's textures, which an image only
    // takes once they exist: a first layout waits for the group.
    if (!m_loader || m_layouts.contains(m_stage)) ShowLayout();
    Post(GM_TNDPOKER_PROMO_PACKAGE_OVERLAY_VIEW_SHOWN, CTndVariant());
    return true;
  }
  if (m_layout != nullptr) m_layout->root->SetVisible(false);
  if (m_loader) {
    m_loader->Cancel();
    ReleaseAssetsLoader();
  }
  m_properties = CTndVariant();
  m_hasProperties = false;
  if (!m_groupName.empty()) {
    if (m_unloadDelay < 1) {
      UnloadAssets(true, "");
    } else {
      Schedule(&CTalmirLobbyPromoPackageOverlayView::UnloadNow, static_cast<int64_t>(m_unloadDelay) * 1000);
    }
  }
  SelectItem(-1, true);
  ResetStatusTexts();
  m_shown = false;
  Post(GM_TNDPOKER_PROMO_PACKAGE_OVERLAY_VIEW_HIDDEN, CTndVariant());
  return true;
}

void CTalmirLobbyPromoPackageOverlayView::ResetStatusTexts() {
  for (int32_t s = 0; s < 3; ++s) {
    m_statusLangIds[s].clear();
    m_statusTexts[s].clear();
    m_statusColours[s] = kStatusColours[s];
  }
}

void CTalmirLobbyPromoPackageOverlayView::SetOrientation(int32_t orientation, int32_t) {
  if (!m_shown || m_layout == nullptr) return;
  tndpokerlib::CTndStageLock lock(m_stage);
  if (m_selectedItem >= 0 && m_selectedItem < static_cast<int32_t>(m_layout->tiles.size())) {
    CImage* banner = m_layout->tiles[static_cast<size_t>(m_selectedItem)].banner;
    if (banner != nullptr && GlowFor(orientation)) banner->SetFilter(nullptr);
    TndSetShown(m_layout->details, false);
  }
  m_layout->root->SetVisible(false);
}

void CTalmirLobbyPromoPackageOverlayView::Resize(int32_t orientation, libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_stage = stage;
  if (!m_shown) return;
  Setup(stage, orientation);
  UpdateContent(orientation);
  UpdateItemStates();
  SelectItem(m_selectedItem, true);
  if (m_layout != nullptr) m_layout->root->SetVisible(true);
}

const std::shared_ptr<libvint::CFragmentFilter>& CTalmirLobbyPromoPackageOverlayView::GlowFor(
    int32_t orientation) const {
  return m_glow[orientation == 2 ? 1 : 0];
}

libvint::IJuggler* CTalmirLobbyPromoPackageOverlayView::TweenJuggler() const {
  if (m_tweenJuggler != nullptr) return m_tweenJuggler;
  libvint::IWindow* window = m_stage != nullptr ? m_stage->GetWindow() : nullptr;
  return window != nullptr ? window->GetJuggler() : nullptr;
}

libvint::IJuggler* CTalmirLobbyPromoPackageOverlayView::DelayJuggler() const {
  if (m_delayJuggler != nullptr) return m_delayJuggler;
  libvint::IWindow* window = MainWindow();
  return window != nullptr ? window->GetJuggler() : nullptr;
}

void CTalmirLobbyPromoPackageOverlayView::FinishTweens() {
  libvint::IJuggler* juggler = TweenJuggler();
  for (std::shared_ptr<libvint::CTween>* tween : {&m_selectTween, &m_deselectTween}) {
    if (!*tween) continue;
    if (!(*tween)->IsComplete() && juggler != nullptr) juggler->Remove(*tween);
    (*tween)->Finish();
  }
}

void CTalmirLobbyPromoPackageOverlayView::Deselect(STile& tile, int32_t orientation) {
  if (tile.root != nullptr && m_tweenTime > 0) {
    m_deselectTween = std::make_shared<libvint::CTween>(tile.root->GetSharedPtr(), m_tweenTime, "linear");
    m_deselectTween->ScaleTo(m_normalScale);
    if (libvint::IJuggler* juggler = TweenJuggler()) juggler->Add(m_deselectTween);
  }
  if (CDisplayObject* ordered = tile.tweenParent != nullptr ? tile.tweenParent : tile.root)
    ordered->SetZOrder(m_normalZOrder);
  if (GlowFor(orientation) && tile.banner != nullptr) tile.banner->SetFilter(nullptr);
}

void CTalmirLobbyPromoPackageOverlayView::Select(STile& tile, int32_t orientation) {
  if (tile.root != nullptr) {
    if (m_tweenTime > 0) {
      m_selectTween = std::make_shared<libvint::CTween>(tile.root->GetSharedPtr(), m_tweenTime, "linear");
      m_selectTween->ScaleTo(m_selectedScale);
      if (libvint::IJuggler* juggler = TweenJuggler()) juggler->Add(m_selectTween);
    }
    if (CDisplayObject* ordered = tile.tweenParent != nullptr ? tile.tweenParent : tile.root)
      ordered->SetZOrder(m_selectedZOrder);
  }
  const std::shared_ptr<libvint::CFragmentFilter>& glow = GlowFor(orientation);
  if (tile.banner != nullptr && glow) {
    tile.banner->SetFilter(glow);
    glow->Invalidate();
  }
}

void CTalmirLobbyPromoPackageOverlayView::SelectItem(int32_t index, bool forced) {
  if (m_layout == nullptr) return;
  const int32_t tiles = static_cast<int32_t>(m_layout->tiles.size());
  const int32_t orientation = DeviceOrientation();
  const bool changes = index != m_selectedItem || forced;
  if (changes && m_selectedItem >= 0 && m_selectedItem < tiles) {
    FinishTweens();
    Deselect(m_layout->tiles[static_cast<size_t>(m_selectedItem)], orientation);
  }
  if (changes && index >= 0 && index < tiles) Select(m_layout->tiles[static_cast<size_t>(index)], orientation);
  ShowItemDetails(index);
  m_selectedItem = index;
}

void CTalmirLobbyPromoPackageOverlayView::Post(uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr) return;
  if (auto* object = dynamic_cast<CDisplayObject*>(&m_stage->GetStageObject())) object->PostMessage(id, data);
}

void CTalmirLobbyPromoPackageOverlayView::ViewDetails() {
  if (m_selectedItem == -1 || m_packages == nullptr) return;
  const CTndVariant* item = nullptr;
  if (!m_packages->GetItemValue(m_selectedItem, m_propertiesKey, item) || item == nullptr) return;
  const CTndVariant* message = MemberPointer(item, "messageIdViewDetails");
  if (IsNumber(message) && message->ToInt32() > 0) {
    const CTndVariant* parameter = MemberPointer(item, "messageParamViewDetails");
    Post(message->ToUInt32(), parameter != nullptr ? CTndVariant().DeepCopyFrom(*parameter) : CTndVariant());
    return;
  }
  const TTndString<char> promotion = TextOf(MemberPointer(item, "promotionId"));
  if (promotion.empty() || m_hub == nullptr || m_hub->FindItem(promotion, true) == nullptr) return;
  CTndVariant data(TndVariantMap{});
  data.SetKey("showProviderItem", CTndVariant(promotion));
  Post(tndpokerlib::VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM, data);
}

int32_t CTalmirLobbyPromoPackageOverlayView::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                       const CTndVariant& data) {
  if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    if (m_keepAssetsOnLogout && m_delayedCall) {
      if (libvint::IJuggler* juggler = DelayJuggler()) juggler->Remove(m_delayedCall);
      m_delayedCall.reset();
    }
    return -1;
  }
  if (id == tndpokerlib::VRM_TNDPOKERLIB_PROMO_PACKAGE_CHANGED) {
    UnloadAssets(true, "");
    // The old properties may be gone: while shown, the new ones are read.
    if (m_shown && m_stage != nullptr) {
      tndpokerlib::CTndStageLock lock(m_stage);
      if (LoadServiceProperties()) {
        LoadAssets();
        const int32_t orientation = DeviceOrientation();
        UpdateContent(orientation);
        UpdateItemStates();
        SelectItem(-1, true);
      }
    }
    return -1;
  }
  if (id == tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_READY) {
    if (!m_loader || sender == nullptr || sender->GetStage() != m_loaderStage ||
        Resolved(data).GetOpaque() != reinterpret_cast<std::uintptr_t>(m_loader.get()))
      return -1;
    OnAssetsLoaded();
    return 0;
  }
  if ((id == kAssetsLoaded || id == kAssetsCanceled) && sender == nullptr) {
    if (!m_loader || Resolved(data).ToInt64() != m_loader->GetRequestId()) return -1;
    OnAssetsLoaded();
    return 0;
  }
  if (!m_shown || m_stage == nullptr || m_layout == nullptr) return -1;
  const auto* from = dynamic_cast<const CDisplayObject*>(sender);
  if (id == kClick && from != nullptr) {
    if (from == m_layout->closeButton) {
      Post(GM_TNDPOKER_PROMO_PACKAGE_OVERLAY_ACTION, CTndVariant());
      return 0;
    }
    if (from == m_layout->detailsButton) {
      ViewDetails();
      return 0;
    }
    for (size_t i = 0; i < m_layout->tiles.size(); ++i) {
      if (m_layout->tiles[i].root != from) continue;
      tndpokerlib::CTndStageLock lock(m_stage);
      const int32_t index = static_cast<int32_t>(i);
      SelectItem(index == m_selectedItem ? -1 : index, false);
      return 0;
    }
    return -1;
  }
  if (id == kLanguageLoaded && sender == nullptr) {
    tndpokerlib::CTndStageLock lock(m_stage);
    UpdateContent(DeviceOrientation());
  }
  return -1;
}

bool CTalmirLobbyPromoPackageOverlayView::IsNonMonetary(const CTndVariant& item) {
  const TTndString<char> promotion = TextOf(MemberPointer(&item, "promotionId"));
  if (promotion.empty() || m_hub == nullptr) return false;
  tndpokerlib::IPromotionProviderItem* found = m_hub->FindItem(promotion, false);
  return found != nullptr && !found->IsMonetary();
}

void CTalmirLobbyPromoPackageOverlayView::UpdateContent(int32_t orientation) {
  if (!m_hasProperties || m_layout == nullptr) return;
  SLayout& layout = *m_layout;
  const CTndVariant* p = &m_properties;
  if (layout.background != nullptr) {
    const CTndVariant* texture = MemberPointer(p, "textureImageBackground");
    if (IsString(texture)) {
      layout.background->SetTextureByName(texture->ToString());
    } else {
      layout.background->ClearTexture();
    }
  }
  if (layout.headerImage != nullptr) {
    const CTndVariant* texture = MemberPointer(p, "textureImageHeader");
    if (IsString(texture)) {
      layout.headerImage->SetTextureByName(texture->ToString());
      layout.headerImage->SetVisible(true);
    } else {
      layout.headerImage->ClearTexture();
      layout.headerImage->SetVisible(false);
    }
  }
  if (layout.headerText != nullptr) {
    const CTndVariant* langId = MemberPointer(p, "langIdTextFieldHeader");
    if (IsArray(langId)) langId = ForOrientation(langId, orientation);
    if (langId != nullptr) {
      layout.headerText->SetLangIdText(TextOf(langId));
    } else {
      SetLangIdOrText(layout.headerText, nullptr, MemberPointer(p, "textTextFieldHeader"));
    }
    if (const CTndVariant* colour = ForOrientation(MemberPointer(p, "colorTextFieldHeader"), orientation);
        IsNumber(colour))
      layout.headerText->SetTextColor(colour->ToUInt32());
  }

  uint64_t packageStart = 0;
  uint64_t packageEnd = 0;
  if (m_packages != nullptr) m_packages->GetPeriod(packageStart, packageEnd);
  const int32_t n = m_packages != nullptr ? static_cast<int32_t>(m_packages->GetItemCount()) : 0;
  Timeline timeline(packageStart, packageEnd);
  for (int32_t i = 0; i < n; ++i) {
    uint64_t start = 0;
    uint64_t end = 0;
    if (m_packages->GetItemPeriod(i, start, end)) timeline.AddPromotion(i, start, end);
  }
  timeline.RemoveOverlaps(m_overlapDays);
  const int32_t count = timeline.ScaleCount(m_unitDays);
  if (layout.scale != nullptr) layout.scale->SetRepeatCount(count);
  if (layout.detailsScale != nullptr) layout.detailsScale->SetRepeatCount(count);

  const int32_t tiles = static_cast<int32_t>(layout.tiles.size());
  int32_t i = 0;
  for (; i < n && i < tiles; ++i) {
    const CTndVariant* item = nullptr;
    if (!m_packages->GetItemValue(i, m_propertiesKey, item) || item == nullptr) continue;
    STile& tile = layout.tiles[static_cast<size_t>(i)];
    if (tile.banner != nullptr) {
      const CTndVariant* prefix = MemberPointer(item, "bannerTexturePrefix");
      if (IsString(prefix)) {
        tile.banner->SetTextureByName(prefix->ToString() + (orientation == 2 ? "Landscape" : "Portrait"));
      } else {
        tile.banner->ClearTexture();
      }
    }
    SetLangIdOrText(tile.title, MemberPointer(item, "langIdTextFieldTitle"), MemberPointer(item, "textTextFieldTitle"));
    if (tile.description != nullptr) {
      const CTndVariant* nonMonetary = MemberPointer(item, "langIdTextFieldDescriptionNonMonetary");
      if (IsString(nonMonetary) && IsNonMonetary(*item)) {
        tile.description->SetLangIdText(nonMonetary->ToString());
      } else {
        SetLangIdOrText(tile.description, MemberPointer(item, "langIdTextFieldDescription"),
                        MemberPointer(item, "textTextFieldDescription"));
      }
    }
    PlaceTimelineItem(i, *item, timeline);
    TndSetShown(tile.root, true);
    // An empty package period places no bar.
    if (i < static_cast<int32_t>(layout.bars.size()))
      TndSetShown(layout.bars[static_cast<size_t>(i)], timeline.Valid());
  }
  if (i < n) return;
  for (; i < tiles; ++i) {
    TndSetShown(layout.tiles[static_cast<size_t>(i)].root, false);
    if (i < static_cast<int32_t>(layout.bars.size())) TndSetShown(layout.bars[static_cast<size_t>(i)], false);
  }
  // Definitions cannot hide the markers of promotions the package lacks.
  for (size_t k = static_cast<size_t>(n); k < layout.startMarkers.size(); ++k)
    TndSetShown(layout.startMarkers[k], false);
  for (size_t k = static_cast<size_t>(n); k < layout.endMarkers.size(); ++k) TndSetShown(layout.endMarkers[k], false);
}

void CTalmirLobbyPromoPackageOverlayView::PlaceTimelineItem(int32_t i, const CTndVariant& item,
                                                            const Timeline& timeline) {
  SLayout& layout = *m_layout;
  STile& tile = layout.tiles[static_cast<size_t>(i)];
  if (tile.decorations.empty()) return;
  const CTndVariant* colourValue = MemberPointer(&item, "colorDecoration");
  const uint32_t colour = IsNumber(colourValue) ? colourValue->ToUInt32() : 0;
  for (CImage* image : tile.decorations) image->SetColor(colour);
  uint64_t start = 0;
  uint64_t end = 0;
  m_packages->GetItemPeriod(i, start, end);
  const Timeline::SShares shares = timeline.SharesOf(start, end);
  const size_t k = static_cast<size_t>(i);
  if (k < layout.bars.size()) {
    CDisplayObject* bar = layout.bars[k];
    bar->SetColor(colour);
    PlaceShare(bar, shares.start, &shares.width);
  }
  const auto placeMarker = [&](std::vector<CDisplayObject*>& markers, std::vector<CTextField*>& dates, bool isStart,
                               float position, uint64_t time) {
    if (k >= markers.size()) return;
    const Timeline::SMarker* record = timeline.Find(i, isStart);
    if (record == nullptr || !record->showMarker || !timeline.Valid()) {
      markers[k]->SetVisible(false);
      return;
    }
    PlaceShare(markers[k], position, nullptr);
    if (CTextField* date = dates[k]) {
      date->SetText(Timeline::DateLabel(time));
      date->SetVisible(record->showDate);
    }
    markers[k]->SetVisible(true);
  };
  placeMarker(layout.startMarkers, layout.startDates, true, shares.start, start);
  placeMarker(layout.endMarkers, layout.endDates, false, 1.0f - shares.end, end);
}

void CTalmirLobbyPromoPackageOverlayView::PlaceToday(CDisplayObject* marker) {
  if (marker == nullptr || m_packages == nullptr) return;
  uint64_t start = 0;
  uint64_t end = 0;
  m_packages->GetPeriod(start, end);
  const Timeline timeline(start, end);
  const int64_t now = ServerNow();
  if (now < static_cast<int64_t>(start) || now > static_cast<int64_t>(end)) {
    marker->SetVisible(false);
    return;
  }
  PlaceShare(marker, timeline.PositionOf(now), nullptr);
  marker->SetVisible(true);
}

void CTalmirLobbyPromoPackageOverlayView::UpdateItemStates() {
  if (!m_hasProperties || m_layout == nullptr || m_packages == nullptr) return;
  PlaceToday(m_layout->today);
  const int64_t now = ServerNow();
  const int32_t n = static_cast<int32_t>(m_packages->GetItemCount());
  for (int32_t i = 0; i < n && i < static_cast<int32_t>(m_layout->tiles.size()); ++i) {
    uint64_t start = 0;
    uint64_t end = 0;
    CTextField* header = m_layout->tiles[static_cast<size_t>(i)].headerText;
    if (!m_packages->GetItemPeriod(i, start, end) || header == nullptr) continue;
    const int32_t status = Timeline::StatusAt(now, start, end);
    if (!m_statusLangIds[status].empty()) {
      header->SetLangIdText(m_statusLangIds[status]);
    } else {
      header->SetText(m_statusTexts[status]);
    }
    header->SetColor(m_statusColours[status]);
  }
}

void CTalmirLobbyPromoPackageOverlayView::ShowItemDetails(int32_t index) {
  if (m_layout == nullptr || m_layout->details == nullptr) return;
  SLayout& layout = *m_layout;
  const CTndVariant* item = nullptr;
  if (index >= 0 && m_packages != nullptr && m_packages->GetItemValue(index, m_propertiesKey, item) &&
      item != nullptr) {
    uint64_t packageStart = 0;
    uint64_t packageEnd = 0;
    m_packages->GetPeriod(packageStart, packageEnd);
    const Timeline timeline(packageStart, packageEnd);
    SetLangIdOrText(layout.detailsTitle, MemberPointer(item, "langIdTextFieldTitle"),
                    MemberPointer(item, "textTextFieldTitle"));
    const bool nonMonetary = IsNonMonetary(*item);
    const CTndVariant* lines = nullptr;
    bool langIds = true;
    if (nonMonetary && IsArray(MemberPointer(item, "langIdTextDetailInfoNonMonetary"))) {
      lines = MemberPointer(item, "langIdTextDetailInfoNonMonetary");
    } else if (IsArray(MemberPointer(item, "langIdTextDetailInfo"))) {
      lines = MemberPointer(item, "langIdTextDetailInfo");
    } else if (IsArray(MemberPointer(item, "textDetailsInfo"))) {
      lines = MemberPointer(item, "textDetailsInfo");
      langIds = false;
    }
    for (size_t j = 0; j < layout.detailsInfo.size(); ++j) {
      CTextField* text = layout.detailsInfo[j];
      const TTndString<char> line =
          lines != nullptr && j < lines->GetVector().size() ? TextOf(lines->GetVector()[j].get()) : "";
      if (line.empty()) {
        text->SetVisible(false);
        continue;
      }
      if (langIds) {
        text->SetLangIdText(line);
      } else {
        text->SetText(line);
      }
      text->SetVisible(true);
    }
    if (layout.detailsButton != nullptr) {
      bool shown = false;
      if (const CTndVariant* message = MemberPointer(item, "messageIdViewDetails")) {
        shown = message->ToInt32() > 0;
      } else if (const TTndString<char> promotion = TextOf(MemberPointer(item, "promotionId"));
                 !promotion.empty() && m_hub != nullptr) {
        tndpokerlib::IPromotionProviderItem* found = m_hub->FindItem(promotion, false);
        shown = found != nullptr && found->IsAvailable(nullptr);
      }
      layout.detailsButton->SetVisible(shown);
    }
    uint64_t start = 0;
    uint64_t end = 0;
    m_packages->GetItemPeriod(index, start, end);
    const Timeline::SShares shares = timeline.SharesOf(start, end);
    const CTndVariant* colourValue = MemberPointer(item, "colorDecoration");
    if (layout.detailsBar != nullptr) {
      layout.detailsBar->SetColor(IsNumber(colourValue) ? colourValue->ToUInt32() : 0);
      PlaceShare(layout.detailsBar, shares.start, &shares.width);
      layout.detailsBar->SetVisible(timeline.Valid());
    }
    if (layout.detailsStart != nullptr) {
      PlaceShare(layout.detailsStart, shares.start, nullptr);
      layout.detailsStart->SetVisible(timeline.Valid());
    }
    if (layout.detailsStartDate != nullptr) layout.detailsStartDate->SetText(Timeline::DateLabel(start));
    if (layout.detailsEnd != nullptr) {
      PlaceShare(layout.detailsEnd, 1.0f - shares.end, nullptr);
      layout.detailsEnd->SetVisible(timeline.Valid());
    }
    if (layout.detailsEndDate != nullptr) layout.detailsEndDate->SetText(Timeline::DateLabel(end));
    PlaceToday(layout.detailsToday);
  } else {
    index = -1;
  }
  TndSetShown(layout.details, index >= 0);
  TndSetShown(layout.timelines, index == -1);
  TndSetShown(layout.infoTip, index == -1);
}
