#include "app/promotions/daily_specials_promo_full_view.h"

#include <exception>

#include "app/promotions/daily_specials_promo_view_page.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/tween.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/core/window.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/core/boss.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/render/filter_definition.h"
#include "libvint/render/fragment_filter.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_page_base.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/server_time.h"
#include "app/common/app_message_ids.h"

namespace {

using libvint::CDisplayObject;
using tndpokerlib::TndFindKey;
using tndpokerlib::TndSetShown;

constexpr uint32_t kClick = 514;
constexpr int32_t kAnimationKind = 6;

int32_t ReadInt32(const CTndVariant& value, int32_t fallback) {
  const int32_t type = value.GetType();
  if (type == CTndVariant::TYPE_EMPTY || type >= CTndVariant::TYPE_VECTOR) return 0;
  try {
    return value.ToInt32();
  } catch (const std::exception&) {
    return fallback;
  }
}

float ReadFloat(const CTndVariant& value, float fallback) {
  try {
    return value.ToFloat();
  } catch (const std::exception&) {
    return fallback;
  }
}

template <class T>
T* PartAt(CDisplayObject* root, const CTndVariant* patterns, const char* key) {
  const CTndVariant* path = patterns != nullptr ? TndFindKey(*patterns, key) : nullptr;
  if (root == nullptr || path == nullptr || path->GetType() != CTndVariant::TYPE_STRING) return nullptr;
  return dynamic_cast<T*>(libvint::TndGetChildByIndexPath(root, path->GetStringRef()).get());
}

TTndString<char> LangText(const TTndString<char>& id) {
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  return texts != nullptr ? texts->GetText(id, false) : TTndString<char>();
}

bool HasLangText(const TTndString<char>& id) {
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  return texts != nullptr && texts->HasText(id);
}

TTndString<char> IdOf(const char* pattern, int32_t eventId) {
  return TTndString<char>::Format(pattern, static_cast<int>(eventId));
}

}  // namespace

CDailySpecialsPromoFullView::CDailySpecialsPromoFullView() = default;

// The juggler holds the tweens weakly: dropping them takes them out.
CDailySpecialsPromoFullView::~CDailySpecialsPromoFullView() = default;

