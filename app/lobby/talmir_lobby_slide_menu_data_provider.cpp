#include "app/lobby/talmir_lobby_slide_menu_data_provider.h"

#include <ctime>
#include <map>

#include "app/lobby/talmir_lobby_slide_menu.h"
#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/mode_flags_service.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/net/user_time_zone.h"

namespace {

using Text = TTndString<char>;

using TndRecord::MemberPointer;
using TndRecord::TextOf;

// Integer keys: numbers, bools and decimal strings; other kinds are absent.
bool IntegerOf(const CTndVariant* value, int32_t& out) {
  if (value == nullptr) return false;
  const int32_t type = value->GetType();
  if (type == CTndVariant::TYPE_EMPTY || type == CTndVariant::TYPE_VECTOR || type == CTndVariant::TYPE_MAP)
    return false;
  out = value->ToInt32();
  return true;
}

bool Lists(const CTndVariant* list, const Text& text) {
  if (list == nullptr || list->GetType() != CTndVariant::TYPE_VECTOR) return false;
  for (const TndVariantPtr& element : list->GetVector()) {
    if (element && element->GetType() == CTndVariant::TYPE_STRING && element->GetStringRef() == text) return true;
  }
  return false;
}

bool HasElements(const CTndVariant* list) {
  return list != nullptr && list->GetType() == CTndVariant::TYPE_VECTOR && list->Count() > 0;
}

template <class TPart>
TPart* PartAt(libvint::CDisplayObject* view, const Text& path) {
  if (path.empty()) return nullptr;
  return dynamic_cast<TPart*>(libvint::TndGetChildByIndexPath(view, path).get());
}

}  // namespace

CTalmirLobbySlideMenuDataProvider::CTalmirLobbySlideMenuDataProvider(const CTalmirLobbySlideMenu* menu)
    : m_menu(menu) {}

bool CTalmirLobbySlideMenuDataProvider::IsItemAvailable(const CTndVariant& item) {
  if (!CTndGenericSlideMenuDataProvider::IsItemAvailable(item)) return false;
  int32_t condition = 0;
  if (IntegerOf(MemberPointer(item, "showFilterConditionType"), condition) && condition == 1) {
    const auto& context = m_menu->GetContext();
    tndpokerlib::ITndModeFlagsService* flags = context.modeFlags ? context.modeFlags() : nullptr;
    bool value = flags != nullptr && flags->DecidesLogin();
    if (MemberPointer(item, "linkId") != nullptr) value = !value;
    return value;
  }
  const CTndVariant* filter = MemberPointer(item, "filter");
  if (filter == nullptr) return true;
  const std::lock_guard lock(Mutex());
  const CTndVariant* only = MemberPointer(*filter, "jurisdiction");
  if (HasElements(only) && !Lists(only, m_jurisdiction)) return false;
  const CTndVariant* excluded = MemberPointer(*filter, "jurisdictionExclude");
  return !(HasElements(excluded) && Lists(excluded, m_jurisdiction));
}

void CTalmirLobbySlideMenuDataProvider::SetProperties(const CTndVariant& values, bool refresh) {
  const std::lock_guard lock(Mutex());
  m_jurisdiction = TextOf(MemberPointer(values, "jurisdiction"));
  // The generic provider merges into what it has: empty it first.
  ClearProperties();
  CTndGenericSlideMenuDataProvider::SetProperties(values, refresh);
}

Text CTalmirLobbySlideMenuDataProvider::FormatLastLogin(int64_t utcSeconds, int32_t offsetMinutes,
                                                        const Text& abbreviation) {
  int64_t shifted = utcSeconds + static_cast<int64_t>(offsetMinutes) * 60;
  if (shifted < 0) shifted = 0;
  const std::time_t instant = static_cast<std::time_t>(shifted);
  std::tm calendar{};
  if (gmtime_r(&instant, &calendar) == nullptr) return Text();
  char date[64] = {};
  char time[16] = {};
  std::strftime(date, sizeof(date), "%d-%m-%Y", &calendar);
  std::strftime(time, sizeof(time), "%H:%M", &calendar);
  return Text(date) + "\n" + time + "\xC2\xA0" + abbreviation;
}

