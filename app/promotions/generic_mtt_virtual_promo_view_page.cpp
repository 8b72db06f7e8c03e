#include "app/promotions/generic_mtt_virtual_promo_view_page.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <string_view>
#include <vector>

#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/button.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/net/time_zone_info.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ivirtual_promo_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/server_time.h"

namespace {

using libvint::CDisplayObject;
using libvint::CTextField;
using tndpokerlib::TndFindKey;

constexpr uint32_t kClick = 514;
constexpr const char* kNoBreakSpace = "\xC2\xA0";

TTndString<char> StringAt(const CTndVariant& record, const char* key) {
  const CTndVariant* value = TndFindKey(record, key);
  return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

uint64_t UnsignedAt(const CTndVariant& record, const char* key) {
  const CTndVariant* value = TndFindKey(record, key);
  if (value == nullptr) return 0;
  try {
    return value->ToUInt64();
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

// Floating values saturate at the int64 range.
int64_t TalmirRecordInteger(const CTndVariant& record, const char* key) {
  const CTndVariant* value = TndFindKey(record, key);
  if (value == nullptr) return 0;
  switch (value->GetType()) {
    case CTndVariant::TYPE_CHAR:
    case CTndVariant::TYPE_INT16:
    case CTndVariant::TYPE_UINT16:
    case CTndVariant::TYPE_INT32:
    case CTndVariant::TYPE_UINT32:
    case CTndVariant::TYPE_INT64:
      return value->ToInt64();
    case CTndVariant::TYPE_UINT64:
      return static_cast<int64_t>(std::min<uint64_t>(value->ToUInt64(), std::numeric_limits<int64_t>::max()));
    case CTndVariant::TYPE_FLOAT:
    case CTndVariant::TYPE_DOUBLE: {
      const double number = value->ToDouble();
      if (std::isnan(number)) return 0;
      if (number >= 9.2e18) return std::numeric_limits<int64_t>::max();
      if (number <= -9.2e18) return std::numeric_limits<int64_t>::min();
      return static_cast<int64_t>(number);
    }
    case CTndVariant::TYPE_BOOL:
      return value->ToBool() ? 1 : 0;
    case CTndVariant::TYPE_STRING: {
      errno = 0;
      const long long number = std::strtoll(value->GetStringRef().c_str(), nullptr, 10);
      return errno == 0 ? static_cast<int64_t>(number) : 0;
    }
    default:
      return 0;
  }
}

namespace {

int64_t BuyInOf(const CTndVariant& record) { return TalmirRecordInteger(record, "buyIn"); }

bool IsListed(const CTndVariant& record, uint64_t now) {
  const CTndVariant* status = TndFindKey(record, "tournamentStatus");
  if (status == nullptr) return true;
  const TTndString<char> text = status->GetType() == CTndVariant::TYPE_STRING ? status->GetStringRef() : "";
  if (text == "ENDED" || text == "CANCELLED") return false;
  return text == "NOT_STARTED" || TalmirIsRegistrationOpen(record, now);
}

template <class T>
T* PartAt(CDisplayObject* root, const CTndVariant& patterns, const char* key) {
  const CTndVariant* path = TndFindKey(patterns, key);
  if (path == nullptr || path->GetType() != CTndVariant::TYPE_STRING) return nullptr;
  return dynamic_cast<T*>(libvint::TndGetChildByIndexPath(root, path->GetStringRef()).get());
}

void SetLangId(CTextField* text, const CTndVariant& langIds, const char* key) {
  if (text != nullptr && TndFindKey(langIds, key) != nullptr) text->SetLangIdText(StringAt(langIds, key));
}

void SetButtonLangId(CDisplayObject* button, const CTndVariant& langIds, const char* key) {
  if (button == nullptr || TndFindKey(langIds, key) == nullptr) return;
  if (auto* text = static_cast<libvint::ITextField*>(button->QueryKind(libvint::kQueryKindTextField)))
    text->SetLangIdText(StringAt(langIds, key));
}

void SetShown(CDisplayObject* object, bool shown) {
  if (object != nullptr) object->SetVisible(shown);
}

}  // namespace

TTndString<char> TalmirUserZoneLabel(uint64_t instant) {
  tndpokerlib::ITndCommonDBUserSettingsTable* settings = tndpokerlib::TndGetUserSettingsTable();
  CTndVariant zone;
  if (settings == nullptr || !settings->GetValue("timeZone", zone) || zone.GetType() != CTndVariant::TYPE_STRING)
    return TTndString<char>();
  int offset = 0;
  TTndString<char> label;
  if (!tndpokerlib::TndGetTimeZoneInfoAt(zone.GetStringRef(), instant, offset, label)) return TTndString<char>();
  return label;
}

bool TalmirIsRegistrationOpen(const CTndVariant& record, uint64_t now) {
  if (TndFindKey(record, "registrationCloses") == nullptr || now >= UnsignedAt(record, "registrationCloses"))
    return false;
  const CTndVariant* entry = TndFindKey(record, "entryAllowed");
  return entry == nullptr || entry->ToBool();
}

TTndString<char> TalmirPromotionRowText(const CTndVariant& record) {
  TTndString<char> text = tndpokerlib::TndFormatItemTime(record);
  if (TndFindKey(record, "tname") != nullptr) text += " - " + StringAt(record, "tname");
  return text;
}

void TalmirSortPromotionTournaments(std::vector<CTndVariant>& records) {
  // Each record's keys are read once: looked up at every comparison, they
  // were most of a long list's refresh.
  struct SKey {
    uint64_t time;
    int64_t buyIn;
    size_t index;
  };
  std::vector<SKey> keys;
  keys.reserve(records.size());
  for (size_t i = 0; i < records.size(); ++i) keys.push_back({UnsignedAt(records[i], "time"), BuyInOf(records[i]), i});
  std::stable_sort(keys.begin(), keys.end(), [](const SKey& a, const SKey& b) {
    if (a.time != b.time) return a.time < b.time;
    return a.buyIn > b.buyIn;
  });
  std::vector<CTndVariant> sorted;
  sorted.reserve(records.size());
  for (const SKey& key : keys) sorted.push_back(std::move(records[key.index]));
  records.swap(sorted);
}

std::vector<CTndVariant> TalmirListPromotionTournaments(std::vector<CTndVariant> records, uint64_t now) {
  records.erase(std::remove_if(records.begin(), records.end(),
                               [now](const CTndVariant& record) { return !IsListed(record, now); }),
                records.end());
  TalmirSortPromotionTournaments(records);
  return records;
}

TTndString<char> TalmirFormatPromotionPeriod(uint64_t start, uint64_t end) {
  const TTndString<char> label = TalmirUserZoneLabel(start);
  TTndString<char> text = tndpokerlib::TndFormatDateTime(start) + " ";
  if (!label.empty()) text += label + " ";
  text.MakeSpacesNonBreaking();
  text += "- " + tndpokerlib::TndFormatDateTime(end).MakeSpacesNonBreaking();
  if (!label.empty()) text += kNoBreakSpace + label;
  return text;
}

int32_t TalmirLeaderboardOptIn(tndpokerlib::IPromotionsHelperService* hub, bool known,
                               const std::vector<TndVariantPtr>& categories) {
  if (!known || hub == nullptr) return 0;
  int32_t answer = 2;
  for (const TndVariantPtr& category : categories) {
    const TTndString<char> name =
        category && category->GetType() == CTndVariant::TYPE_STRING ? category->GetStringRef() : TTndString<char>();
    const int32_t state = hub->GetOptInState(name);
    if (state == 0) answer = 0;
    if (state == 1) return 1;
  }
  return answer;
}

CGenericMTTVirtualPromoViewPage::CGenericMTTVirtualPromoViewPage() {
  tndpokerlib::TndQueryPokerService(tndpokerlib::kPromotionsHelperServiceGuid, &m_hub);
}

CGenericMTTVirtualPromoViewPage::~CGenericMTTVirtualPromoViewPage() = default;

tndpokerlib::IVirtualPromoPromotionProviderItem* CGenericMTTVirtualPromoViewPage::QueryVirtualItem(
    tndpokerlib::IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
    const CTndVariant* params) const {
  if (!parent || item == nullptr || params == nullptr || m_stage != nullptr) return nullptr;
  tndpokerlib::IVirtualPromoPromotionProviderItem* virtualItem = nullptr;
  if (!item->QueryInterface(tndpokerlib::kVirtualPromoItemInterfaceId, reinterpret_cast<void**>(&virtualItem)))
    return nullptr;
  return virtualItem;
}

bool CGenericMTTVirtualPromoViewPage::TakeVirtualItem(tndpokerlib::IPromotionProviderItem* item,
                                                      tndpokerlib::IVirtualPromoPromotionProviderItem* virtualItem,
                                                      const std::shared_ptr<libvint::IDisplayObject>& parent,
                                                      const CTndVariant* params, const TTndString<char>& prefix) {
  // The desktop is no phone: its portrait layout may be missing.
  if (TndFindKey(*params, (prefix + "Landscape").c_str()) == nullptr) return false;
  if (!TakeParent(item, parent, params)) return false;
  m_prefix = prefix;
  m_virtual = virtualItem;
  m_tournaments = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentsDataTable>(
      tndpokerlib::TndGetPokerDataStore(), tndpokerlib::kTournamentsDataTableGuid);
  return true;
}

void CGenericMTTVirtualPromoViewPage::ReadLeaderboardConfiguration(const CTndVariant& custom) {
  if (const CTndVariant* provider = TndFindKey(custom, "leaderboardProviderId"))
    m_leaderboardProviderId =
        provider->GetType() == CTndVariant::TYPE_STRING ? provider->GetStringRef() : TTndString<char>();
  if (const CTndVariant* categories = TndFindKey(custom, "leaderboardsOptInCategories"))
    if (categories->GetType() == CTndVariant::TYPE_VECTOR) m_optInCategories = categories->GetVector();
}

bool CGenericMTTVirtualPromoViewPage::Create(tndpokerlib::IPromotionProviderItem* item,
                                             const std::shared_ptr<libvint::IDisplayObject>& parent,
                                             const CTndVariant* params) {
  tndpokerlib::IVirtualPromoPromotionProviderItem* virtualItem = QueryVirtualItem(item, parent, params);
  if (virtualItem == nullptr) return false;
  const CTndVariant& custom = item->GetCustomDefData();
  const TTndString<char> configurationId = StringAt(custom, "pageConfigurationDefId");
  if (configurationId.empty()) return false;
  const CTndVariant* configuration = TndFindKey(*params, configurationId.c_str());
  if (configuration == nullptr || configuration->GetType() != CTndVariant::TYPE_MAP) return false;
  const TTndString<char> containerId = StringAt(*configuration, "pageContainerId");
  const TTndString<char> prefix = StringAt(*configuration, "containerDefPrefix");
  if (containerId.empty() || prefix.empty()) return false;
  if (!TakeVirtualItem(item, virtualItem, parent, params, prefix)) return false;
  m_configuration = configuration;
  m_pageContainerId = containerId;
  ReadLeaderboardConfiguration(custom);
  return true;
}

bool CGenericMTTVirtualPromoViewPage::GetBannerTextures(CTndVariant& out) {
  if (m_item == nullptr) return false;
  const CTndVariant* textures = TndFindKey(m_item->GetCustomDefData(), "cpViewBannerTextures");
  if (textures == nullptr) return false;
  out = *textures;
  return true;
}

void CGenericMTTVirtualPromoViewPage::BindStage(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr || m_params == nullptr) return;
  m_parts.Bind(stage, [&](SParts& parts) {
    const std::shared_ptr<CDisplayObject> root =
        tndpokerlib::TndBuildPageRoot(stage, m_parentName, *m_params, m_prefix, orientation);
    if (!root) return false;
    if (!m_pageContainerId.empty()) root->SetName(m_pageContainerId);
    parts.root = root.get();
    FindParts(parts);
    return true;
  });
  if (m_parts.Current() != nullptr && m_parts.Current()->root == nullptr) m_parts.ForgetCurrent();
}

void CGenericMTTVirtualPromoViewPage::FindParts(SParts& parts) {
  CDisplayObject* root = parts.root;
  const CTndVariant* patterns = TndFindKey(root->GetTag(), "childrenPatterns");
  if (patterns == nullptr || patterns->GetType() != CTndVariant::TYPE_MAP) return;
  parts.readMore = PartAt<CDisplayObject>(root, *patterns, "linkReadMore");
  parts.leaderboardsButton = PartAt<libvint::CButton>(root, *patterns, "buttonOpenLeaderboards");
  parts.tournamentsButton = PartAt<libvint::CButton>(root, *patterns, "buttonOpenTournaments");
  parts.promoInfo = PartAt<CTextField>(root, *patterns, "textPromoInfo");
  parts.period = PartAt<CTextField>(root, *patterns, "textPeriod");
  parts.buyInInfo = PartAt<CTextField>(root, *patterns, "textBuyInInfo");
  parts.qualifierInfo = PartAt<CTextField>(root, *patterns, "textQualifierInfo");
  parts.leaderboardsInfo = PartAt<CTextField>(root, *patterns, "textLeaderboardsInfo");
  parts.activationInfo = PartAt<CTextField>(root, *patterns, "textDynamicActiationInfo");
  parts.rows = PartAt<CDisplayObject>(root, *patterns, "containerTourItems");
  if (const CTndVariant* found = TndFindKey(*m_configuration, "langIds")) {
    const CTndVariant& langIds = *found;
    SetButtonLangId(parts.leaderboardsButton, langIds, "buttonOpenLeaderboards");
    SetButtonLangId(parts.tournamentsButton, langIds, "buttonOpenTournaments");
    if (parts.promoInfo != nullptr) {
      if (!m_monetary && TndFindKey(langIds, "textPromoInfoNonMonetary") != nullptr)
        SetLangId(parts.promoInfo, langIds, "textPromoInfoNonMonetary");
      else
        SetLangId(parts.promoInfo, langIds, "textPromoInfo");
    }
    SetLangId(parts.buyInInfo, langIds, "textBuyInInfo");
    SetLangId(parts.qualifierInfo, langIds, "textQualifierInfo");
    SetLangId(parts.leaderboardsInfo, langIds, "textLeaderboardsInfo");
    SetLangId(parts.activationInfo, langIds, "textDynamicActiationInfo");
  }
  AttachReadMore(parts);
  CollectRowTexts(parts);
  const CTndVariant* keep = TndFindKey(*m_configuration, "keepContainerTag");
  if (keep == nullptr || !keep->ToBool()) root->SetTag(CTndVariant());
}

void CGenericMTTVirtualPromoViewPage::AttachReadMore(SParts& parts) {
  if (parts.readMore == nullptr) return;
  TTndString<char> linkId;
  if (!m_item->GetReadMoreLinkId(linkId)) linkId.clear();
  tndpokerlib::TndAttachReadMore(parts.readMore, linkId);
}

void CGenericMTTVirtualPromoViewPage::CollectRowTexts(SParts& parts) {
  if (parts.rows == nullptr) return;
  for (int32_t i = 0; i < parts.rows->GetNumChildren(); ++i)
    if (auto* text = dynamic_cast<CTextField*>(parts.rows->GetChildAt(i).get())) parts.rowTexts.push_back(text);
}

bool CGenericMTTVirtualPromoViewPage::Show(bool show) {
  if (show == m_shown) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    m_monetary = m_item->IsMonetary();
    BindStage(m_stage, static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()));
    if (m_parts.Current() == nullptr) return false;
    m_optInsKnown = m_hub != nullptr && m_hub->AreOptInsKnown();
    m_tags = nullptr;
    if (!m_virtual->GetPromotionDataValue("tags", m_tags)) m_tags = nullptr;
    Refresh();
  }
  if (SParts* parts = m_parts.Current()) SetShown(parts->root, show);
  m_shown = show;
  return true;
}

void CGenericMTTVirtualPromoViewPage::SetOrientation(uint32_t) {
  if (IsBound()) SetShown(m_parts.Current()->root, false);
}

void CGenericMTTVirtualPromoViewPage::Resize(uint32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  BindStage(stage, orientation);
  if (m_parts.Current() == nullptr) return;
  Refresh();
  SetShown(m_parts.Current()->root, true);
}

void CGenericMTTVirtualPromoViewPage::Refresh() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  int64_t start = 0;
  int64_t end = 0;
  const bool hasPeriod = m_virtual->GetPeriod(start, end);
  if (!hasPeriod) start = end = 0;
  RefreshLeaderboardBlock(*parts);
  RefreshRows(*parts, start, end);
  RefreshPeriod(*parts, hasPeriod, start, end);
}