bool CDailySpecialsPromoFullView::Create(const std::shared_ptr<libvint::IDisplayObject>& popup,
                                         const CTndVariant& definitions) {
  if (!popup || m_stage != nullptr) return false;
  tndpokerlib::IPromotionsHelperService* hub = nullptr;
  tndpokerlib::IDailySpecialsPromotionProviderItem* dailySpecials = nullptr;
  if (!tndpokerlib::TndQueryPokerService(tndpokerlib::kPromotionsHelperServiceGuid, &hub) || hub == nullptr)
    return false;
  if (!hub->QueryItemInterface(tndpokerlib::kDailySpecialsPromotionProviderItemId, false,
                               reinterpret_cast<void**>(&dailySpecials)) ||
      dailySpecials == nullptr)
    return false;
  auto* object = dynamic_cast<CDisplayObject*>(popup.get());
  const CTndVariant* configurationId = object != nullptr ? TndFindKey(object->GetTag(), "configurationDefId") : nullptr;
  if (configurationId == nullptr || configurationId->GetType() != CTndVariant::TYPE_STRING) return false;
  const CTndVariant* configuration = TndFindKey(definitions, configurationId->GetStringRef().c_str());
  if (configuration == nullptr || popup->GetName().empty() || popup->GetStage() == nullptr) return false;
  m_hub = hub;
  m_dailySpecials = dailySpecials;
  m_configuration = configuration;
  m_layoutPrefix = TndFindKey(*configuration, "viewLayoutCreateDefIdPrefix");
  m_eventsData = TndFindKey(*configuration, "eventsData");
  const auto colour = [&](const char* key, uint32_t& into) {
    if (const CTndVariant* value = TndFindKey(*configuration, key)) into = tndpokerlib::TndReadColour(*value, into);
  };
  colour("colorBannerHeaderNormal", m_headerNormal);
  colour("colorBannerHeaderTextNormal", m_headerTextNormal);
  colour("colorBannerHeaderToday", m_headerToday);
  colour("colorBannerHeaderTextToday", m_headerTextToday);
  if (const CTndVariant* value = TndFindKey(*configuration, "scaleFactorItemNormal"))
    m_scaleNormal = ReadFloat(*value, m_scaleNormal);
  if (const CTndVariant* value = TndFindKey(*configuration, "scaleFactorItemSelected"))
    m_scaleSelected = ReadFloat(*value, m_scaleSelected);
  if (const CTndVariant* value = TndFindKey(*configuration, "localZOrderNormal")) m_zNormal = ReadInt32(*value, 0);
  if (const CTndVariant* value = TndFindKey(*configuration, "localZOrderSelected")) m_zSelected = ReadInt32(*value, 0);
  if (const CTndVariant* value = TndFindKey(*configuration, "timeTweenItemSelect"))
    m_tweenTimeMs = ReadInt32(*value, m_tweenTimeMs);
  if (const CTndVariant* glow = TndFindKey(*configuration, "glowFilterDataSelectedItem")) {
    if (glow->GetType() == CTndVariant::TYPE_MAP) {
      m_filters[0] = libvint::TndCreateFilterFromDefinition(*glow);
      m_filters[1] = libvint::TndCreateFilterFromDefinition(*glow);
    } else if (glow->GetType() == CTndVariant::TYPE_VECTOR) {
      for (size_t i = 0; i < 2 && i < glow->Count(); ++i)
        m_filters[i] = libvint::TndCreateFilterFromDefinition(*glow->GetVector()[i]);
    }
  }
  m_viewName = popup->GetName();
  m_stage = popup->GetStage();
  m_definitions = &definitions;
  m_popup = popup;
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CDailySpecialsPromoFullView::GetRootObject() {
  SParts* parts = m_parts.Current();
  return parts != nullptr && parts->root != nullptr ? parts->root->GetSharedPtr() : m_popup;
}

void CDailySpecialsPromoFullView::SetRequestedEvent(const CTndVariant& data) {
  if (m_shown) return;
  if (const CTndVariant* id = TndFindKey(data, "eventId")) m_requestedEvent = ReadInt32(*id, -1);
}

void CDailySpecialsPromoFullView::BindStageObjects(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr) return;
  if (!m_parts.Has(stage) && m_layoutPrefix != nullptr) {
    auto* popup = dynamic_cast<CDisplayObject*>(stage->FindObjectByName(m_viewName));
    if (popup == nullptr) return;
    const TTndString<char> name = TTndString<char>::Format("%s%s", m_layoutPrefix->ToString().c_str(),
                                                           orientation == 2 ? "Landscape" : "Portrait");
    libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
    const CTndVariant* layout = TndFindKey(*m_definitions, name.c_str());
    if (layout != nullptr && creator != nullptr && popup->GetParent() != nullptr) {
      if (std::shared_ptr<CDisplayObject> created = creator->CreateFromDefinition(*layout))
        popup->GetParent()->ReplaceChild(popup, created);
    }
  }
  m_parts.Bind(stage, [&](SParts& parts) {
    FindParts(stage, parts);
    return parts.root != nullptr;
  });
}

