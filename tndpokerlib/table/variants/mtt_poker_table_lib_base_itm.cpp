#include <mutex>

#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_hand_history_table.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/tournament/mtt_itm_bubble_table_animation_view.h"
#include "tndpokerlib/table/variants/mtt_poker_table_lib_base.h"
#include "tndpokerlib/table/variants/mtt_table_internal.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

bool IsFilledContainer(const CTndVariant& value) {
  const int32_t type = value.GetType();
  return (type == CTndVariant::TYPE_VECTOR || type == CTndVariant::TYPE_MAP) && value.Count() > 0;
}

ITndPokerDBHandHistoryTable* HandHistory() {
  return FindTable<ITndPokerDBHandHistoryTable>(TndGetPokerDataStore(), kHandHistoryTableGuid);
}

}  // namespace

void CMttPokerTableLibBase::OnInMoneyStatus(const CTndVariant& message) {
  if (IsRailOrReplay()) return;
  const CTndVariant* status = MemberPointer(message, "payLoad");
  if (status == nullptr) return;
  m_inTheMoney = mtt::BoolOf(*status, "inthemoney", false);
  m_onTheBubble = mtt::BoolOf(*status, "onthebubble", false);
  const CTndPokerTableSettingsCache& settings = GetSettingsCache();
  if (m_inTheMoney && settings.IsItmBubbleEnabled()) {
    PostTableMessage(VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_STEP);
  } else if (m_inTheMoney && settings.IsItmCoinRainEnabled()) {
    PostTableMessage(VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW);
  } else if (!m_inTheMoney && m_onTheBubble && settings.IsItmBubbleEnabled()) {
    PostTableMessage(VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_SHOW);
  }
}

void CMttPokerTableLibBase::OnSettingsChanged(const CTndVariant& changes) {
  if (IsRailOrReplay() || !(m_inTheMoney || m_onTheBubble)) return;
  const CTndPokerTableSettingsCache& settings = GetSettingsCache();
  if (const CTndVariant* bubble = MemberPointer(changes, "mttITMBubbleAnimations")) {
    if (bubble->ToBool()) {
      DropCall(m_itmReleaseCall);
      if (m_onTheBubble) PostTableMessage(VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_SHOW);
      return;
    }
    PostTableMessage(VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_HIDE);
    if (!settings.IsItmCoinRainEnabled()) {
      DropCall(m_itmReleaseCall);
      m_itmReleaseCall = PostLater(VRM_TNDPOKERLIB_MTT_ITM_RELEASE_DUE, kItmReleaseDelayMs, 1);
    }
    return;
  }
  const CTndVariant* rain = MemberPointer(changes, "mttITMCoinRainAnimation");
  if (rain == nullptr) return;
  if (rain->ToBool()) {
    DropCall(m_itmReleaseCall);
    if (m_inTheMoney) PostTableMessage(VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW);
    return;
  }
  PostTableMessage(VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_HIDE);
  if (!settings.IsItmBubbleEnabled()) {
    DropCall(m_itmReleaseCall);
    m_itmReleaseCall = PostLater(VRM_TNDPOKERLIB_MTT_ITM_RELEASE_DUE, kItmReleaseDelayMs, 1);
  }
}

void CMttPokerTableLibBase::ReleaseItmAnimations() {
  if (m_bubble) {
    CTndStageLock lock(GetUILayoutStage());
    m_bubble->Show(false);
  }
  if (m_coinRain) {
    CTndStageLock lock(GetUILayoutStage());
    m_coinRain->Show(false);
  }
  if (m_itmAssetGroup.empty()) return;
  if (auto* assets = libvint::TndFindAssetsManager()) {
    assets->RemoveGroupResourcesByName(m_itmAssetGroup, false);
  }
}

void CMttPokerTableLibBase::ReleaseItmAnimationsIfDisabled() {
  DropCall(m_itmReleaseCall);
  const CTndPokerTableSettingsCache& settings = GetSettingsCache();
  if (!settings.IsItmBubbleEnabled() && !settings.IsItmCoinRainEnabled()) ReleaseItmAnimations();
}

void CMttPokerTableLibBase::StartCoinRain() {
  if (m_inTheMoney && GetSettingsCache().IsItmCoinRainEnabled()) {
    PostTableMessage(VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW);
  }
}

