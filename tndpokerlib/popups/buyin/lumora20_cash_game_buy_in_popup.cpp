#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/popups/buyin/lumora20_cash_game_buy_in_popup.h"

#include <cerrno>
#include <cstdlib>

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/tablecore/poker_table.h"

namespace tndpokerlib {

namespace {

using libvint::CDisplayObject;
using TndRecord::Member;
using TndRecord::MemberPointer;

constexpr uint32_t kClick = 514;

bool IsFilled(const CTndVariant& value) {
  return (TndRecord::IsArray(value) || TndRecord::IsMap(value)) && value.Count() > 0;
}

}  // namespace

CLumora20CashGameBuyInPopup::CLumora20CashGameBuyInPopup(ITndPokerTable* table) : CTndPokerCashGameBuyInPopup(table) {}

CLumora20CashGameBuyInPopup::~CLumora20CashGameBuyInPopup() {
  m_backgroundLoader.reset();
  m_stakesThemedData.clear();
}

bool CLumora20CashGameBuyInPopup::LoadConfiguration(const CTndVariant& record, const CTndVariant& definitions) {
  if (!CTndPokerCashGameBuyInPopup::LoadConfiguration(record, definitions)) return false;
  if (const CTndVariant* normal = MemberPointer(record, "colorResumeResetItemNormal"))
    m_resumeResetNormalColor = static_cast<uint32_t>(normal->ToInt64());
  if (const CTndVariant* selected = MemberPointer(record, "colorResumeResetItemSelected"))
    m_resumeResetSelectedColor = static_cast<uint32_t>(selected->ToInt64());
  if (const CTndVariant* title = MemberPointer(record, "langIdRebuyByLowStack")) m_rebuyByLowStackTitle = *title;
  if (const CTndVariant* title = MemberPointer(record, "langIdRebuyByUser")) m_rebuyByUserTitle = *title;
  const CTndVariant& themes = Member(record, "stakesThemedData");
  if (TndRecord::IsMap(themes)) {
    for (const auto& [key, value] : themes.GetMap()) {
      // Keys are amounts in cents written in decimal; others name nothing.
      errno = 0;
      char* end = nullptr;
      const long long amount = std::strtoll(key.c_str(), &end, 10);
      if (end == key.c_str() || *end != '\0' || errno == ERANGE || !value) continue;
      m_stakesThemedData[amount] = *value;
    }
  }
  const CTndVariant& background = Member(record, "textureRebuyBackground");
  m_rebuyBackgroundAssets = IsFilled(background) ? background : CTndVariant();
  return true;
}

void CLumora20CashGameBuyInPopup::BindExtraChildren(libvint::IStage* stage, SChildren* children) {
  auto* c = static_cast<SLumoraChildren*>(children);
  if (stage == nullptr || c == nullptr) return;
  c->buyInDecorations = TndCollectNumberedChildren(stage, m_name, "ContainerOperationTypeBuyIn", 0);
  c->rebuyDecorations = TndCollectNumberedChildren(stage, m_name, "ContainerOperationTypeRebuy", 0);
  c->rebuyBackground = dynamic_cast<libvint::CImage*>(TndFindStageChild(stage, m_name, "ImageBackgroundRebuy"));
  c->rebuyTitle = dynamic_cast<libvint::CTextField*>(TndFindStageChild(stage, m_name, "TextRebuyTitle"));
  c->resumeResetContainer = TndFindStageChild(stage, m_name, "ContainerResumeReset");
  c->resumeButton = TndFindStageChild(stage, m_name, "ButtonResume");
  c->resetButton = TndFindStageChild(stage, m_name, "ButtonReset");
  c->resumeIndicator = TndFindStageChild(stage, m_name, "IndicatorResume");
  c->resetIndicator = TndFindStageChild(stage, m_name, "IndicatorReset");
  c->buyInValueLabel = dynamic_cast<libvint::CTextField*>(TndFindStageChild(stage, m_name, "TextLabelBuyInValue"));
  for (CDisplayObject* button : {c->resumeButton, c->resetButton})
    if (button != nullptr) button->SetTouchable(true);
}

bool CLumora20CashGameBuyInPopup::Show(bool show) {
  CTndStageLock lock(m_stage);
  const bool changed = CTndPokerCashGameBuyInPopup::Show(show);
  if (changed && !show) m_resumeResetChoice = -1;
  return changed;
}

void CLumora20CashGameBuyInPopup::ApplyStakeTheme() {
  if (m_stakesThemedData.empty() || m_stage == nullptr) return;
  const int64_t minimum = static_cast<int64_t>(m_cashGame.minimumBuyIn);
  // The exact stake, else the greatest below it, else the smallest.
  auto entry = m_stakesThemedData.upper_bound(minimum);
  if (entry == m_stakesThemedData.begin()) {
    entry = m_stakesThemedData.begin();
  } else {
    --entry;
  }
  const CTndVariant& properties = Member(entry->second, "objectsProperties");
  const CTndVariant* list = &properties;
  if (TndRecord::IsMap(properties))
    list = &Member(properties, libvint::CDevice::GetInstance()->GetOrientation() == 2 ? "landscape" : "portrait");
  for (const TndVariantPtr& element : TndRecord::Elements(*list)) {
    if (!element || !TndRecord::IsMap(*element)) continue;
    const TTndString<char>& id = TndRecord::Text(Member(*element, "id"));
    if (id.empty()) continue;
    if (auto* object = dynamic_cast<CDisplayObject*>(m_stage->FindObjectByName(id.c_str())))
      object->LoadDefinition(*element);
  }
}

void CLumora20CashGameBuyInPopup::UpdateGameTexts() {
  CTndPokerCashGameBuyInPopup::UpdateGameTexts();
  SLumoraChildren* c = Extra();
  if (m_cashGame.id == 0 || c == nullptr) return;
  if (c->buyInValueLabel != nullptr)
    c->buyInValueLabel->SetText(Amount(static_cast<int64_t>(m_cashGame.minimumBuyIn), 3));
  ApplyStakeTheme();
  if (m_mode != 1 || m_rebuyBackgroundAssets.GetType() == CTndVariant::TYPE_EMPTY || m_backgroundLoader) return;
  if (c->rebuyBackground != nullptr && !c->rebuyBackground->GetTexture()) {
    m_backgroundLoader = std::make_unique<CCachedAssetsLoadingHelper>();
    m_backgroundLoader->SetOwner(c->rebuyBackground, m_stage);
    m_backgroundLoader->SetTextures(m_rebuyBackgroundAssets);
    if (!m_backgroundLoader->Start()) m_backgroundLoader.reset();
  }
  const CTndVariant& title = IsOpenedByLowStack() ? m_rebuyByLowStackTitle : m_rebuyByUserTitle;
  if (c->rebuyTitle != nullptr && title.GetType() == CTndVariant::TYPE_STRING)
    c->rebuyTitle->SetLangIdText(title.GetStringRef());
}

void CLumora20CashGameBuyInPopup::UpdatePaymentSection() {
  CTndPokerCashGameBuyInPopup::UpdatePaymentSection();
  SLumoraChildren* c = Extra();
  if (c == nullptr) return;
  if (c->inputText != nullptr) c->inputText->SetText(Amount(GetMinimumAmount(), 3));
  for (CDisplayObject* decoration : c->buyInDecorations) TndSetShown(decoration, m_mode == 0);
  for (CDisplayObject* decoration : c->rebuyDecorations) TndSetShown(decoration, m_mode == 1);
  if (c->resumeResetContainer == nullptr) return;
  const bool choice = m_mode == 0 && GetMinimumAmount() != m_maxToBuy;
  c->resumeResetContainer->SetVisible(choice);
  if (choice) SelectResumeOrReset(m_resumeResetChoice == -1 ? 0 : m_resumeResetChoice);
}

void CLumora20CashGameBuyInPopup::SelectResumeOrReset(int32_t choice) {
  if (m_mode == 1 || (choice != 0 && choice != 1)) return;
  SLumoraChildren* c = Extra();
  if (c != nullptr) {
    if (c->resumeButton != nullptr)
      c->resumeButton->SetColor(choice == 0 ? m_resumeResetSelectedColor : m_resumeResetNormalColor);
    if (c->resetButton != nullptr)
      c->resetButton->SetColor(choice == 1 ? m_resumeResetSelectedColor : m_resumeResetNormalColor);
    TndSetShown(c->resumeIndicator, choice == 0);
    TndSetShown(c->resetIndicator, choice == 1);
    if (c->inputText != nullptr) c->inputText->SetText(Amount(choice == 1 ? GetMinimumAmount() : m_maxToBuy, 3));
  }
  m_resumeResetChoice = choice;
}

int64_t CLumora20CashGameBuyInPopup::GetChosenAmount() {
  if (m_mode == 0 && m_resumeResetChoice == 0) return m_maxToBuy;
  return CTndPokerCashGameBuyInPopup::GetChosenAmount();
}

int32_t CLumora20CashGameBuyInPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (CTndPokerCashGameBuyInPopup::OnMessage(sender, id, data) == 0) return 0;
  if (!m_shown) return -1;
  SLumoraChildren* c = Extra();
  if (id == kClick && sender != nullptr && c != nullptr && sender->GetStage() == m_stage) {
    const bool resume = TndIsSender(sender, c->resumeButton);
    if (!resume && !TndIsSender(sender, c->resetButton)) return -1;
    CTndStageLock lock(m_stage);
    SelectResumeOrReset(resume ? 0 : 1);
    return 0;
  }
  if ((id == libvint::VRM_LIBVINT_ASSETS_LOADED || id == libvint::VRM_LIBVINT_ASSETS_CANCELED) && sender == nullptr &&
      m_backgroundLoader && data.ToInt64() == m_backgroundLoader->GetRequestId()) {
    m_backgroundLoader.reset();
    return 0;
  }
  return -1;
}

}  // namespace tndpokerlib
