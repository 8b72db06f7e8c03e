#include "tndpokerlib/promotions/views/tridora21_banner_page.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora21.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/views/itridora21_progress_bar_ctrl.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kLeftButtonUp = 514;

using TndRecord::MemberPointer;

int32_t DeviceOrientation() { return libvint::CDevice::GetInstance()->GetOrientation(); }

TTndString<char> StringOf(const CTndVariant* value) {
  return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

bool BoolOf(const CTndVariant& record, const char* key, bool fallback) {
  const CTndVariant* value = MemberPointer(record, key);
  return value != nullptr ? value->ToBool() : fallback;
}

void SetVisible(libvint::CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

// Hundredths as the wheel writes them: "12.5x", "2x".
std::string MultiplierText(int32_t hundredths) {
  char text[32];
  if (hundredths % 100 != 0) {
    std::snprintf(text, sizeof(text), "%.1fx", static_cast<double>(hundredths) / 100.0);
  } else {
    std::snprintf(text, sizeof(text), "%dx", static_cast<int>(hundredths / 100));
  }
  return text;
}

IPromotionProviderItemTridora21* HubItem() {
  IPromotionsHelperService* hub = nullptr;
  TndQueryPokerService(kPromotionsHelperServiceGuid, &hub);
  void* found = nullptr;
  if (hub == nullptr || !hub->QueryItemInterface(kTridora21ItemInterfaceId, false, &found)) return nullptr;
  return static_cast<IPromotionProviderItemTridora21*>(found);
}

}  // namespace

CTridora21BannerPage::CTridora21BannerPage() : CTridora21BannerPage(SContext{}) {}

CTridora21BannerPage::CTridora21BannerPage(SContext context) : m_context(context) {
  if (m_context.theme == nullptr) TndQueryPokerService(kAppGlobalThemeServiceGuid, &m_context.theme);
}

CTridora21BannerPage::~CTridora21BannerPage() = default;

bool CTridora21BannerPage::ReadCreationData(const CTndVariant& definitions) {
  const CTndVariant* configuration = MemberPointer(m_creationData, "configuration");
  if (configuration == nullptr) return false;
  if (configuration->GetType() == CTndVariant::TYPE_STRING) {
    configuration = MemberPointer(definitions, configuration->GetStringRef().c_str());
    if (configuration == nullptr) return false;
  }
  return ReadConfiguration(*configuration);
}

bool CTridora21BannerPage::ReadConfiguration(const CTndVariant& configuration) {
  if (configuration.GetType() != CTndVariant::TYPE_MAP) return false;
  if (const CTndVariant* textures = MemberPointer(configuration, "backgroundTexture")) {
    m_textures = textures->GetType() == CTndVariant::TYPE_VECTOR ? textures->GetVector() : std::vector<TndVariantPtr>();
  }
  m_hideWhenNotActive = BoolOf(configuration, "hideWhenNotActive", m_hideWhenNotActive);
  m_dashboardBanner = BoolOf(configuration, "dashboardBanner", m_dashboardBanner);
  m_combinedViewBanner = BoolOf(configuration, "cpViewBanner", m_combinedViewBanner);
  if (const CTndVariant* name = MemberPointer(configuration, "progressCtrlObjectId"))
    m_progressObjectName = StringOf(name);
  return true;
}

void CTridora21BannerPage::FindStageObjects(libvint::IStage* stage, STridora21BannerStageObjects& o) {
  // The whole banner takes the click that opens the promotion.
  o.root->SetTouchable(true);
  o.panel = FindPart(stage, o, "Panel");
  o.image = FindPart<libvint::CImage>(stage, o, "ImageBackground");
  o.progress = FindPart(stage, o, "ProgressContainer");
  o.recentMultipliers = FindPart(stage, o, "RecentMultipliersContainer");
  o.staticInfo = FindPart(stage, o, "StaticInfoContainer");
  for (int32_t i = 0;; ++i) {
    libvint::CDisplayObject* item =
        FindPart(stage, o, TTndString<char>("RecentMultiplierItem") + std::to_string(i).c_str());
    if (item == nullptr) break;
    const TTndString<char> path = StringOf(MemberPointer(item->GetTag(), "textValuePattern"));
    libvint::CTextField* value = nullptr;
    if (!path.empty()) value = dynamic_cast<libvint::CTextField*>(libvint::TndGetChildByIndexPath(item, path).get());
    o.multipliers.push_back({item, value});
  }
  CreateProgressControl(stage);
}

void CTridora21BannerPage::CreateProgressControl(libvint::IStage* stage) {
  const auto& make = TndGetPromotionDetailFactories().tridora21ProgressBar;
  if (m_progress || m_progressObjectName.empty() || !make) return;
  std::shared_ptr<ITridora21ProgressBarCtrl> control = make();
  if (!control) return;
  control->SetParent(m_current->root);
  std::shared_ptr<libvint::IDisplayObject> host =
      stage->FindObjectByNameUnderShared(m_progressObjectName, m_current->root.get());
  // Without its bar the page still shows the multipliers.
  if (host && control->Create(host, m_definitions)) m_progress = control;
}

bool CTridora21BannerPage::IsActive() { return m_baseItem != nullptr && m_baseItem->IsAvailable(nullptr); }

void CTridora21BannerPage::TakeItem() {
  m_item = m_context.item != nullptr ? m_context.item : HubItem();
  // The wheel's item is a promotion item itself.
  m_baseItem = m_item;
}

void CTridora21BannerPage::ForgetState() {
  m_item = nullptr;
  m_baseItem = nullptr;
  m_category.clear();
  m_inJackpotCategory = false;
  m_selectedGameEligible = false;
}

void CTridora21BannerPage::UpdateView() {
  if (m_item == nullptr || m_current == nullptr) return;
  const bool placed = (m_inJackpotCategory && m_selectedGameEligible) || m_combinedViewBanner || m_dashboardBanner;
  const bool progress = placed && m_item->CanPlayToday();
  if (progress) {
    const std::vector<int32_t> multipliers = m_item->GetRecentMultipliers();
    ShowMultipliers(multipliers);
    SetVisible(m_current->recentMultipliers, !multipliers.empty());
  }
  SetVisible(m_current->progress, progress);
  SetVisible(m_current->staticInfo, !progress);
}

void CTridora21BannerPage::ShowMultipliers(const std::vector<int32_t>& multipliers) {
  // None won yet: the items keep what they showed.
  if (multipliers.empty()) return;
  for (size_t i = 0; i < m_current->multipliers.size(); ++i) {
    const STridora21BannerStageObjects::SMultiplierItem& item = m_current->multipliers[i];
    if (item.item == nullptr) continue;
    if (i >= multipliers.size()) {
      item.item->SetVisible(false);
      continue;
    }
    if (item.value != nullptr) item.value->SetText(MultiplierText(multipliers[multipliers.size() - 1 - i]).c_str());
    item.item->SetVisible(true);
  }
}

void CTridora21BannerPage::UpdateBackground() {
  if (m_current == nullptr || m_current->image == nullptr || m_textures.empty()) return;
  std::vector<TndVariantPtr> textures = m_textures;
  CTndVariant* themed = nullptr;
  if (m_context.theme != nullptr && m_context.theme->GetActiveThemeProperty("tridora21", &themed) &&
      themed != nullptr && themed->GetType() == CTndVariant::TYPE_MAP) {
    const char* key = m_dashboardBanner      ? "dashboardWidgetTridora21Banners"
                      : m_combinedViewBanner ? "cpViewTridora21Banners"
                                             : "lobbyTridora21Banners";
    // Only a list can stand for the configured one.
    const CTndVariant* list = MemberPointer(*themed, key);
    if (list != nullptr && list->GetType() == CTndVariant::TYPE_VECTOR && !list->GetVector().empty())
      textures = list->GetVector();
  }
  const int32_t index = std::min<int32_t>(DeviceOrientation() - 1, static_cast<int32_t>(textures.size()) - 1);
  if (index < 0 || !textures[static_cast<size_t>(index)]) return;
  const CTndVariant& texture = *textures[static_cast<size_t>(index)];
  const TTndString<char> id = StringOf(MemberPointer(texture, "id"));
  libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
  if (id.empty() || assets == nullptr) return;
  if (std::shared_ptr<libvint::ITexture> found = assets->GetTexture(id)) {
    m_current->image->SetTexture(found);
    m_loader.reset();
    m_requestPending = false;
    return;
  }
  StartBackgroundLoad(texture);
}

void CTridora21BannerPage::StartBackgroundLoad(const CTndVariant& texture) {
  // A server that keeps failing is asked again only at the next showing.
  if (m_requestPending || m_loads >= kMaxLoadsPerShowing) return;
  if (!m_loader) {
    m_loader = std::make_unique<CCachedAssetsLoadingHelper>();
    m_loader->SetOwner(m_current->root.get(), m_stage);
    m_loaderStage = m_stage;
  }
  CTndVariant list;
  list.SetType(CTndVariant::TYPE_VECTOR, true);
  list.PushBack(texture);
  m_loader->SetTextures(list);
  ++m_loads;
  m_requestPending = m_loader->Start();
}

void CTridora21BannerPage::PostThroughStage(uint32_t id) {
  if (auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()))
    stageObject->PostMessage(id, CTndVariant());
}

