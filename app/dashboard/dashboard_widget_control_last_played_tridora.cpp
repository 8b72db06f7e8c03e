#include "app/dashboard/dashboard_widget_control_last_played_tridora.h"

#include "app/dashboard/dashboard_widget_provider_last_played_game.h"
#include "app/dashboard/idashboard_widget_provider.h"
#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

CDashboardWidgetControlLastPlayedTridora::CDashboardWidgetControlLastPlayedTridora(
    tndpokerlib::ITndPokerDBSNGQueuesTable* sngQueues, tndpokerlib::CTndPokerCurrencyFormatter* formatter)
    : m_sngQueues(sngQueues), m_formatter(formatter) {}

bool CDashboardWidgetControlLastPlayedTridora::LoadDefinition(const CTndVariant& data) {
  if (!CDashboardViewWidgetControlBase::LoadDefinition(data)) return false;
  if (const CTndVariant* layouts = TndRecord::MemberPointer(&data, "gameTypeObjectsLayouts"))
    m_gameTypeObjectsLayouts = layouts;
  void* found = nullptr;
  if (Provider() == nullptr || !Provider()->QueryInterface(kDashboardWidgetProviderLastPlayedGameInterfaceId, &found))
    return false;
  m_lastPlayed = static_cast<IDashboardWidgetProviderLastPlayedGame*>(found);
  return true;
}

void CDashboardWidgetControlLastPlayedTridora::OnLayoutCreated(libvint::IStage*, int32_t, SLayout& layout) {
  static_cast<STridoraLayout&>(layout).buyIn = dynamic_cast<libvint::CTextField*>(FindUnder(layout, "TextBuyInValue"));
}

void CDashboardWidgetControlLastPlayedTridora::RefreshContent() {
  CDashboardViewWidgetControlBase::RefreshContent();
  auto* layout = static_cast<STridoraLayout*>(CurrentLayout());
  if (layout == nullptr || m_lastPlayed == nullptr) return;
  const uint32_t id = m_lastPlayed->GetGameId();
  if (id != m_shownGameId) {
    tndpokerlib::TndSngQueueRecordPtr queue = m_sngQueues != nullptr && id != 0 ? m_sngQueues->GetQueue(id) : nullptr;
    if (!queue) {
      m_shownGameId = 0;
    } else {
      if (layout->buyIn != nullptr && m_formatter != nullptr)
        layout->buyIn->SetText(m_formatter->FormatAmount(static_cast<int64_t>(queue->GetBuyIn()), 0));
      ApplyGameTypeLayout(queue->GetTournamentTags());
      m_shownGameId = id;
    }
  }
  layout->root->SetTouchable(layout->root->IsTouchable() && m_shownGameId != 0);
  layout->root->SetVisible(m_shownGameId != 0);
}

void CDashboardWidgetControlLastPlayedTridora::ApplyGameTypeLayout(const TndVariantVector& tags) {
  if (m_gameTypeObjectsLayouts == nullptr) return;
  const CTndVariant* chosen = nullptr;
  for (const TndVariantPtr& tag : tags) {
    const TTndString<char> name =
        tag && tag->GetType() == CTndVariant::TYPE_STRING ? tag->GetStringRef() : TTndString<char>();
    if ((chosen = TndRecord::MemberPointer(m_gameTypeObjectsLayouts, name.c_str())) != nullptr) break;
  }
  if (chosen == nullptr) chosen = TndRecord::MemberPointer(m_gameTypeObjectsLayouts, "default");
  const int32_t orientation = libvint::CDevice::GetInstance()->GetOrientation();
  const CTndVariant* objects = TndRecord::MemberPointer(chosen, orientation == 2 ? "landscape" : "portrait");
  // Only lists of records with an "id" restyle anything.
  if (objects == nullptr || objects->GetType() != CTndVariant::TYPE_VECTOR) return;
  for (const TndVariantPtr& entry : objects->GetVector()) {
    if (!entry || entry->GetType() != CTndVariant::TYPE_MAP) continue;
    const CTndVariant* objectId = TndRecord::MemberPointer(entry.get(), "id");
    if (objectId == nullptr || objectId->GetType() != CTndVariant::TYPE_STRING) continue;
    auto* object = dynamic_cast<libvint::CDisplayObject*>(
        Stage()->FindObjectByNameUnder(objectId->GetStringRef(), CurrentLayout()->root.get()));
    if (object != nullptr) object->LoadDefinition(*entry);
  }
}

int32_t CDashboardWidgetControlLastPlayedTridora::OnClick() {
  if (GetClickMessageId() <= 0 || m_shownGameId == 0) return 0;
  const CTndVariant& param = ClickMessageParam();
  CTndVariant payload = CTndVariant().SetUInt64(m_shownGameId);
  if (param.GetType() == CTndVariant::TYPE_MAP && TndRecord::MemberPointer(&param, "selectGameId")) {
    payload = CTndVariant();
    payload.SetKey("selectGameId", CTndVariant().SetUInt64(m_shownGameId));
  }
  PostClickMessage(GetClickMessageId(), payload);
  return 0;
}

int32_t CDashboardWidgetControlLastPlayedTridora::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                            const CTndVariant& data) {
  if ((id == tndpokerlib::VRM_TNDPOKERLIB_DB_SNG_QUEUE_RULES_UPDATED ||
       id == tndpokerlib::VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_LIST_LOADED) &&
      IsShown() && CurrentLayout() != nullptr && m_lastPlayed != nullptr &&
      m_lastPlayed->GetGameId() != m_shownGameId) {
    tndpokerlib::CTndStageLock lock(Stage());
    RefreshContent();
  }
  return CDashboardViewWidgetControlBase::OnMessage(sender, id, data);
}
