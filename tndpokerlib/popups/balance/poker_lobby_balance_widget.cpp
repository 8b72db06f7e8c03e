#include "tndpokerlib/popups/balance/poker_lobby_balance_widget.h"

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {
constexpr uint32_t kClick = 514;
}  // namespace

bool TndIsBalanceShown(ITndCommonDBUserSettingsTable* settings) {
  CTndVariant value;
  if (settings == nullptr || !settings->GetValue("showBalance", value)) return true;
  return value.ToBool();
}

CTndPokerLobbyBalanceWidget::CTndPokerLobbyBalanceWidget()
    : m_balance(FindTable<ITndPokerDBBalanceTable>(TndGetPokerDataStore(), kBalanceTableGuid)),
      m_settings(FindTable<ITndCommonDBUserSettingsTable>(TndGetPokerDataStore(), kUserSettingsTableGuid)) {}

// Its owner ends it with its stages, which may already be gone: it touches none.
CTndPokerLobbyBalanceWidget::~CTndPokerLobbyBalanceWidget() = default;

bool CTndPokerLobbyBalanceWidget::Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) {
  if (m_balance == nullptr || !parent || parent->GetStage() == nullptr || parent->GetName().empty() ||
      TndIsStageRoot(parent.get())) {
    return false;
  }
  m_name = parent->GetName();
  m_stage = parent->GetStage();
  BindLayout(m_stage);
  if (Current() != nullptr) {
    m_shown = false;
    TndSetShown(Current()->root, false);
  }
  return true;
}

void CTndPokerLobbyBalanceWidget::BindLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_layouts.Bind(stage, [&](SParts& parts) {
    parts.root = TndFindStageChild(stage, m_name, "");
    if (parts.root == nullptr) return false;
    if (const CTndVariant* use = TndRecord::MemberPointer(parts.root->GetTag(), "useShowBalanceSetting"))
      m_useShowBalanceSetting = use->ToBool();
    parts.balanceText = TndTextFieldOf(TndFindStageChild(stage, m_name, "BalanceText"));
    parts.hiddenIndicator = TndFindStageChild(stage, m_name, "HiddenIndicator");
    parts.openedIndicator = TndFindStageChild(stage, m_name, "OpenedIndicator");
    return true;
  });
}

bool CTndPokerLobbyBalanceWidget::Show(bool show) {
  if (m_stage == nullptr || Current() == nullptr || show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    BindLayout(m_stage);
    UpdateBalanceText();
    UpdateOpenedIndicator();
    TndSetShown(Current()->root, true);
  } else {
    TndSetShown(Current()->root, false);
    if (m_popupOpen) TndPostThroughStage(m_stage, VRM_TNDPOKERLIB_HIDE_BALANCE_POPUP, CTndVariant());
  }
  m_shown = show;
  return true;
}

void CTndPokerLobbyBalanceWidget::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  BindLayout(stage);
  UpdateBalanceText();
  UpdateOpenedIndicator();
  if (Current() != nullptr) TndSetShown(Current()->root, true);
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerLobbyBalanceWidget::GetRootObject() {
  return Current() != nullptr && Current()->root != nullptr ? Current()->root->GetSharedPtr() : nullptr;
}

// Without a hidden indicator the amount shows, or nothing while the player
// hides it; the text never carries a placeholder in place of the amount.
void CTndPokerLobbyBalanceWidget::UpdateBalanceText() {
  SParts* parts = Current();
  if (m_stage == nullptr || parts == nullptr || parts->balanceText == nullptr) return;
  const bool show = !m_useShowBalanceSetting || TndIsBalanceShown(m_settings);
  CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
  const int64_t balance = m_balance != nullptr ? m_balance->GetEurAmount() : 0;
  if (show) {
    parts->balanceText->SetText(formatter != nullptr ? formatter->FormatEuro(balance, 0) : TTndString<char>());
  } else if (parts->hiddenIndicator == nullptr) {
    parts->balanceText->SetText("");
  }
  if (parts->hiddenIndicator != nullptr) {
    parts->hiddenIndicator->SetVisible(!show);
    parts->balanceText->SetVisible(show);
  }
}

void CTndPokerLobbyBalanceWidget::UpdateOpenedIndicator() {
  SParts* parts = Current();
  if (parts != nullptr && parts->openedIndicator != nullptr)
    parts->openedIndicator->SetAlpha(m_popupOpen ? 0.0f : 1.0f);
}

int32_t CTndPokerLobbyBalanceWidget::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr || Current() == nullptr) return -1;
  if (id == VRM_TNDPOKERLIB_BALANCE_POPUP_SHOWN || id == VRM_TNDPOKERLIB_BALANCE_POPUP_HIDDEN) {
    m_popupOpen = id == VRM_TNDPOKERLIB_BALANCE_POPUP_SHOWN;
    const CTndStageLock lock(m_stage);
    UpdateOpenedIndicator();
    return -1;
  }
  if (sender != nullptr) {
    if (id != kClick || !TndIsSender(sender, Current()->root)) return -1;
    TndPostThroughStage(m_stage, m_popupOpen ? VRM_TNDPOKERLIB_HIDE_BALANCE_POPUP : VRM_TNDPOKERLIB_SHOW_BALANCE_POPUP,
                        CTndVariant());
    return 0;
  }
  if (id == VRM_TNDPOKERLIB_XMPP_USER_CONNECTED) {
    Show(true);
  } else if (id == VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    Show(false);
  } else if (id == VRM_TNDPOKERLIB_DB_BALANCE_UPDATED || (id == VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED &&
                                                          TndRecord::MemberPointer(data, "showBalance") != nullptr)) {
    const CTndStageLock lock(m_stage);
    UpdateBalanceText();
  }
  return -1;
}

}  // namespace tndpokerlib
