#include "app/promotions/daily_specials_current_leader_table_lable.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <exception>
#include <limits>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_page_base.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using tndpokerlib::TndFindKey;

constexpr int32_t kCreditsStyle = 1;

// The label's parts lie in a plain group, which no layout pass sizes: each
// takes the size it measures to, its exact layout size where it has one.
void FitToOwnSize(libvint::CDisplayObject* object) {
  const libvint::CLayoutParams& params = *object->GetLayoutParams();
  const auto spec = [](int32_t size) {
    return size > 0 ? libvint::MeasureSpec::MakeMeasureSpec(size, libvint::MeasureSpec::EXACTLY)
                    : libvint::MeasureSpec::MakeMeasureSpec(0, libvint::MeasureSpec::UNSPECIFIED);
  };
  object->Measure(spec(params.m_layoutWidth), spec(params.m_layoutHeight));
  object->SetSize(object->GetMeasuredWidth(), object->GetMeasuredHeight());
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

}  // namespace

CDailySpecialsCurrentLeaderTableLable::CDailySpecialsCurrentLeaderTableLable(
    const void* owner, tndpokerlib::IDailySpecialsPromotionProviderItem* dailySpecials)
    : m_owner(owner), m_dailySpecials(dailySpecials) {}

CDailySpecialsCurrentLeaderTableLable::~CDailySpecialsCurrentLeaderTableLable() = default;

bool CDailySpecialsCurrentLeaderTableLable::Create(const std::shared_ptr<libvint::IDisplayObject>& object,
                                                   const CTndVariant& definitions) {
  if (!object || m_owner == nullptr || m_dailySpecials == nullptr || object->GetStage() == nullptr) return false;
  auto* display = dynamic_cast<libvint::CDisplayObject*>(object.get());
  const CTndVariant* id = display != nullptr ? TndFindKey(display->GetTag(), "configurationDefId") : nullptr;
  if (id == nullptr || id->GetType() != CTndVariant::TYPE_STRING) return false;
  const CTndVariant* configuration = TndFindKey(definitions, id->GetStringRef().c_str());
  const CTndVariant* events = configuration != nullptr ? TndFindKey(*configuration, "events") : nullptr;
  if (events == nullptr || object->GetName().empty()) return false;
  if (const CTndVariant* margin = TndFindKey(*configuration, "marginLeftTextField")) m_marginLeft = ReadInt32(*margin);
  if (const CTndVariant* margin = TndFindKey(*configuration, "marginTopTextField")) m_marginTop = ReadInt32(*margin);
  m_events = *events;
  m_name = object->GetName();
  m_stage = object->GetStage();
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CDailySpecialsCurrentLeaderTableLable::GetRootObject() {
  SParts* parts = m_parts.Current();
  return parts != nullptr && parts->container != nullptr ? parts->container->GetSharedPtr() : nullptr;
}

const CTndVariant* CDailySpecialsCurrentLeaderTableLable::EventStyle() const {
  if (m_eventId < 1) return nullptr;
  return TndFindKey(m_events, TTndString<char>::Format("%d", static_cast<int>(m_eventId)).c_str());
}

bool CDailySpecialsCurrentLeaderTableLable::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    m_eventId = m_dailySpecials != nullptr ? m_dailySpecials->GetTodayEventId() : 0;
    if (EventStyle() == nullptr) {
      m_eventId = 0;
      return false;
    }
    BindStageObjects(m_stage);
    ApplyEventStyle();
  } else {
    m_eventId = 0;
  }
  if (SParts* parts = m_parts.Current(); parts != nullptr && parts->container != nullptr) {
    tndpokerlib::TndSetShown(parts->container, show);
    if (show) UpdateText();
  }
  m_shown = show;
  return true;
}

