#include "tndpokerlib/promotions/details/french_cup_promo_view_page.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/details/french_cup_promo_full_view_popup.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace tndpokerlib {

namespace {

constexpr const char* kDefaultPrefix = "defFrenchCupPromoView";
constexpr const char* kFullViewName = "frenchCupFullViewPopup";
constexpr uint32_t kClick = 514;

// A copy of the record's `key`; `out` is left alone without it.
void CopyKey(const CTndVariant& record, const char* key, CTndVariant& out) {
  if (const CTndVariant* value = TndFindKey(record, key)) out.DeepCopyFrom(*value);
}

// A request id as a number or decimal text; false for anything else.
bool ReadRequestId(const CTndVariant& value, int64_t& out) {
  if (value.IsNumber()) {
    out = value.ToInt64();
    return true;
  }
  if (value.GetType() != CTndVariant::TYPE_STRING || value.GetStringRef().empty()) return false;
  const TTndString<char>& text = value.GetStringRef();
  errno = 0;
  char* end = nullptr;
  const long long read = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end == text.c_str() || *end != '\0') return false;
  out = read;
  return true;
}

int64_t IntegerOf(const CTndVariant& record, const char* key) { return TndRecord::Int64Member(record, key); }

}  // namespace

CFrenchCupPromoViewPage::CFrenchCupPromoViewPage(ITndPokerAppDB* store)
    : m_store(store),
      m_localizer(libvint::CBoss::GetInstance()->GetLocalizer(nullptr)),
      m_currency(TndGetPokerCurrencyFormatter()) {}

CFrenchCupPromoViewPage::~CFrenchCupPromoViewPage() = default;

bool CFrenchCupPromoViewPage::Create(IPromotionProviderItem* item,
                                     const std::shared_ptr<libvint::IDisplayObject>& parent,
                                     const CTndVariant* params) {
  if (!parent || params == nullptr || item == nullptr || m_stage != nullptr || parent->GetName().empty()) return false;
  const CTndVariant* prefix = TndFindKey(item->GetCustomDefData(), "containerDefPrefix");
  m_prefix = prefix == nullptr
                 ? TTndString<char>(kDefaultPrefix)
                 : (prefix->GetType() == CTndVariant::TYPE_STRING ? prefix->GetStringRef() : TTndString<char>());
  const CTndVariant* configuration = TndFindKey(*params, (m_prefix + "Configuration").c_str());
  if (configuration == nullptr || TndFindKey(*params, (m_prefix + "Landscape").c_str()) == nullptr) return false;
  const bool desktop = libvint::CDevice::GetInstance()->GetDeviceClass() == libvint::kDeviceClassDesktop;
  if (!desktop && TndFindKey(*params, (m_prefix + "Portrait").c_str()) == nullptr) return false;
  if (!TakeParent(item, parent, params)) return false;
  m_configuration = configuration;
  m_rotationClosed = TndRecord::FloatMember(*configuration, "expandDetailIndicatorRotationToOpen", m_rotationClosed);
  m_rotationOpen = TndRecord::FloatMember(*configuration, "expandDetailIndicatorRotationToClose", m_rotationOpen);
  if (const CTndVariant* tags = TndFindKey(*configuration, "tournamentTags")) {
    CopyKey(*tags, "tagsQuarterFinal", m_quarterFinalTags);
    CopyKey(*tags, "tagsFinal", m_finalTags);
  }
  m_headerMessageId = TndRecord::Int32Member(*configuration, "messageIdPageHeaderCustomButton", m_headerMessageId);
  CopyKey(*configuration, "langIdPageHeaderCustomButtonLabel", m_headerLabelId);
  CopyKey(*configuration, "frenchCupTournamentScheduleTabTags", m_scheduleTags);
  // The client configuration's tags, where it has them, are the current ones.
  CTndVariant cup;
  auto* appConfig = FindTable<ITndCommonDBAppConfigTable>(m_store, kAppConfigTableGuid);
  if (appConfig != nullptr && appConfig->GetValue("promotionFrenchCup", cup) &&
      cup.GetType() == CTndVariant::TYPE_MAP) {
    CopyKey(cup, "tagsQuarterFinal", m_quarterFinalTags);
    CopyKey(cup, "tagsFinal", m_finalTags);
  }
  const CTndVariant* textures = TndFindKey(*configuration, "textures");
  if (textures != nullptr && textures->GetType() == CTndVariant::TYPE_VECTOR && textures->Count() > 0) {
    m_loader = std::make_unique<CCachedAssetsLoadingHelper>();
    m_loader->SetOwner(nullptr, m_stage);
    m_loader->SetAssetDefinitions(*textures);
    m_loader->Start();
  }
  return true;
}

const TTndString<char>& CFrenchCupPromoViewPage::GetCustomButtonText() {
  m_headerLabel.clear();
  if (m_headerLabelId.GetType() != CTndVariant::TYPE_STRING || m_localizer == nullptr) return m_headerLabel;
  m_headerLabel = m_localizer->GetText(m_headerLabelId.GetStringRef(), false);
  return m_headerLabel;
}