void CDailySpecialsPromoFullView::FindParts(libvint::IStage* stage, SParts& parts) {
  parts.root = tndpokerlib::TndFindStageChild(stage, m_viewName, "");
  parts.outerArea = tndpokerlib::TndFindStageChild(stage, m_viewName, "OuterQuad");
  parts.closeButton = tndpokerlib::TndFindStageChild(stage, m_viewName, "ButtonClose");
  parts.selectedBlock = tndpokerlib::TndFindStageChild(stage, m_viewName, "SelectedEventDataLayout");
  parts.selectedName =
      dynamic_cast<libvint::CTextField*>(tndpokerlib::TndFindStageChild(stage, m_viewName, "TextSelectedEventName"));
  parts.selectedDescription = dynamic_cast<libvint::CTextField*>(
      tndpokerlib::TndFindStageChild(stage, m_viewName, "TextSelectedEventDescription"));
  parts.readMore = tndpokerlib::TndFindStageChild(stage, m_viewName, "ReadMoreLinkContainer");
  if (parts.readMore != nullptr) {
    if (!m_readMoreListener)
      m_readMoreListener = libvint::CEventListener::Create(
          "eventTouchEnd", [this](libvint::IEvent* event) { OnReadMoreTouched(event); });
    parts.readMore->AddEventListener(m_readMoreListener);
  }
  // The item paths follow the device, as the items are laid out for it.
  const CTndVariant* patterns = TndFindKey(*m_configuration, "itemChildrenPatterns");
  const bool landscape = libvint::CDevice::GetInstance()->GetOrientation() == 2;
  const CTndVariant* set = patterns != nullptr ? TndFindKey(*patterns, landscape ? "landscape" : "portrait") : nullptr;
  for (CDisplayObject* root : tndpokerlib::TndCollectNumberedChildren(stage, m_viewName, "EventItem", 0)) {
    SItem item;
    item.root = root;
    CDisplayObject* parent = root->GetParent();
    if (parent != nullptr && parent->QueryKind(kAnimationKind) != nullptr) {
      item.animationObject = parent;
      item.animation = static_cast<libvint::IAnimation*>(parent->QueryKind(kAnimationKind));
    }
    item.noEvent = PartAt<CDisplayObject>(root, set, "containerNoEventObj");
    item.glow = PartAt<libvint::CImage>(root, set, "imageItemGlowEffect");
    item.banner = PartAt<libvint::CImage>(root, set, "imageBanner");
    item.bannerHeader = PartAt<CDisplayObject>(root, set, "imageBannerHeader");
    item.bannerHeaderText = PartAt<libvint::CTextField>(root, set, "textBannerHeader");
    item.bannerDescription = PartAt<libvint::CTextField>(root, set, "textBannerDescription");
    item.bannerLabel = PartAt<libvint::CTextField>(root, set, "textBannerLabel");
    const CTndVariant* lines = set != nullptr ? TndFindKey(*set, "imageDecorativeLines") : nullptr;
    if (lines != nullptr && lines->GetType() == CTndVariant::TYPE_VECTOR) {
      for (const TndVariantPtr& path : lines->GetVector()) {
        if (path->GetType() != CTndVariant::TYPE_STRING) continue;
        if (auto* line =
                dynamic_cast<libvint::CImage*>(libvint::TndGetChildByIndexPath(root, path->GetStringRef()).get()))
          item.decorativeLines.push_back(line);
      }
    }
    parts.items.push_back(item);
  }
}

int32_t CDailySpecialsPromoFullView::TodayIndex() const {
  const int weekday = tndpokerlib::TndGetServerWeekday();
  return weekday == 0 ? 6 : weekday - 1;
}

int32_t CDailySpecialsPromoFullView::OpeningIndex() {
  if (m_requestedEvent > 0) {
    for (size_t i = 0; i < m_week.size(); ++i) {
      if (m_week[i].id != m_requestedEvent) continue;
      m_requestedEvent = -1;
      return static_cast<int32_t>(i);
    }
  }
  return TodayIndex();
}

