#include "tndpokerlib/popups/notifications/poker_notifications_list_popup_list_data_provider.h"

#include <vector>

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_notifications_list_table.h"
#include "tndpokerlib/data/ipoker_db_server_notification_helper_table.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/popups/notifications/poker_notifications_list_popup.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {
namespace {

using Text = TTndString<char>;

using TndRecord::MemberPointer;

Text PathOf(const CTndVariant& tag, const char* key) {
  const CTndVariant* path = MemberPointer(tag, key);
  return path != nullptr ? path->ToString() : Text();
}

template <class TKind>
TKind* ChildAt(const libvint::CDisplayObject& row, const Text& path) {
  if (path.empty()) return nullptr;
  return dynamic_cast<TKind*>(libvint::TndGetChildByIndexPath(&row, path).get());
}

// Subject and body texts without the fallback to the id: a missing text is empty.
Text LocalizedText(libvint::CLangLocalizer* texts, const char* format, int32_t id, const TndVariantVector& values) {
  if (texts == nullptr) return Text();
  const Text pattern = texts->GetText(Text::Format(format, id), false);
  return Text::FormatIndexed(pattern.c_str(), values);
}

}  // namespace

CTndPokerNotificationsListPopupListDataProvider::CTndPokerNotificationsListPopupListDataProvider(
    CTndPokerNotificationsListPopup* owner)
    : m_owner(owner),
      m_list(FindTable<ITndPokerDBNotificationsListTable>(TndGetPokerDataStore(), kNotificationsListTableGuid)),
      m_helper(FindTable<ITndPokerDBServerNotificationHelperTable>(TndGetPokerDataStore(),
                                                                   kServerNotificationHelperTableGuid)) {}

CTndPokerNotificationsListPopupListDataProvider::~CTndPokerNotificationsListPopupListDataProvider() = default;

bool CTndPokerNotificationsListPopupListDataProvider::Init(const CTndVariant& definitions, const Text& prefix) {
  if (m_owner == nullptr || definitions.GetType() != CTndVariant::TYPE_MAP || definitions.Count() == 0) return false;
  const CTndVariant* landscape = MemberPointer(definitions, (prefix + "ItemObjectLandscape").c_str());
  const CTndVariant* portrait = MemberPointer(definitions, (prefix + "ItemObjectPortrait").c_str());
  if (landscape == nullptr || landscape->GetType() != CTndVariant::TYPE_MAP) return false;
  if (portrait != nullptr && portrait->GetType() != CTndVariant::TYPE_MAP) return false;
  m_orientation = libvint::CDevice::GetInstance()->GetOrientation();
  m_landscapeItem.DeepCopyFrom(*landscape);
  if (portrait != nullptr) m_portraitItem.DeepCopyFrom(*portrait);
  return true;
}

void CTndPokerNotificationsListPopupListDataProvider::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation) return;
  m_orientation = orientation;
  NotifyDataSetChanged();
}

int32_t CTndPokerNotificationsListPopupListDataProvider::GetCount() {
  if (m_list == nullptr) return 0;
  const CTndStageLock lock(m_owner->GetStage());
  return m_list->GetCount();
}

int32_t CTndPokerNotificationsListPopupListDataProvider::GetItemId(int32_t position) {
  return m_list != nullptr ? m_list->GetNotificationId(position) : 0;
}

int32_t CTndPokerNotificationsListPopupListDataProvider::FindItemIdPosition(int32_t itemId) {
  return m_list != nullptr ? m_list->FindNotificationIndex(itemId) : -1;
}

void CTndPokerNotificationsListPopupListDataProvider::ReadPaths(const CTndVariant& tag) {
  m_iconPath = PathOf(tag, "patternWidget");
  m_subjectPath = PathOf(tag, "patternTextSubject");
  m_bodyPath = PathOf(tag, "patternTextBody");
  m_datePath = PathOf(tag, "patternTextDate");
  m_indicatorPath = PathOf(tag, "patternOpenIndicator");
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerNotificationsListPopupListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  libvint::CDisplayObjectsCreator* creator = m_creatorOverride != nullptr ? m_creatorOverride : GetCreator();
  if (creator == nullptr || position < 0 || position >= GetCount()) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> row = convertView;
  if (!row) row = creator->CreateFromDefinition(m_orientation == 2 ? m_landscapeItem : m_portraitItem);
  if (!row) return nullptr;
  if (m_iconPath.empty()) ReadPaths(row->GetTag());
  std::shared_ptr<const ITndPokerDBNotificationsListTable::SNotificationsListRecord> record =
      m_list->GetNotification(position);
  if (!record) return row;
  std::vector<CTndVariant> placeholders;
  for (const TndVariantPtr& value : record->placeholders)
    placeholders.push_back(value ? CTndVariant().DeepCopyFrom(*value) : CTndVariant());
  if (auto* icon = ChildAt<libvint::CImage>(*row, m_iconPath); icon != nullptr && m_helper != nullptr)
    icon->SetTextureByName(m_helper->GetIcon(record->subjectTextId, placeholders));
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  if (auto* subject = ChildAt<libvint::CTextField>(*row, m_subjectPath))
    subject->SetText(LocalizedText(texts, "srv.notify.subject.%d", record->subjectTextId, record->placeholders));
  if (auto* body = ChildAt<libvint::CTextField>(*row, m_bodyPath))
    body->SetText(LocalizedText(texts, "srv.notify.body.%d", record->bodyTextId, record->placeholders));
  if (auto* date = ChildAt<libvint::CTextField>(*row, m_datePath)) {
    Text when;
    date->SetText(TndFormatDateTime(when, record->time, nullptr, 0, kTndPlayerTimeZoneOffset, texts));
  }
  CTndVariant action;
  const bool hasAction = m_helper != nullptr && m_helper->GetClickAction(record->subjectTextId, record->bodyTextId,
                                                                         record->tag, placeholders, "lobby", action);
  CTndVariant& tag = row->GetTag();
  if (tag.GetType() != CTndVariant::TYPE_MAP) tag = CTndVariant(TndVariantMap{});
  if (hasAction) {
    tag.SetKey("notisAction", action);
  } else {
    tag.GetMapPtr()->erase(Text("notisAction"));
  }
  if (auto* indicator = ChildAt<libvint::CDisplayObject>(*row, m_indicatorPath)) indicator->SetVisible(hasAction);
  return row;
}

}  // namespace tndpokerlib