bool CFrenchCupPromoViewPage::GetBannerTextures(CTndVariant& out) {
  return TndCopyItemBannerTextures(m_item, "cpViewBannerTextures", out);
}

void CFrenchCupPromoViewPage::BuildLayout(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr) return;
  m_parts.Bind(stage, [&](SParts& parts) {
    if (!m_layoutName.empty()) parts.root = TndFindStageChild(stage, m_layoutName, "");
    if (parts.root == nullptr) {
      const std::shared_ptr<libvint::CDisplayObject> root =
          TndBuildPageRoot(stage, m_parentName, *m_params, m_prefix, orientation);
      if (!root) return false;
      if (m_layoutName.empty()) m_layoutName = root->GetName();
      parts.root = root.get();
    }
    FindParts(parts, stage, orientation);
    return true;
  });
  if (m_parts.Current() != nullptr && m_parts.Current()->root == nullptr) m_parts.ForgetCurrent();
}

void CFrenchCupPromoViewPage::FindParts(SParts& parts, libvint::IStage* stage, uint32_t orientation) {
  const CTndVariant* set =
      TndSelectOrientationPatterns(TndFindKey(*m_configuration, "itemChildrenPatterns"), orientation);
  parts.seeTournaments = TndFindStageChild(stage, m_layoutName, "SeeTournamentsButton");
  parts.seeQualifiers = TndFindStageChild(stage, m_layoutName, "SeeQualifiersButton");
  for (libvint::CDisplayObject* container : TndCollectNumberedChildren(stage, m_layoutName, "ItemContainer", 0)) {
    parts.items.push_back({container, TndResolveRoleObject(container, set, "containerContent"),
                           TndResolveRoleObject(container, set, "indicatorExpandDetails")});
  }
  for (libvint::CDisplayObject* container :
       TndCollectNumberedChildren(stage, m_layoutName, "DetailedInfoContainer", 0)) {
    parts.details.push_back({container, TndResolveRole<libvint::CTextField>(container, set, "textDateValue"),
                             TndResolveRole<libvint::CTextField>(container, set, "textBuyinValue"),
                             TndResolveRole<libvint::CTextField>(container, set, "textPlayersValue"),
                             TndResolveRole<libvint::CTextField>(container, set, "textBountyValue")});
  }
}

const CFrenchCupPromoViewPage::STournamentCupDetails* CFrenchCupPromoViewPage::DetailsOf(
    const TTndString<char>& stageName) {
  if (const auto cached = m_cache.find(stageName); cached != m_cache.end()) return &cached->second;
  auto* tournaments = FindTable<ITndPokerDBTournamentsDataTable>(m_store, kTournamentsDataTableGuid);
  if (tournaments == nullptr) return nullptr;
  CTndVariant filter(TndVariantMap{});
  if (stageName == "qFinal") filter.SetKey("tags", m_quarterFinalTags);
  if (stageName == "final") filter.SetKey("tags", m_finalTags);
  std::vector<CTndVariant> found;
  if (tournaments->GetTournaments(filter, &found) == 0 || found.empty()) return nullptr;
  const CTndVariant& first = found.front();
  STournamentCupDetails details;
  details.buyIn = IntegerOf(first, "buyIn");
  details.startTime = IntegerOf(first, "time");
  details.maximumPlayers = TndClampToInt32(IntegerOf(first, "maximumPlayers"));
  if (const CTndVariant* bounty = TndFindKey(first, "bounty")) details.bounty = IntegerOf(*bounty, "value");
  return &m_cache.emplace(stageName, details).first->second;
}

void CFrenchCupPromoViewPage::FillDetails(const SDetailTexts& texts, const STournamentCupDetails& details) {
  if (details.startTime < 1) return;
  if (texts.date != nullptr) {
    texts.date->SetText(
        TndFormatDateTime(static_cast<uint64_t>(details.startTime), kTndPlayerTimeZoneOffset, m_localizer));
  }
  if (texts.buyIn != nullptr && details.buyIn > 0 && m_currency) {
    texts.buyIn->SetText(
        m_currency->FormatAmount(details.buyIn, CTndPokerCurrencyFormatter::kStyleMoney, false, false));
  }
  if (texts.players != nullptr && details.maximumPlayers > 0) {
    texts.players->SetText(TTndString<char>::Format("%d", details.maximumPlayers));
  }
  if (texts.bounty != nullptr && details.bounty > 0 && m_currency) {
    texts.bounty->SetText(
        m_currency->FormatAmount(details.bounty, CTndPokerCurrencyFormatter::kStylePlain, false, false));
  }
}

void CFrenchCupPromoViewPage::Refresh() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  for (const SDetailTexts& texts : parts->details) {
    const CTndVariant* stageName = TndFindKey(texts.container->GetTag(), "detailedInfoTournamentStage");
    if (stageName == nullptr || stageName->GetType() != CTndVariant::TYPE_STRING) continue;
    if (const STournamentCupDetails* details = DetailsOf(stageName->GetStringRef())) FillDetails(texts, *details);
  }
}

