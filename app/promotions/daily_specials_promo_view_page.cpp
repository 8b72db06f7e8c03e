#include "app/promotions/daily_specials_promo_view_page.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "app/promotions/daily_specials_promo_full_view.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/net/format_local_date_time.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/server_time.h"

namespace {

using libvint::CDisplayObject;
using tndpokerlib::TndFindKey;
using tndpokerlib::TndSetShown;

constexpr uint32_t kClick = 514;
constexpr uint32_t kTimer = 275;
constexpr int32_t kCountdownPeriodMs = 1000;
constexpr int64_t kDay = 86400;
// A day before 9999-12-31 23:59:59 UTC: room for any zone's offset.
constexpr uint64_t kLatestShownSecond = 253402300799 - kDay;
constexpr const char* kDefaultPrefix = "defDailySpecialsPromoView";

TTndString<char> EventFormat(const CTndVariant* pattern, int32_t eventId) {
  if (pattern == nullptr) return TTndString<char>();
  return TTndString<char>::Format(pattern->ToString().c_str(), static_cast<int>(eventId));
}

// A number, bool or numeric text as int32; 0 for anything else.
int32_t ReadInt32(const CTndVariant& value) {
  const int32_t type = value.GetType();
  if (type == CTndVariant::TYPE_EMPTY || type >= CTndVariant::TYPE_VECTOR) return 0;
  try {
    return value.ToInt32();
  } catch (const std::exception&) {
    return 0;
  }
}

template <class T>
T* PartAt(CDisplayObject* root, const CTndVariant* patterns, const char* key) {
  const CTndVariant* path = patterns != nullptr ? TndFindKey(*patterns, key) : nullptr;
  if (root == nullptr || path == nullptr || path->GetType() != CTndVariant::TYPE_STRING) return nullptr;
  return dynamic_cast<T*>(libvint::TndGetChildByIndexPath(root, path->GetStringRef()).get());
}

TTndString<char> HourMinute(uint64_t seconds, bool withZone) {
  return tndpokerlib::TndFormatLocalDateTime(std::min(seconds, kLatestShownSecond), "%H:%M", true, withZone);
}

}  // namespace

TTndString<char> TalmirFormatDailySpecialTimes(const char* pattern, uint64_t start, uint64_t end) {
  const TTndString<char> from = HourMinute(start, true);
  const TTndString<char> to = HourMinute(end, true);
  const TTndString<char> range = HourMinute(start, false) + "-" + to;
  return TTndString<char>::FormatIndexedArgs(pattern, from.c_str(), to.c_str(), range.c_str());
}

CDailySpecialsPromoViewPage::CDailySpecialsPromoViewPage()
    : m_headerButtonMessage(static_cast<int32_t>(tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_SELECT)) {}

CDailySpecialsPromoViewPage::~CDailySpecialsPromoViewPage() = default;

bool CDailySpecialsPromoViewPage::Create(tndpokerlib::IPromotionProviderItem* item,
                                         const std::shared_ptr<libvint::IDisplayObject>& parent,
                                         const CTndVariant* params) {
  if (!parent || params == nullptr || item == nullptr || m_stage != nullptr) return false;
  tndpokerlib::IPromotionsHelperService* hub = nullptr;
  tndpokerlib::IDailySpecialsPromotionProviderItem* dailySpecials = nullptr;
  if (!tndpokerlib::TndQueryPokerService(tndpokerlib::kPromotionsHelperServiceGuid, &hub) || hub == nullptr)
    return false;
  if (!hub->QueryItemInterface(tndpokerlib::kDailySpecialsPromotionProviderItemId, false,
                               reinterpret_cast<void**>(&dailySpecials)) ||
      dailySpecials == nullptr)
    return false;
  TTndString<char> prefix = kDefaultPrefix;
  if (const CTndVariant* custom = TndFindKey(item->GetCustomDefData(), "containerDefPrefix"))
    prefix = custom->GetType() == CTndVariant::TYPE_STRING ? custom->GetStringRef() : TTndString<char>();
  const CTndVariant* configuration = TndFindKey(*params, (prefix + "Configuration").c_str());
  const CTndVariant* landscape = TndFindKey(*params, (prefix + "Landscape").c_str());
  if (configuration == nullptr || landscape == nullptr) return false;
  // The desktop is no phone: a missing portrait layout is allowed.
  // A parent without a stage fails as on every other page.
  if (!TakeParent(item, parent, params)) return false;
  m_hub = hub;
  m_dailySpecials = dailySpecials;
  m_tournaments = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentsDataTable>(
      tndpokerlib::TndGetPokerDataStore(), tndpokerlib::kTournamentsDataTableGuid);
  m_prefix = prefix;
  m_configuration = configuration;
  m_titleFormat = TndFindKey(*configuration, "langIdFormatEventTitle");
  m_descriptionFormat = TndFindKey(*configuration, "langIdFormatEventDescription");
  m_nonMonetaryDescriptionFormat = TndFindKey(*configuration, "langIdFormatEventDescriptionNonMonetary");
  m_headerButtonLabel = TndFindKey(*configuration, "langIdPageHeaderCustomButtonLabel");
  if (const CTndVariant* message = TndFindKey(*configuration, "messageIdPageHeaderCustomButton"))
    m_headerButtonMessage = ReadInt32(*message);
  return true;
}