bool CTridora21BannerPage::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    m_loads = 0;
    if (m_item == nullptr) TakeItem();
    BindStageObjects(m_stage, DeviceOrientation());
    if (!IsActive() && m_hideWhenNotActive) return false;
    m_category = StringOf(MemberPointer(MemberPointer(m_pageData, "__parentData__"), "gameTypeCategory"));
    m_inJackpotCategory = m_category == kJackpotCategory;
    UpdateBackground();
    UpdateView();
    if (m_progress && m_current != nullptr) m_progress->SetParent(m_current->root);
    // Elsewhere than the dashboard and the combined view, the banner follows the jackpot play page's game.
    if (!m_dashboardBanner && !m_combinedViewBanner) PostThroughStage(VRM_TNDPOKERLIB_TOKEN_PROMO_BANNER_CLICKED);
  } else {
    ForgetState();
  }
  if (m_progress) m_progress->Show(show);
  if (m_current != nullptr) m_current->root->SetVisible(show);
  m_shown = show;
  return true;
}

void CTridora21BannerPage::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_progress) m_progress->SetOrientation(orientation, extra);
  if (m_shown && m_current != nullptr) m_current->root->SetVisible(false);
}

void CTridora21BannerPage::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (m_shown && m_stage != nullptr) {
    const CTndStageLock lock(m_stage);
    BindStageObjects(m_stage, orientation);
    UpdateBackground();
    UpdateView();
    if (m_current != nullptr) {
      m_current->root->SetVisible(true);
      if (m_progress) m_progress->SetParent(m_current->root);
    }
  }
  if (m_progress) m_progress->Resize(orientation, stage);
}