void CGenericMTTVirtualPromoViewPage::RefreshLeaderboardBlock(SParts& parts) {
  if (m_leaderboardProviderId.empty() && !m_leaderboardBlockAlways) {
    SetShown(parts.activationInfo, false);
    SetShown(parts.leaderboardsButton, false);
    SetShown(parts.leaderboardsInfo, false);
    return;
  }
  const int32_t optIn = TalmirLeaderboardOptIn(m_hub, m_optInsKnown, m_optInCategories);
  SetShown(parts.activationInfo, m_optInsKnown && optIn == 1);
  SetShown(parts.leaderboardsButton, m_monetary && optIn != 2);
  SetShown(parts.leaderboardsInfo, m_monetary && optIn != 2);
}

void CGenericMTTVirtualPromoViewPage::RefreshRows(SParts& parts, int64_t start, int64_t end) {
  std::vector<CTndVariant> listed;
  if (m_tournaments != nullptr && m_tags != nullptr) {
    CTndVariant filter(TndVariantMap{});
    filter.SetKey("tags", *m_tags);
    filter.SetKey("minStartTime", CTndVariant().SetUInt64(static_cast<uint64_t>(start)));
    filter.SetKey("maxStartTime", CTndVariant().SetUInt64(static_cast<uint64_t>(end)));
    std::vector<CTndVariant> found;
    m_tournaments->GetTournaments(filter, &found);
    listed = TalmirListPromotionTournaments(std::move(found), static_cast<uint64_t>(tndpokerlib::TndGetServerTime()));
  }
  for (size_t i = 0; i < parts.rowTexts.size(); ++i) {
    CTextField* row = parts.rowTexts[i];
    if (i >= listed.size()) {
      row->SetVisible(false);
      continue;
    }
    row->SetText(TalmirPromotionRowText(listed[i]));
    row->SetVisible(true);
  }
}

