#include "tndpokerlib/table/actions/poker_table_player_enter_bet_calculator_view.h"

#include <algorithm>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/actions/bet_amount_text.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/poker_table_settings_cache.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/tablecore/table_values.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;
constexpr int32_t kInputForm = 6;
// Big-blind values without their suffix.
constexpr int32_t kBigBlindsWithoutSuffix = 3;

bool Is(libvint::IDisplayObject* sender, const std::weak_ptr<libvint::CDisplayObject>& part) {
  const auto locked = part.lock();
  return locked && sender == locked.get();
}

void Enable(const std::weak_ptr<libvint::CDisplayObject>& part, bool enabled) {
  if (const auto locked = part.lock()) locked->SetEnabled(enabled);
}

}  // namespace

CTndPokerTablePlayerEnterBetCalculatorView::~CTndPokerTablePlayerEnterBetCalculatorView() = default;

bool CTndPokerTablePlayerEnterBetCalculatorView::Create(const std::shared_ptr<libvint::IDisplayObject>& object,
                                                        const CTndVariant&) {
  const std::shared_ptr<libvint::CDisplayObject> root = TndViewObject(object);
  if (!root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  m_stage = root->GetStage();
  m_name = root->GetName();
  const CTndStageLock lock(m_stage);
  root->SetVisible(false);
  return true;
}

void CTndPokerTablePlayerEnterBetCalculatorView::BindStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SKeypadControls>& slot = m_controlsByStage[stage];
  if (!slot) slot = std::make_unique<SKeypadControls>();
  SKeypadControls& controls = *slot;
  const std::shared_ptr<libvint::CDisplayObject> root =
      controls.bound ? nullptr : TndViewFindOnStageShared(stage, m_name);
  if (root) {
    controls.bound = true;
    controls.root = root;
    const auto under = [&](const TTndString<char>& suffix) {
      return std::dynamic_pointer_cast<libvint::CDisplayObject>(
          stage->FindObjectByNameUnderShared(m_name + suffix, root.get()));
    };
    controls.close = under("ButtonClose");
    controls.decrease = under("ButtonBetDecrease");
    controls.increase = under("ButtonBetIncrease");
    controls.decimal = under("ButtonDecimal");
    controls.erase = under("ButtonDelete");
    controls.submit = under("ButtonSubmit");
    for (int32_t i = 0;; ++i) {
      const auto digit = under(TTndString<char>::Format("ButtonDigit%d", i));
      if (!digit) break;
      controls.digits.push_back(digit);
    }
    controls.valueText = std::dynamic_pointer_cast<libvint::CTextField>(under("TextBetValue"));
  }
  m_controls = &controls;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTablePlayerEnterBetCalculatorView::GetRootObject() {
  return m_controls ? m_controls->root.lock() : nullptr;
}

void CTndPokerTablePlayerEnterBetCalculatorView::SetRange(int64_t minimum, int64_t maximum, int64_t step) {
  m_minimum = minimum;
  m_maximum = maximum;
  m_step = step;
}

bool CTndPokerTablePlayerEnterBetCalculatorView::InBigBlinds() const {
  return m_table != nullptr && m_table->IsAmountInBigBlinds(false);
}

void CTndPokerTablePlayerEnterBetCalculatorView::SetAmount(int64_t amount) {
  m_amount = amount;
  UpdateAmountText();
  UpdateButtons();
}

void CTndPokerTablePlayerEnterBetCalculatorView::UpdateAmountText() {
  const auto text = m_controls ? m_controls->valueText.lock() : nullptr;
  if (!text) return;
  text->SetText(InBigBlinds() ? m_entry + " BB" : m_entry);
}

void CTndPokerTablePlayerEnterBetCalculatorView::UpdateButtons() {
  if (m_controls == nullptr) return;
  Enable(m_controls->submit, m_amount >= m_minimum);
  Enable(m_controls->erase, !m_entry.empty());
  Enable(m_controls->decrease, m_minimum < m_amount);
  Enable(m_controls->increase, m_amount < m_maximum);
  Enable(m_controls->decimal, m_entry.find('.') == TTndString<char>::npos);
}

int64_t CTndPokerTablePlayerEnterBetCalculatorView::ParseEntry() const {
  if (m_entry.empty() || m_table == nullptr) return 0;
  STndBetAmountContext context;
  const auto parameters = m_table->GetTableParameters();
  context.tournament = parameters && parameters->IsTournament();
  context.playInCents = !context.tournament && m_table->GetSettingsCache().GetPlayInCents();
  context.inBigBlinds = InBigBlinds();
  context.bigBlindForDisplay = m_table->GetBigBlindForDisplay();
  context.maximum = m_maximum;
  int64_t result = TndParseBetAmount(m_entry, context);
  if (context.inBigBlinds) result = std::max(result, m_minimum);
  return result;
}

bool CTndPokerTablePlayerEnterBetCalculatorView::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    BindStage(m_stage);
    m_amount = 0;
    m_entry.clear();
    UpdateAmountText();
    UpdateButtons();
  }
  if (const auto root = m_controls ? m_controls->root.lock() : nullptr) root->SetVisible(show);
  PostThroughStage(show ? VRM_TNDPOKERLIB_BET_CALCULATOR_SHOWN : VRM_TNDPOKERLIB_BET_CALCULATOR_HIDDEN, CTndVariant());
  m_shown = show;
  return true;
}