void CMttPokerTableLibBase::OnBounties(const CTndVariant& payload) {
  if (IsMysteryProgressive()) {
    if (const CTndVariant* list = MemberPointer(payload, "mpko")) {
      PostTableMessage(VRM_TNDPOKERLIB_TABLE_JPPKO_BOUNTIES_UPDATED, *list);
    }
  } else if (const CTndVariant* list = MemberPointer(payload, "d")) {
    PostTableMessage(VRM_TNDPOKERLIB_TABLE_BOUNTIES_UPDATED, *list);
  }
  m_bounties = payload;
  m_hasBounties = IsFilledContainer(payload);
}

void CMttPokerTableLibBase::OnBountyReveal(const CTndVariant& payload) {
  if (!IsMysteryProgressive()) return;
  const CTndVariant* instance = MemberPointer(payload, "instance");
  const CTndVariant* tableId = MemberPointer(payload, "tid");
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  if (instance == nullptr || tableId == nullptr || !parameters) return;
  // "tid" is the table id, as in every other table message.
  if (instance->ToString() != GetInstanceId() || !tableId->IsNumber() || tableId->ToUInt64() != parameters->tableId) {
    return;
  }
  const CTndVariant* eliminations = MemberPointer(payload, "eliminations");
  if (eliminations == nullptr) return;
  PostTableMessage(VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_ELIMINATION, *eliminations);
  CTndPokerDataTableState* state = GetDataTableState();
  if (ITndPokerDBHandHistoryTable* history = HandHistory(); history != nullptr && state != nullptr) {
    history->SetHandBountyReveal(state->GetHandId(), *eliminations);
  }
}

int32_t CMttPokerTableLibBase::UpdateBounties(const CTndVariant& bounties) {
  const int32_t count = CTndPokerTableBase::UpdateBounties(bounties);
  m_hasBounties = count > 0;
  return count;
}

int32_t CMttPokerTableLibBase::UpdateJPPKOBounties(const CTndVariant& bounties) {
  // The core answers 0 when the seats took the list, 1 when it refused it.
  const int32_t result = CTndPokerTableBase::UpdateJPPKOBounties(bounties);
  m_hasBounties = result == 0;
  return result;
}

int32_t CMttPokerTableLibBase::GetThemedBackground(const CTndVariant& record) {
  CTndVariant tournament;
  if (IsMysteryProgressive() && ReadTournament(tournament)) {
    int64_t id = 0;
    if (!mtt::ReadInt64(MemberPointer(tournament, "themedBackground"), true, true, id) || id == 0) {
      id = m_defaultMysteryBackground;
    }
    if (id > 0) {
      if (CPokerTableParameters* parameters = MutableTableParameters()) {
        parameters->mttBackgroundId = static_cast<uint32_t>(id);
      }
      return static_cast<int32_t>(id);
    }
  }
  return CTndPokerTableBase::GetThemedBackground(record);
}

void CMttPokerTableLibBase::StoreHandMessage(const CTndObject& message) {
  ITndPokerDBHandHistoryTable* history = HandHistory();
  CTndPokerDataTableState* state = GetDataTableState();
  const uint64_t handId = state != nullptr ? state->GetHandId() : 0;
  if (history == nullptr || history->HasHand(handId, false)) {
    CTndPokerTableBase::StoreHandMessage(message);
    return;
  }
  const CTndVariant body(message.GetEntries());
  const CTndVariant* tags = MemberPointer(body, "tags");
  const CTndVariant* payload = MemberPointer(body, "payLoad");
  const bool opening = tags != nullptr && tags->GetType() == CTndVariant::TYPE_VECTOR && payload != nullptr &&
                       payload->GetType() == CTndVariant::TYPE_MAP && MemberPointer(*payload, "hid") != nullptr &&
                       MemberPointer(*payload, "p") != nullptr;
  if (!opening) return;
  CTndObject stored(&message.GetEntries());
  if (IsFilledContainer(m_bounties)) {
    CTndVariant data;
    data.SetType(CTndVariant::TYPE_MAP);
    data.SetKey("background", GetThemedBackground(CTndVariant()));
    data.SetKey("mysteryProgressive", IsMysteryProgressive());
    data.SetKey("bounties", m_bounties);
    stored.Set("__mttData", data);
  }
  // The core hands it to the hand history.
  CTndPokerTableBase::StoreHandMessage(stored);
}

}  // namespace tndpokerlib