const TTndString<char>& CDailySpecialsPromoViewPage::GetCustomButtonText() {
  static const TTndString<char> none;
  if (m_headerButtonLabel == nullptr) return none;
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  const TTndString<char> id = m_headerButtonLabel->GetType() == CTndVariant::TYPE_STRING
                                  ? m_headerButtonLabel->GetStringRef()
                                  : TTndString<char>();
  m_headerButtonText = texts != nullptr ? texts->GetText(id, false) : TTndString<char>();
  return m_headerButtonText;
}

bool CDailySpecialsPromoViewPage::GetBannerTextures(CTndVariant& out) {
  if (m_dailySpecials == nullptr) return false;
  const CTndVariant* textures = TndFindKey(m_dailySpecials->GetCustomDefData(), "cpViewBannerTextures");
  if (textures == nullptr) return false;
  out = *textures;
  return true;
}

void CDailySpecialsPromoViewPage::BindStageObjects(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr) return;
  m_parts.Bind(stage, [&](SParts& parts) {
    if (!m_rootName.empty()) parts.root = tndpokerlib::TndFindStageChild(stage, m_rootName, "");
    if (parts.root == nullptr) {
      const std::shared_ptr<CDisplayObject> root =
          tndpokerlib::TndBuildPageRoot(stage, m_parentName, *m_params, m_prefix, orientation);
      if (!root) return false;
      if (m_rootName.empty()) m_rootName = root->GetName();
      parts.root = root.get();
    }
    FindParts(parts, orientation);
    return true;
  });
  if (m_parts.Current() != nullptr && m_parts.Current()->root == nullptr) m_parts.ForgetCurrent();
}

void CDailySpecialsPromoViewPage::FindParts(SParts& parts, uint32_t orientation) {
  const CTndVariant* patterns = TndFindKey(*m_configuration, "childrenPatterns");
  const CTndVariant* set =
      patterns != nullptr ? TndFindKey(*patterns, orientation == 2 ? "landscape" : "portrait") : nullptr;
  if (set != nullptr && set->GetType() != CTndVariant::TYPE_MAP) set = nullptr;
  parts.today = PartAt<CDisplayObject>(parts.root, set, "containerTodayEventInfo");
  parts.openEventButton = PartAt<CDisplayObject>(parts.root, set, "buttonOpenEventView");
  parts.readMore = PartAt<CDisplayObject>(parts.root, set, "readMoreLinkContainer");
  parts.icon = PartAt<libvint::CImage>(parts.root, set, "imageEvent");
  parts.title = PartAt<libvint::CTextField>(parts.root, set, "textEventTitle");
  parts.description = PartAt<libvint::CTextField>(parts.root, set, "textEventDescription");
  parts.tomorrow = PartAt<CDisplayObject>(parts.root, set, "containerTomorrowEvent");
  parts.tomorrowTitle = PartAt<libvint::CTextField>(parts.root, set, "textTomorrowEventTitle");
  parts.countdown = PartAt<CDisplayObject>(parts.root, set, "containerGameStartCountdown");
  const CTndVariant* digits = set != nullptr ? TndFindKey(*set, "objectsGameStartCountdownDigits") : nullptr;
  if (parts.countdown != nullptr && digits != nullptr && digits->GetType() == CTndVariant::TYPE_VECTOR) {
    for (const TndVariantPtr& path : digits->GetVector()) {
      auto* cell = path->GetType() == CTndVariant::TYPE_STRING
                       ? dynamic_cast<tndpokerlib::CDigitalDigitCell*>(
                             libvint::TndGetChildByIndexPath(parts.countdown, path->GetStringRef()).get())
                       : nullptr;
      if (cell == nullptr) break;
      parts.digits.push_back(cell);
    }
  }
  if (parts.readMore != nullptr) {
    if (!m_readMoreListener)
      m_readMoreListener = libvint::CEventListener::Create(
          "eventTouchEnd", [this](libvint::IEvent* event) { OnReadMoreTouched(event); });
    parts.readMore->AddEventListener(m_readMoreListener);
  }
}