bool CDailySpecialsPromoFullView::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    if (m_dailySpecials != nullptr) m_dailySpecials->LoadWeekTextures(0);
    const uint32_t orientation = static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation());
    BindStageObjects(m_stage, orientation);
    ReloadWeekEvents();
    RefreshItems(orientation);
    // Without entry animations the opening selection is made now, else on
    // the last item's animation end.
    m_shown = true;
    if (!PlayItemAnimations()) SelectDay(OpeningIndex(), false);
  } else {
    m_week.clear();
    CompleteTweens(true);
    SelectDay(-1, true);
    m_requestedEvent = -1;
    m_shown = false;
  }
  if (SParts* parts = m_parts.Current()) TndSetShown(parts->root, show);
  tndpokerlib::TndPostPromotionThroughStage(
      m_stage, show ? GM_TNDPOKER_DAILY_SPECIALS_FULL_VIEW_SHOWN : GM_TNDPOKER_DAILY_SPECIALS_FULL_VIEW_HIDDEN,
      CTndVariant());
  return true;
}

void CDailySpecialsPromoFullView::CompleteTweens(bool drop) {
  for (std::shared_ptr<libvint::CTween>* tween : {&m_growTween, &m_shrinkTween}) {
    if (!*tween) continue;
    if (!(*tween)->IsComplete() && m_stage != nullptr && m_stage->GetWindow() != nullptr) {
      if (libvint::IJuggler* juggler = m_stage->GetWindow()->GetJuggler()) juggler->Remove(*tween);
    }
    (*tween)->Finish();
    if (drop) tween->reset();
  }
}

const std::shared_ptr<libvint::CFragmentFilter>& CDailySpecialsPromoFullView::FilterOfOrientation() const {
  return m_filters[libvint::CDevice::GetInstance()->GetOrientation() == 2 ? 1 : 0];
}

void CDailySpecialsPromoFullView::SetOrientation(int32_t, int32_t) {
  if (!m_shown) return;
  CompleteTweens(true);
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  for (size_t i = 0; i < parts->items.size(); ++i) {
    SItem& item = parts->items[i];
    if (item.animation != nullptr) item.animation->SetPlaying(false);
    if (static_cast<int32_t>(i) != m_selected) continue;
    TndSetShown(item.glow, false);
    if (FilterOfOrientation() && item.banner != nullptr) item.banner->SetFilter(nullptr);
  }
  TndSetShown(parts->root, false);
}

void CDailySpecialsPromoFullView::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  BindStageObjects(stage, static_cast<uint32_t>(orientation));
  RefreshItems(static_cast<uint32_t>(orientation));
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  for (SItem& item : parts->items) {
    if (item.animation != nullptr) item.animation->SetCurrentFrame(item.animation->GetFrameCount() - 1);
  }
  SelectDay(m_selected, true);
  TndSetShown(parts->root, true);
}

void CDailySpecialsPromoFullView::ReloadWeekEvents() {
  m_week.clear();
  if (m_dailySpecials != nullptr) m_dailySpecials->GetWeekEvents(m_week);
}

const CDailySpecialsPromoFullView::SEvent* CDailySpecialsPromoFullView::WeekEvent(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_week.size()) return nullptr;
  return &m_week[static_cast<size_t>(index)];
}

bool CDailySpecialsPromoFullView::IsNonMonetary() const { return m_hub != nullptr && !m_hub->IsMonetary(""); }

