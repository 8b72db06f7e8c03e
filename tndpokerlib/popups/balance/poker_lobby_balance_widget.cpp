#include "tndpokerlib/popups/balance/poker_lobby_balance_widget.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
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
// Unbounded: the amount's own width, not the field's box.
constexpr int32_t kMeasureBox = 1 << 20;
// "€1.23M": the amount's compact kind.
constexpr int32_t kCompactAmountKind = 4;

int32_t LayoutWidthOf(const libvint::CDisplayObject& object) {
  const libvint::CLayoutParams* params = object.GetLayoutParams();
  if (params != nullptr && params->m_layoutWidth > 0) return params->m_layoutWidth;
  return object.GetWidth();
}

int32_t LeftMarginOf(const libvint::CDisplayObject& object) {
  const libvint::CLayoutParams* params = object.GetLayoutParams();
  return params != nullptr ? params->m_leftMargin : 0;
}

int32_t RightMarginOf(const libvint::CDisplayObject& object) {
  const libvint::CLayoutParams* params = object.GetLayoutParams();
  return params != nullptr ? params->m_rightMargin : 0;
}

// The width the amount may take: the plate's, less the text's margin on the
// left and the same again beside the opened indicator on the right.
int32_t TextRoom(const CTndPokerLobbyBalanceWidget::SParts& parts) {
  const int32_t margin = LeftMarginOf(*parts.balanceText);
  int32_t room = LayoutWidthOf(*parts.root) - 2 * margin;
  if (parts.openedIndicator != nullptr)
    room -= LayoutWidthOf(*parts.openedIndicator) + RightMarginOf(*parts.openedIndicator);
  return room;
}

int32_t TextWidth(libvint::CTextField& field) {
  libvint::STextMeasureRequest request;
  request.width = kMeasureBox;
  request.height = kMeasureBox;
  if (!field.MeasureText(field.GetText(), request)) return 0;
  return request.bounds.right - request.bounds.left;
}

// The largest size from the designed one down to `smallest` at which the
// text fits; false, at `smallest`, when none does.
bool ShrinkToFit(libvint::CTextField& field, uint16_t designed, uint16_t smallest, int32_t room) {
  field.SetFontSize(designed);
  int32_t width = TextWidth(field);
  uint16_t size = designed;
  while (width > room && size > smallest) {
    // The width follows the size nearly in proportion: a guess, then steps.
    const auto guess = static_cast<uint16_t>(static_cast<int64_t>(size) * room / width);
    size = std::max<uint16_t>(smallest, std::min<uint16_t>(static_cast<uint16_t>(size - 1), guess));
    field.SetFontSize(size);
    width = TextWidth(field);
  }
  return width <= room;
}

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
    if (parts.balanceText != nullptr && parts.designFontSize == 0)
      parts.designFontSize = parts.balanceText->GetFontSize();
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
    FitBalanceText(*parts, balance);
  } else if (parts->hiddenIndicator == nullptr) {
    parts->balanceText->SetText("");
  }
  if (parts->hiddenIndicator != nullptr) {
    parts->hiddenIndicator->SetVisible(!show);
    parts->balanceText->SetVisible(show);
  }
}

void CTndPokerLobbyBalanceWidget::FitBalanceText(SParts& parts, int64_t balance) {
  libvint::CTextField& field = *parts.balanceText;
  const int32_t room = TextRoom(parts);
  if (parts.designFontSize == 0 || room <= 0 || field.GetText().empty()) return;
  const auto smallest = static_cast<uint16_t>(std::max(1, parts.designFontSize / 2));
  if (ShrinkToFit(field, parts.designFontSize, smallest, room)) return;
  CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
  if (formatter == nullptr) return;
  // Whole units, which the compact form takes.
  field.SetText(formatter->FormatEuro(balance / 100 * 100, kCompactAmountKind));
  ShrinkToFit(field, parts.designFontSize, smallest, room);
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