void CDailySpecialsCurrentLeaderTableLable::BindStageObjects(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_parts.Bind(stage, [&](SParts& parts) {
    parts.container = tndpokerlib::TndFindStageChild(stage, m_name, "");
    parts.icon = dynamic_cast<libvint::CImage*>(tndpokerlib::TndFindStageChild(stage, m_name, "Image"));
    parts.text = dynamic_cast<libvint::CTextField*>(tndpokerlib::TndFindStageChild(stage, m_name, "Text"));
    return parts.container != nullptr;
  });
}

void CDailySpecialsCurrentLeaderTableLable::ApplyEventStyle() {
  SParts* parts = m_parts.Current();
  const CTndVariant* style = EventStyle();
  if (parts == nullptr || style == nullptr) return;
  if (const CTndVariant* colour = TndFindKey(*style, "colorTableLabel")) {
    const uint32_t argb = tndpokerlib::TndReadColour(*colour, 0xFFFFFFFF);
    if (parts->icon != nullptr) parts->icon->SetColor(argb);
    if (parts->text != nullptr) parts->text->SetTextColor(argb);
  }
  const CTndVariant* texture = TndFindKey(*style, "textureTableLabel");
  if (parts->icon != nullptr && texture != nullptr)
    parts->icon->SetTextureByName(texture->GetType() == CTndVariant::TYPE_STRING ? texture->GetStringRef()
                                                                                 : TTndString<char>());
}

void CDailySpecialsCurrentLeaderTableLable::UpdateText() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr || parts->container == nullptr) return;
  TTndString<char> leader;
  uint64_t score = 0;
  if (m_dailySpecials == nullptr || !m_dailySpecials->GetEventLeader(m_eventId, leader, score)) {
    tndpokerlib::TndSetShown(parts->container, false);
    return;
  }
  if (parts->text != nullptr) {
    // The score is unsigned; the formatter takes a signed amount.
    const int64_t amount = static_cast<int64_t>(std::min<uint64_t>(score, std::numeric_limits<int64_t>::max()));
    tndpokerlib::CTndPokerCurrencyFormatter* formatter = tndpokerlib::TndGetCurrencyFormatter();
    const TTndString<char> credits = formatter != nullptr ? formatter->FormatCredits(amount, kCreditsStyle)
                                                          : TTndString<char>::Format("%" PRId64, amount);
    parts->text->SetText(TTndString<char>::Format("%s - %s BB", leader.c_str(), credits.c_str()));
  }
  int32_t width = 0;
  int32_t height = 0;
  if (parts->icon != nullptr) {
    FitToOwnSize(parts->icon);
    width = parts->icon->GetWidth();
    height = parts->icon->GetHeight();
    if (width > 0) width += m_marginLeft;
  }
  if (parts->text != nullptr) {
    FitToOwnSize(parts->text);
    parts->text->SetX(width);
    width += parts->text->GetWidth();
    height = std::max(height, parts->text->GetHeight());
    parts->text->SetY(m_marginTop + height - parts->text->GetHeight());
  }
  parts->container->SetSize(width, height);
  tndpokerlib::TndSetShown(parts->container, true);
}

void CDailySpecialsCurrentLeaderTableLable::SetOrientation(int32_t, int32_t) {
  SParts* parts = m_parts.Current();
  if (!m_shown || parts == nullptr) return;
  if (parts->text != nullptr) parts->text->SetText(TTndString<char>());
  if (parts->icon != nullptr) parts->icon->SetTextureByName(TTndString<char>());
  tndpokerlib::TndSetShown(parts->container, false);
}

void CDailySpecialsCurrentLeaderTableLable::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  BindStageObjects(stage);
  ApplyEventStyle();
  if (SParts* parts = m_parts.Current(); parts != nullptr) tndpokerlib::TndSetShown(parts->container, true);
  UpdateText();
}

int32_t CDailySpecialsCurrentLeaderTableLable::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                         const CTndVariant& data) {
  if (id != tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_LEADER_UPDATED || sender != nullptr || !m_shown) return -1;
  const CTndVariant* eventId = TndFindKey(data, "eventId");
  if (eventId != nullptr && ReadInt32(*eventId) == m_eventId) UpdateText();
  return -1;
}