bool CDailySpecialsPromoViewPage::Show(bool show) {
  if (show == m_shown) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    BindStageObjects(m_stage, static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()));
    if (m_parts.Current() == nullptr) return false;
    Refresh();
  } else {
    if (m_fullView) m_fullView->Show(false);
    if (SParts* parts = m_parts.Current(); parts != nullptr && parts->countdown != nullptr)
      parts->countdown->SetTimer(0, false);
  }
  if (SParts* parts = m_parts.Current()) TndSetShown(parts->root, show);
  m_shown = show;
  return true;
}

void CDailySpecialsPromoViewPage::SetOrientation(uint32_t orientation) {
  if (m_fullView) m_fullView->SetOrientation(static_cast<int32_t>(orientation));
  if (!IsBound()) return;
  SParts* parts = m_parts.Current();
  if (parts->countdown != nullptr) parts->countdown->SetTimer(0, false);
  TndSetShown(parts->root, false);
}

void CDailySpecialsPromoViewPage::Resize(uint32_t orientation, libvint::IStage* stage) {
  if (m_fullView) m_fullView->Resize(static_cast<int32_t>(orientation), stage);
  m_stage = stage;
  if (!m_shown) return;
  BindStageObjects(stage, orientation);
  if (m_parts.Current() == nullptr) return;
  Refresh();
  TndSetShown(m_parts.Current()->root, true);
}

std::shared_ptr<CDailySpecialsPromoViewPage::SEvent> CDailySpecialsPromoViewPage::TodayEvent() {
  if (std::shared_ptr<SEvent> kept = m_todayEvent.lock()) return kept;
  if (m_dailySpecials == nullptr) return nullptr;
  std::shared_ptr<SEvent> event = m_dailySpecials->GetCurrentEvent();
  m_todayEvent = event;
  return event;
}

void CDailySpecialsPromoViewPage::Refresh() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  const std::shared_ptr<SEvent> event = TodayEvent();
  const bool today = event && event->id >= 1;
  if (today) {
    if (m_titleFormat != nullptr && parts->title != nullptr)
      parts->title->SetLangIdText(EventFormat(m_titleFormat, event->id));
    UpdateEventDescription();
    if (parts->icon != nullptr)
      parts->icon->SetTextureByName(TTndString<char>::Format("iconDailySpecialsEvent%d", static_cast<int>(event->id)));
    // An event from midnight has no lead-in to count down.
    const bool counting =
        event->start % kDay != 0 &&
        tndpokerlib::TndGetServerTime() < static_cast<int64_t>(std::min<uint64_t>(event->start, INT64_MAX));
    if (counting) UpdateCountdown();
    if (parts->countdown != nullptr) {
      parts->countdown->SetTimer(counting ? kCountdownPeriodMs : 0, counting);
      TndSetShown(parts->countdown, counting);
    }
  }
  SEvent next;
  const bool tomorrow = m_dailySpecials != nullptr && m_dailySpecials->GetTomorrowEvent(next) && next.id >= 1;
  if (tomorrow && m_titleFormat != nullptr && parts->tomorrowTitle != nullptr)
    parts->tomorrowTitle->SetLangIdText(EventFormat(m_titleFormat, next.id));
  TndSetShown(parts->tomorrow, tomorrow);
  TndSetShown(parts->today, today);
}

void CDailySpecialsPromoViewPage::UpdateCountdown() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  const std::shared_ptr<SEvent> event = TodayEvent();
  const int64_t start = event ? static_cast<int64_t>(std::min<uint64_t>(event->start, INT64_MAX)) : 0;
  const int64_t secondsLeft = event ? start - tndpokerlib::TndGetServerTime() : 0;
  const TTndString<char> text = tndpokerlib::TndCountdownHoursMinutes(secondsLeft);
  tndpokerlib::TndSetDigitCells(parts->digits, std::string_view(text.c_str(), 4), 0, false);
  if (secondsLeft > 0 || parts->countdown == nullptr) return;
  parts->countdown->SetTimer(0, false);
  TndSetShown(parts->countdown, false);
}