void CTridora21BannerPage::OnSelectedGame(const CTndVariant& data) {
  if (m_item == nullptr) return;
  // Only a number names a game (a string's conversion would throw); one beyond int32 is none of the wheel's.
  const int64_t game = data.IsNumber() ? data.ToInt64() : -1;
  m_selectedGameEligible =
      game >= 0 && game <= std::numeric_limits<int32_t>::max() && m_item->IsGameEligible(static_cast<int32_t>(game));
  const CTndStageLock lock(m_stage);
  UpdateView();
}

void CTridora21BannerPage::OnCategory(const CTndVariant& data) {
  const TTndString<char> category = StringOf(&data);
  if (category == m_category) return;
  m_category = category;
  m_inJackpotCategory = m_category == kJackpotCategory;
  const CTndStageLock lock(m_stage);
  UpdateView();
}

int32_t CTridora21BannerPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_shown && m_current != nullptr) {
    if (sender != nullptr && id == kLeftButtonUp && sender == m_current->root.get()) {
      if (m_item != nullptr)
        libvint::CBoss::GetInstance()->PostMessage(VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM_REQUEST,
                                                   CTndVariant(kPromotionId));
      return 0;
    }
    if (sender != nullptr && id == VRM_TNDPOKERLIB_CACHED_ASSETS_READY && m_loader &&
        sender->GetStage() == m_loaderStage) {
      m_requestPending = false;
      UpdateBackground();
      return 0;
    }
    if (sender == nullptr && (id == libvint::VRM_LIBVINT_ASSETS_LOADED || id == libvint::VRM_LIBVINT_ASSETS_CANCELED) &&
        m_loader && data.IsNumber() && data.ToInt64() == m_loader->GetRequestId()) {
      m_requestPending = false;
      UpdateBackground();
      return 0;
    }
    if (id == VRM_TNDPOKERLIB_PROMO_BANNER_CAROUSEL_PAGE && sender != nullptr && sender == m_parent) OnCategory(data);
    if (id == VRM_TNDPOKERLIB_TRIDORA_PLAY_GAME_DISPLAYED || id == VRM_TNDPOKERLIB_TRIDORA_PLAY_VIEW_TO_BANNER)
      OnSelectedGame(data);
    if (sender == nullptr && (id == VRM_TNDPOKERLIB_GLOBAL_THEME_CHANGED || id == VRM_TNDPOKERLIB_GLOBAL_THEME_ENDED ||
                              id == VRM_TNDPOKERLIB_GLOBAL_THEME_ASSETS_LOADED)) {
      UpdateBackground();
    }
    if (sender == nullptr && id == VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS) {
      if (IsActive() || !m_hideWhenNotActive) {
        const CTndStageLock lock(m_stage);
        UpdateView();
      } else {
        Show(false);
      }
    }
  }
  const int32_t result = m_progress ? m_progress->OnMessage(sender, id, data) : -1;
  if (id == VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    ForgetState();
    // Without the item no update can run: the static view until the next showing.
    if (m_current != nullptr && m_stage != nullptr) {
      const CTndStageLock lock(m_stage);
      SetVisible(m_current->progress, false);
      SetVisible(m_current->staticInfo, true);
    }
    return -1;
  }
  return result == 0 ? 0 : -1;
}

}  // namespace tndpokerlib