void CDailySpecialsPromoFullView::RefreshItems(uint32_t orientation) {
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  const int32_t today = TodayIndex();
  for (size_t i = 0; i < parts->items.size(); ++i) {
    SItem& item = parts->items[i];
    // A day the week's records do not reach looks like a day without an event.
    const SEvent* event = WeekEvent(static_cast<int32_t>(i));
    const int32_t id = event != nullptr ? event->id : 0;
    if (id < 1) {
      if (item.banner != nullptr) item.banner->SetTextureByName(TTndString<char>());
      TndSetShown(item.bannerDescription, false);
      TndSetShown(item.bannerLabel, false);
    } else {
      const CTndVariant* data = nullptr;
      if (m_eventsData != nullptr) {
        data = TndFindKey(*m_eventsData, TTndString<char>::Format("%d", static_cast<int>(id)).c_str());
        if (data == nullptr) data = TndFindKey(*m_eventsData, "default");
      }
      if (item.banner != nullptr)
        item.banner->SetTextureByName(TTndString<char>::Format("bannerDailySpecialsEvent%s%d",
                                                               orientation == 2 ? "" : "P", static_cast<int>(id)));
      const CTndVariant* linesColour = data != nullptr ? TndFindKey(*data, "colorDecorativeLines") : nullptr;
      const uint32_t lines = linesColour != nullptr ? tndpokerlib::TndReadColour(*linesColour, 0) : 0;
      for (libvint::CImage* line : item.decorativeLines) line->SetColor(lines);
      if (item.bannerDescription != nullptr) {
        TTndString<char> text = IdOf("dailySpecialsFullView.bannerText.event%d", id);
        const TTndString<char> free = IdOf("dailySpecialsFullView.bannerText.eventNonMonetary%d", id);
        if (IsNonMonetary() && HasLangText(free)) text = free;
        item.bannerDescription->SetLangIdText(text);
        TndSetShown(item.bannerDescription, true);
      }
      if (item.bannerLabel != nullptr) {
        if (data != nullptr) {
          if (const CTndVariant* colour = TndFindKey(*data, "colorBannerTextLabel"))
            item.bannerLabel->SetColor(tndpokerlib::TndReadColour(*colour, 0));
          const CTndVariant* label = TndFindKey(*data, "langIdBannerTextLabel");
          item.bannerLabel->SetLangIdText(label != nullptr && label->GetType() == CTndVariant::TYPE_STRING
                                              ? label->GetStringRef()
                                              : TTndString<char>());
        }
        TndSetShown(item.bannerLabel, true);
      }
    }
    TndSetShown(item.noEvent, id == 0);
    const bool isToday = static_cast<int32_t>(i) == today;
    if (item.bannerHeader != nullptr) item.bannerHeader->SetColor(isToday ? m_headerToday : m_headerNormal);
    if (item.bannerHeaderText != nullptr)
      item.bannerHeaderText->SetColor(isToday ? m_headerTextToday : m_headerTextNormal);
  }
}

bool CDailySpecialsPromoFullView::PlayItemAnimations() {
  SParts* parts = m_parts.Current();
  bool any = false;
  for (SItem& item : parts != nullptr ? parts->items : std::vector<SItem>{}) {
    if (item.animation == nullptr) continue;
    item.animation->SetCurrentFrame(0);
    item.animation->SetPlaying(true);
    any = true;
  }
  return any;
}

std::shared_ptr<libvint::CTween> CDailySpecialsPromoFullView::MakeScaleTween(CDisplayObject* target, float scale) {
  if (m_tweenTimeMs <= 0) return nullptr;
  auto tween = std::make_shared<libvint::CTween>(target->GetSharedPtr(), m_tweenTimeMs, "linear");
  tween->ScaleTo(scale);
  libvint::IWindow* window = m_stage != nullptr ? m_stage->GetWindow() : nullptr;
  if (libvint::IJuggler* juggler = window != nullptr ? window->GetJuggler() : nullptr) juggler->Add(tween);
  return tween;
}