void CDailySpecialsPromoViewPage::UpdateEventDescription() {
  SParts* parts = m_parts.Current();
  const std::shared_ptr<SEvent> event = TodayEvent();
  if (parts == nullptr || parts->description == nullptr || !event || event->id <= 0) return;
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  TTndString<char> id = EventFormat(m_descriptionFormat, event->id);
  if (m_descriptionFormat != nullptr && m_nonMonetaryDescriptionFormat != nullptr && m_hub != nullptr &&
      !m_hub->IsMonetary("") && texts != nullptr) {
    const TTndString<char> nonMonetary = EventFormat(m_nonMonetaryDescriptionFormat, event->id);
    if (texts->HasText(nonMonetary)) id = nonMonetary;
  }
  uint64_t start = event->start;
  uint64_t end = event->end;
  if (event->tableType == 1 && !event->gameTags.empty() && m_tournaments != nullptr) {
    CTndVariant filter(TndVariantMap{});
    CTndVariant tags;
    filter.SetKey("tags", tndpokerlib::TndMakeStringArrayValue(tags, event->gameTags));
    std::vector<CTndVariant> found;
    m_tournaments->GetTournaments(filter, &found);
    bool any = false;
    for (const CTndVariant& tournament : found) {
      const CTndVariant* value = TndFindKey(tournament, "time");
      if (value == nullptr) continue;
      const uint64_t time = value->ToUInt64();
      if (time < event->start || time > event->end) continue;
      start = any ? std::min(start, time) : time;
      end = any ? std::max(end, time) : time;
      any = true;
    }
  }
  const TTndString<char> pattern = texts != nullptr ? texts->GetText(id, false) : TTndString<char>();
  parts->description->SetText(TalmirFormatDailySpecialTimes(pattern.c_str(), start, end));
}

void CDailySpecialsPromoViewPage::OnReadMoreTouched(libvint::IEvent*) {
  if (m_dailySpecials != nullptr) tndpokerlib::TndOpenLink(m_dailySpecials->GetTodayReadMoreLinkId(), false);
}

void CDailySpecialsPromoViewPage::OpenTodayEvent() {
  const std::shared_ptr<SEvent> event = TodayEvent();
  uint32_t message = 0;
  CTndVariant payload;
  if (!event || !tndpokerlib::TndMakeGameLinkMessage(event.get(), message, payload)) return;
  tndpokerlib::TndPostPromotionToEveryWindow(message, payload);
  tndpokerlib::TndPostPromotionToEveryWindow(tndpokerlib::VRM_TNDPOKERLIB_CLOSE_PROMOTIONS_VIEWS, CTndVariant());
}

void CDailySpecialsPromoViewPage::OpenFullView(const CTndVariant& data) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (!m_fullView && m_stage != nullptr && m_params != nullptr) {
    m_fullView = std::make_shared<CDailySpecialsPromoFullView>();
    // A popup that cannot be built now is tried again on the next request.
    if (!m_fullView->Create(m_stage->FindObjectByNameShared("dailySpecialsFullViewPopup"), *m_params))
      m_fullView.reset();
  }
  if (!m_fullView) return;
  m_fullView->SetRequestedEvent(data);
  m_fullView->Show(true);
}

int32_t CDailySpecialsPromoViewPage::PassOn(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  return m_fullView && m_fullView->OnMessage(sender, id, data) == 0 ? 0 : -1;
}

int32_t CDailySpecialsPromoViewPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  SParts* parts = IsBound() ? m_parts.Current() : nullptr;
  switch (id) {
    case kClick:
      if (parts != nullptr && sender != nullptr && sender == parts->openEventButton) {
        OpenTodayEvent();
        return 0;
      }
      break;
    case kTimer:
      if (parts != nullptr && sender != nullptr && sender == parts->countdown) {
        const tndpokerlib::CTndStageLock lock(m_stage);
        UpdateCountdown();
      }
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED:
      if (parts != nullptr && sender == nullptr) {
        const tndpokerlib::CTndStageLock lock(m_stage);
        Refresh();
      }
      break;
    case libvint::VRM_LIBVINT_LANGUAGE_LOADED:
      if (parts != nullptr && sender == nullptr) UpdateEventDescription();
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
      if (parts != nullptr && sender == nullptr && TndFindKey(data, "timeZone") != nullptr) UpdateEventDescription();
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_SELECT:
      OpenFullView(data);
      return 0;
    default:
      break;
  }
  return PassOn(sender, id, data);
}