void CTndPokerTablePlayerEnterBetCalculatorView::SetOrientation(int32_t, int32_t) {
  const CTndStageLock lock(m_stage);
  if (const auto root = m_controls ? m_controls->root.lock() : nullptr) root->SetVisible(false);
}

void CTndPokerTablePlayerEnterBetCalculatorView::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  BindStage(stage);
  UpdateAmountText();
  UpdateButtons();
  if (const auto root = m_controls ? m_controls->root.lock() : nullptr) root->SetVisible(true);
}

void CTndPokerTablePlayerEnterBetCalculatorView::PostThroughStage(uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr) return;
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) stage->PostMessage(id, data);
}

void CTndPokerTablePlayerEnterBetCalculatorView::Type(char character) {
  if (m_entry.size() < kTndMaxBetEntryLength) m_entry.push_back(character);
  SetAmount(ParseEntry());
}

void CTndPokerTablePlayerEnterBetCalculatorView::SetSteppedAmount(int64_t amount) {
  m_entry = m_table ? m_table->FormatAmount(amount, kInputForm, kBigBlindsWithoutSuffix)
                    : TTndString<char>::Format("%lld", static_cast<long long>(amount));
  SetAmount(amount);
}

int32_t CTndPokerTablePlayerEnterBetCalculatorView::OnClick(libvint::IDisplayObject* sender) {
  const CTndStageLock lock(m_stage);
  if (Is(sender, m_controls->close)) {
    Show(false);
    return 0;
  }
  if (Is(sender, m_controls->erase)) {
    if (m_entry.empty()) return 0;
    m_entry.pop_back();
    SetAmount(ParseEntry());
    return 0;
  }
  if (Is(sender, m_controls->submit)) {
    CTndVariant amount;
    amount.SetInt64(m_amount);
    PostThroughStage(VRM_TNDPOKERLIB_BET_CALCULATOR_VALUE_ENTERED, amount);
    Show(false);
    return 0;
  }
  if (Is(sender, m_controls->decimal)) {
    if (m_entry.find('.') == TTndString<char>::npos) Type('.');
    return 0;
  }
  if (Is(sender, m_controls->decrease)) {
    SetSteppedAmount(std::max(TndSubtractSaturated(m_amount, m_step), m_minimum));
    return 0;
  }
  if (Is(sender, m_controls->increase)) {
    SetSteppedAmount(std::min(TndAddSaturated(m_amount, m_step), m_maximum));
    return 0;
  }
  for (size_t i = 0; i < m_controls->digits.size() && i < 10; ++i) {
    if (!Is(sender, m_controls->digits[i])) continue;
    Type(static_cast<char>('0' + i));
    return 0;
  }
  return -1;
}

int32_t CTndPokerTablePlayerEnterBetCalculatorView::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                              const CTndVariant&) {
  if (id != kClick || !m_shown || m_controls == nullptr || sender == nullptr) return -1;
  return OnClick(sender);
}

}  // namespace tndpokerlib