void CDailySpecialsPromoFullView::SelectDay(int32_t index, bool force) {
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  const std::shared_ptr<libvint::CFragmentFilter>& filter = FilterOfOrientation();
  const bool changing = index != m_selected || force;
  const auto within = [&](int32_t at) { return at >= 0 && static_cast<size_t>(at) < parts->items.size(); };
  if (within(m_selected) && changing) {
    CompleteTweens(false);
    SItem& previous = parts->items[static_cast<size_t>(m_selected)];
    if (previous.root != nullptr) {
      m_shrinkTween = MakeScaleTween(previous.root, m_scaleNormal);
      (previous.animationObject != nullptr ? previous.animationObject : previous.root)->SetZOrder(m_zNormal);
      if (filter && previous.banner != nullptr) previous.banner->SetFilter(nullptr);
    }
    TndSetShown(previous.glow, false);
  }
  bool withEvent = false;
  if (index >= 0) {
    if (within(index) && changing) {
      SItem& next = parts->items[static_cast<size_t>(index)];
      if (next.root != nullptr) {
        m_growTween = MakeScaleTween(next.root, m_scaleSelected);
        (next.animationObject != nullptr ? next.animationObject : next.root)->SetZOrder(m_zSelected);
      }
      if (next.banner != nullptr) {
        if (filter) {
          next.banner->SetFilter(filter);
          filter->Invalidate();
        } else {
          TndSetShown(next.glow, true);
        }
      }
    }
    const SEvent* event = WeekEvent(index);
    if (event != nullptr && event->id >= 1) {
      if (changing && parts->selectedName != nullptr)
        parts->selectedName->SetLangIdText(IdOf("dailySpecialsFullView.text.nameEvent%d", event->id));
      if (changing) UpdateSelectedEventDescription(index);
      withEvent = true;
    }
  }
  TndSetShown(parts->selectedBlock, withEvent);
  m_selected = index;
}

void CDailySpecialsPromoFullView::UpdateSelectedEventDescription(int32_t index) {
  SParts* parts = m_parts.Current();
  const SEvent* event = WeekEvent(index);
  if (parts == nullptr || event == nullptr || event->id <= 0 || parts->selectedDescription == nullptr) return;
  TTndString<char> id = IdOf("dailySpecialsFullView.text.descriptionEvent%d", event->id);
  const TTndString<char> free = IdOf("dailySpecialsFullView.text.descriptionEventNonMonetary%d", event->id);
  if (IsNonMonetary() && HasLangText(free)) id = free;
  parts->selectedDescription->SetText(TalmirFormatDailySpecialTimes(LangText(id).c_str(), event->start, event->end));
}

void CDailySpecialsPromoFullView::OnReadMoreTouched(libvint::IEvent*) {
  // A day beyond the week's records has no link.
  if (m_dailySpecials == nullptr || WeekEvent(m_selected) == nullptr) return;
  tndpokerlib::TndOpenLink(m_dailySpecials->GetDayReadMoreLinkId(m_selected), false);
}

int32_t CDailySpecialsPromoFullView::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  SParts* parts = m_parts.Current();
  if (!m_shown || parts == nullptr) return -1;
  if (id == kClick && sender != nullptr) {
    if (sender == parts->closeButton || sender == parts->outerArea) {
      Show(false);
      return 0;
    }
    for (size_t i = 0; i < parts->items.size(); ++i) {
      if (sender != parts->items[i].root) continue;
      const tndpokerlib::CTndStageLock lock(m_stage);
      SelectDay(static_cast<int32_t>(i), false);
      return 0;
    }
    return -1;
  }
  if (id == libvint::VRM_LIBVINT_ANIMATION_COMPLETE && sender != nullptr && !parts->items.empty() &&
      sender == parts->items.back().animationObject) {
    const tndpokerlib::CTndStageLock lock(m_stage);
    SelectDay(OpeningIndex(), false);
    return 0;
  }
  if (sender != nullptr) return -1;
  const uint32_t orientation = static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation());
  switch (id) {
    case tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED: {
      const tndpokerlib::CTndStageLock lock(m_stage);
      ReloadWeekEvents();
      RefreshItems(orientation);
      break;
    }
    case tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_FULL_VIEW_REFRESH: {
      const tndpokerlib::CTndStageLock lock(m_stage);
      RefreshItems(orientation);
      break;
    }
    case libvint::VRM_LIBVINT_LANGUAGE_LOADED:
      UpdateSelectedEventDescription(m_selected);
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
      if (TndFindKey(data, "timeZone") != nullptr) UpdateSelectedEventDescription(m_selected);
      break;
    default:
      break;
  }
  return -1;
}