void CTalmirLobbySlideMenuDataProvider::ReadPatterns(libvint::CDisplayObject* view) {
  if (m_patternsRead) return;
  const CTndVariant* patterns = MemberPointer(view->GetTag(), "patterns");
  if (patterns == nullptr) return;
  m_patternsRead = true;
  m_iconPath = TextOf(MemberPointer(*patterns, "icon"));
  m_textPath = TextOf(MemberPointer(*patterns, "text"));
  m_versionTextPath = TextOf(MemberPointer(*patterns, "textVersion"));
  m_highlightPath = TextOf(MemberPointer(*patterns, "highlightIndicator"));
}

void CTalmirLobbySlideMenuDataProvider::FillVersionLine(libvint::CDisplayObject* view, const CTndVariant& item) {
  auto* line = PartAt<libvint::CTextField>(view, m_versionTextPath);
  if (line == nullptr) return;
  bool visible = false;
  bool touchable = false;
  Text name;
  CTndVariant tag(TndVariantMap{});
  const auto& context = m_menu->GetContext();
  const Text versionTextId = TextOf(MemberPointer(item, "versionTextId"));
  int32_t specialType = 0;
  if (MemberPointer(item, "versionTextId") != nullptr) {
    libvint::CLangLocalizer* texts = context.texts ? context.texts() : nullptr;
    const Text pattern = texts != nullptr ? texts->GetText(versionTextId, true) : versionTextId;
    const Text version = context.appVersion ? context.appVersion() : Text();
    line->SetText(Text::ReplacePlaceholders(pattern, std::map<Text, Text>{{"0", version}}));
    visible = true;
    int32_t actionId = 0;
    if (IntegerOf(MemberPointer(item, "versionTextActionId"), actionId) && actionId > 0) {
      touchable = true;
      name = m_menu->GetVersionActionName();
      CTndVariant action;
      action.SetInt32(actionId);
      tag.SetKey("actionId", action);
    }
  } else if (IntegerOf(MemberPointer(item, "showSpecialDataType"), specialType) && specialType == 1) {
    tndpokerlib::ITndPokerTokenData* session = context.session ? context.session() : nullptr;
    CTndVariant lastLogin;
    if (session != nullptr && session->GetTokenValue("lastlogin", lastLogin)) {
      const int64_t seconds = lastLogin.ToInt64();
      int32_t offsetMinutes = 0;
      Text abbreviation;
      tndpokerlib::TndGetUserTimeZoneOffset(static_cast<uint64_t>(seconds < 0 ? 0 : seconds), offsetMinutes,
                                            abbreviation);
      line->SetText(FormatLastLogin(seconds, offsetMinutes, abbreviation));
      visible = true;
    }
  }
  line->SetTag(tag);
  line->SetName(name);
  line->SetTouchable(touchable);
  line->SetVisible(visible);
}

std::shared_ptr<libvint::CDisplayObject> CTalmirLobbySlideMenuDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  const std::lock_guard lock(Mutex());
  std::shared_ptr<libvint::CDisplayObject> view = CTndGenericSlideMenuDataProvider::GetView(position, convertView);
  if (!view) return nullptr;
  const CTndVariant item = GetItem(position);
  ReadPatterns(view.get());
  if (auto* icon = PartAt<libvint::CDisplayObject>(view.get(), m_iconPath)) {
    icon->SetVisible(MemberPointer(item, "icon") != nullptr);
  }
  if (auto* text = PartAt<libvint::CTextField>(view.get(), m_textPath)) {
    if (const CTndVariant* colour = MemberPointer(item, "mainTextColor")) text->SetColor(colour->ToUInt32());
  }
  FillVersionLine(view.get(), item);
  if (auto* highlight = PartAt<libvint::CDisplayObject>(view.get(), m_highlightPath)) {
    int32_t highlightType = 0;
    highlight->SetVisible(IntegerOf(MemberPointer(item, "highlightIndicatorVisibilityType"), highlightType) &&
                          highlightType == 1 && m_menu->HasUnreadMessages());
  }
  return view;
}