void CGenericMTTVirtualPromoViewPage::RefreshPeriod(SParts& parts, bool hasPeriod, int64_t start, int64_t end) {
  if (parts.period == nullptr) return;
  if (hasPeriod)
    parts.period->SetText(TalmirFormatPromotionPeriod(static_cast<uint64_t>(start), static_cast<uint64_t>(end)));
  parts.period->SetVisible(true);
}

int32_t CGenericMTTVirtualPromoViewPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                   const CTndVariant& data) {
  if (!IsBound()) return -1;
  SParts* parts = m_parts.Current();
  if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED && sender == nullptr) {
    Refresh();
    return -1;
  }
  if (id == tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED && sender == nullptr) {
    if (TndFindKey(data, "timeZone") != nullptr) Refresh();
    return -1;
  }
  if (id != kClick || sender == nullptr) return -1;
  if (parts->tournamentsButton != nullptr && sender == parts->tournamentsButton) {
    CTndVariant payload;
    if (m_tags != nullptr) {
      CTndVariant setup(TndVariantMap{});
      setup.SetKey("tags", *m_tags);
      payload = CTndVariant(TndVariantMap{});
      payload.SetKey("externalFilterSetupData", setup);
    }
    tndpokerlib::TndPostPromotionToEveryWindow(tndpokerlib::VRM_TNDPOKERLIB_SHOW_MTT_SCHEDULE_FILTERED, payload);
    return 0;
  }
  if (parts->leaderboardsButton != nullptr && sender == parts->leaderboardsButton) {
    CTndVariant payload(TndVariantMap{});
    payload.SetKey("showProviderItem", m_leaderboardProviderId.c_str());
    tndpokerlib::TndPostPromotionThroughStage(m_stage, tndpokerlib::VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM, payload);
    return 0;
  }
  return -1;
}