void CFrenchCupPromoViewPage::SetItemOpen(int32_t index, bool open) {
  SParts* parts = m_parts.Current();
  if (parts == nullptr || index < 0 || static_cast<size_t>(index) >= parts->items.size()) return;
  const SExpandableItem& item = parts->items[static_cast<size_t>(index)];
  TndSetShown(item.content, open);
  if (item.indicator != nullptr) item.indicator->SetRotation(open ? m_rotationOpen : m_rotationClosed);
}

bool CFrenchCupPromoViewPage::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    BuildLayout(m_stage, static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()));
    if (m_parts.Current() == nullptr) return false;
    Refresh();
  } else if (m_fullView) {
    m_fullView->Show(false);
  }
  if (SParts* parts = m_parts.Current()) TndSetShown(parts->root, show);
  SetItemOpen(m_expanded, show);
  m_shown = show;
  return true;
}

void CFrenchCupPromoViewPage::SetOrientation(uint32_t orientation) {
  if (SParts* parts = m_parts.Current(); m_shown && parts != nullptr) {
    TndSetShown(parts->root, false);
    SetItemOpen(m_expanded, false);
  }
  if (m_fullView) m_fullView->SetOrientation(orientation);
}

void CFrenchCupPromoViewPage::Resize(uint32_t orientation, libvint::IStage* stage) {
  if (m_fullView) m_fullView->Resize(orientation, stage);
  m_stage = stage;
  if (!m_shown) return;
  BuildLayout(stage, orientation);
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  Refresh();
  TndSetShown(parts->root, true);
  SetItemOpen(m_expanded, true);
}

void CFrenchCupPromoViewPage::OpenFullView() {
  const CTndStageLock lock(m_stage);
  if (!m_fullView) {
    auto popup = std::make_shared<CFrenchCupPromoFullViewPopup>();
    if (!popup->Create(m_stage->FindObjectByNameShared(kFullViewName), m_params)) return;
    m_fullView = popup;
  }
  m_fullView->Show(true);
}

bool CFrenchCupPromoViewPage::IsLoaderMessage(libvint::IDisplayObject* sender, uint32_t id,
                                              const CTndVariant& data) const {
  if (!m_loader) return false;
  if (sender != nullptr) {
    return id == VRM_TNDPOKERLIB_CACHED_ASSETS_READY && sender->GetStage() == m_stage &&
           TndRecord::Resolved(data).GetOpaque() == reinterpret_cast<std::uintptr_t>(m_loader.get());
  }
  if (id != libvint::VRM_LIBVINT_ASSETS_LOADED && id != libvint::VRM_LIBVINT_ASSETS_CANCELED) return false;
  int64_t request = 0;
  return ReadRequestId(TndRecord::Resolved(data), request) && request == m_loader->GetRequestId();
}

int32_t CFrenchCupPromoViewPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  SParts* parts = m_parts.Current();
  if (m_shown && parts != nullptr) {
    // The tournaments may come after the page showed: a box without its
    // stage's tournament looks again once the list is updated.
    if (sender == nullptr &&
        (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED || id == VRM_TNDPOKERLIB_TOURNAMENTS_LIST_UPDATED)) {
      const CTndStageLock lock(m_stage);
      Refresh();
    } else if (id == kClick && sender != nullptr &&
               (TndIsSender(sender, parts->seeTournaments) || TndIsSender(sender, parts->seeQualifiers))) {
      CTndVariant filter(TndVariantMap{});
      filter.SetKey("tags", m_scheduleTags);
      TndPostPromotionToEveryWindow(VRM_TNDPOKERLIB_SHOW_MTT_SCHEDULE_FILTERED, filter);
      TndPostPromotionToEveryWindow(VRM_TNDPOKERLIB_CLOSE_PROMOTIONS_VIEWS, CTndVariant());
      return 0;
    } else if (id == kClick && sender != nullptr) {
      for (size_t i = 0; i < parts->items.size(); ++i) {
        if (!TndIsSender(sender, parts->items[i].container)) continue;
        const CTndStageLock lock(m_stage);
        const int32_t clicked = static_cast<int32_t>(i);
        SetItemOpen(m_expanded, false);
        m_expanded = m_expanded == clicked ? -1 : clicked;
        SetItemOpen(m_expanded, true);
        return 0;
      }
    } else if (id == VRM_TNDPOKERLIB_FRENCH_CUP_FULL_VIEW_OPEN && sender != nullptr) {
      OpenFullView();
      return 0;
    }
  }
  if (IsLoaderMessage(sender, id, data)) {
    m_loader.reset();
    return 0;
  }
  if (m_fullView && m_fullView->OnMessage(sender, id, data) == 0) return 0;
  return -1;
}

}  // namespace tndpokerlib
