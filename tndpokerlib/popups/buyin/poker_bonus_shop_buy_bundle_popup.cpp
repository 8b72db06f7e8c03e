#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/poker_bonus_shop_buy_bundle_popup.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "foundation/server_clock.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/ipoker_db_bonus_shop_bundles_table.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/popups/buyin/popup_stage_binding.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {

using libvint::CDisplayObject;
using TndRecord::Element;
using TndRecord::Member;
using TndRecord::MemberPointer;

constexpr uint32_t kClick = 514;
constexpr uint32_t kLanguageLoaded = 4108;
constexpr int32_t kMostUnits = 10;

TTndString<char> Localized(const char* id, int64_t number) {
  libvint::CLangLocalizer* localizer = TndLobbyLocalizer(nullptr);
  if (localizer == nullptr) return TTndString<char>();
  const TTndString<char> value = TTndString<char>::Format("%lld", static_cast<long long>(number));
  return TTndString<char>::FormatIndexedArgs(localizer->GetText(id, false).c_str(), value.c_str());
}

}  // namespace

CTndPokerBonusShopBuyBundlePopup::CTndPokerBonusShopBuyBundlePopup() {
  m_bundles = FindTable<ITndPokerDBBonusShopBundlesTable>(TndGetPokerDataStore(), kBonusShopBundlesTableGuid);
  m_balance = FindTable<ITndPokerDBBalanceTable>(TndGetPokerDataStore(), kBalanceTableGuid);
}

CTndPokerBonusShopBuyBundlePopup::~CTndPokerBonusShopBuyBundlePopup() { m_controls.Clear(); }

bool CTndPokerBonusShopBuyBundlePopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                              const CTndVariant&) {
  if (m_bundles == nullptr || m_balance == nullptr) {
    // Hidden all the same: a popup that cannot be made must not cover its stage.
    if (auto* object = dynamic_cast<CDisplayObject*>(root.get())) object->SetVisible(false);
    return false;
  }
  libvint::IStage* stage =
      TndCreateHiddenPopup(root, m_name, m_shown, [&](libvint::IStage* bound) { BindControls(bound); });
  if (stage == nullptr) return false;
  m_stage = stage;
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerBonusShopBuyBundlePopup::GetRootObject() {
  return TndBoundPopupRoot(Controls());
}

bool CTndPokerBonusShopBuyBundlePopup::Bind(libvint::IStage* stage, SControls& c) {
  auto find = [&](const char* suffix) { return TndFindStageChild(stage, m_name, suffix); };
  auto text = [&](const char* suffix) { return dynamic_cast<libvint::CTextField*>(find(suffix)); };
  c.root = find("");
  if (c.root == nullptr) return false;
  c.outerTouchArea = find("OuterTouchArea");
  c.minCounter = text("TextMinCounterValue");
  c.maxCounter = text("TextMaxCounterValue");
  c.slider = dynamic_cast<CSlider*>(find("Slider"));
  c.purchaseValue = text("TextPurchaseValue");
  c.description = text("TextDescription");
  c.cashGameStaticDesc = text("TextCashGameStaticDesc");
  c.submitButton = find("ButtonSubmit");
  c.cancelButton = find("ButtonCancel");
  for (CDisplayObject* target : {c.outerTouchArea, static_cast<CDisplayObject*>(c.minCounter),
                                 static_cast<CDisplayObject*>(c.maxCounter), c.submitButton, c.cancelButton})
    if (target != nullptr) target->SetTouchable(true);
  if (c.slider != nullptr) {
    c.sliderListener = libvint::CEventListener::Create("event_slider_change",
                                                       [this](libvint::IEvent* event) { OnSliderChange(event); });
    c.slider->AddEventListener(c.sliderListener);
  }
  return true;
}

void CTndPokerBonusShopBuyBundlePopup::BindControls(libvint::IStage* stage) {
  if (stage != nullptr) m_controls.Bind(stage, [&](SControls& controls) { return Bind(stage, controls); });
}

void CTndPokerBonusShopBuyBundlePopup::PostFromStage(uint32_t id, const CTndVariant& data) {
  TndPostFromPopupStage(m_stage, id, data);
}

void CTndPokerBonusShopBuyBundlePopup::Open(uint32_t bundleId) {
  if (m_stage == nullptr || m_shown || bundleId == 0) return;
  if (!m_bundles->HasBundles()) TndSendGetBundles();
  CTndStageLock lock(m_stage);
  BindControls(m_stage);
  m_bundleId = bundleId;
  m_quantity = 1;
  SControls* c = Controls();
  if (c != nullptr && c->slider != nullptr) c->slider->SetValue(1);
  m_quantity = 1;
  m_bundle = CTndVariant();
  m_bundles->GetBundle(static_cast<int32_t>(bundleId), m_bundle);
  if (const CTndVariant* price = MemberPointer(m_bundle, "price")) m_price = price->ToInt64();
  m_bonusPoints = m_balance->GetBonusPoints();
  ConfigureSlider();
  RefreshTexts();
  m_shown = true;
  if (c != nullptr && c->root != nullptr) c->root->SetVisible(true);
}

void CTndPokerBonusShopBuyBundlePopup::ConfigureSlider() {
  SControls* c = Controls();
  if (c == nullptr || c->slider == nullptr) return;
  // A price of 0 or below buys nothing: no division, one unit offered, no submit.
  const int64_t units = m_price > 0 ? m_bonusPoints / m_price : 0;
  const int32_t maximum = static_cast<int32_t>(std::clamp<int64_t>(units, 1, kMostUnits));
  c->slider->SetRange(1, maximum, 1);
  c->slider->SetValue(m_quantity);
}

void CTndPokerBonusShopBuyBundlePopup::OnSliderChange(libvint::IEvent* event) {
  SControls* c = Controls();
  if (event == nullptr || event->GetTarget() == nullptr || c == nullptr || c->slider == nullptr) return;
  m_quantity = static_cast<int32_t>(c->slider->GetValue());
  RefreshTexts();
}

void CTndPokerBonusShopBuyBundlePopup::RefreshTexts() {
  SControls* c = Controls();
  if (c == nullptr) return;
  TndSetFieldText(c->minCounter, "x1");
  if (c->slider != nullptr)
    TndSetFieldText(c->maxCounter, TTndString<char>::Format("x%lld", static_cast<long long>(c->slider->GetMaximum())));
  const int64_t total = static_cast<int64_t>(m_quantity) * m_price;
  if (CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter())
    TndSetFieldText(c->purchaseValue, formatter->FormatCredits(total, 10));
  const CTndVariant& items = Member(m_bundle, "items");
  const CTndVariant& item = Element(items, 0);
  const int64_t absolute = Member(item, "absoluteexpirytime").ToInt64();
  const int64_t validity = Member(item, "expirytime").ToInt64();
  const bool cashTicket = TndRecord::Text(Member(item, "itemtype")) == "cgticket";
  const int64_t flops = cashTicket ? Member(item, "reqturnover").ToInt64() : 0;
  const int64_t now = platform::clock::WallUnixSeconds() + TndServerClockOffset.load();
  int64_t remaining = 0;
  if (validity != 0) {
    remaining = absolute != 0 ? std::min(absolute, now + validity) - now : validity;
  } else if (absolute != 0) {
    remaining = absolute - now;
  }
  const int64_t days = remaining > 0 ? remaining / 86400 : 0;
  if (c->description != nullptr) {
    if (cashTicket && flops >= 1) {
      c->description->SetText(Localized("bonusShop.seeFlopsToUnlockMoney", flops));
      c->description->SetVisible(true);
    } else if (days > 0) {
      c->description->SetText(Localized("bonusShop.expires2", days));
      c->description->SetVisible(true);
    } else {
      c->description->SetVisible(false);
    }
  }
  if (c->cashGameStaticDesc != nullptr) {
    c->cashGameStaticDesc->SetVisible(cashTicket);
    if (cashTicket) c->cashGameStaticDesc->SetText(Localized("bonusShop.remainsActiveIfUsedInDays", days));
  }
  // A bundle with no price or no item is not for sale.
  const bool sellable = m_price > 0 && TndRecord::IsArray(items) && items.Count() > 0;
  if (c->submitButton != nullptr) c->submitButton->SetEnabled(sellable && total <= m_bonusPoints);
}

void CTndPokerBonusShopBuyBundlePopup::Purchase() {
  for (int32_t unit = 0; unit < m_quantity; ++unit) TndSendBuyBundle(m_bundleId);
  Show(false);
}

bool CTndPokerBonusShopBuyBundlePopup::Show(bool show) {
  if (show || !m_shown || m_stage == nullptr) return false;
  CTndStageLock lock(m_stage);
  m_bundle = CTndVariant();
  m_bundleId = 0;
  m_shown = false;
  if (SControls* c = Controls(); c != nullptr && c->root != nullptr) c->root->SetVisible(false);
  return true;
}

int32_t CTndPokerBonusShopBuyBundlePopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  SControls* c = Controls();
  if (!m_shown || c == nullptr) return -1;
  if (sender != nullptr) {
    if (sender->GetStage() != m_stage || id != kClick) return -1;
    if (TndIsSender(sender, c->cancelButton) || TndIsSender(sender, c->outerTouchArea)) {
      Show(false);
      PostFromStage(VRM_TNDPOKERLIB_BONUS_SHOP_BUY_DONE, CTndVariant());
      return 0;
    }
    if (TndIsSender(sender, c->submitButton)) {
      if (c->submitButton->IsEnabled()) Purchase();
      return 0;
    }
    if (TndIsSender(sender, c->minCounter) || TndIsSender(sender, c->maxCounter)) {
      CTndStageLock lock(m_stage);
      if (c->slider != nullptr) {
        if (TndIsSender(sender, c->minCounter)) {
          c->slider->SetToMinimum();
        } else {
          c->slider->SetToMaximum();
        }
      }
      return 0;
    }
    return -1;
  }
  if (id == kLanguageLoaded) {
    CTndStageLock lock(m_stage);
    RefreshTexts();
  } else if (id == VRM_TNDPOKERLIB_DB_BALANCE_DETAILS_UPDATED) {
    CTndStageLock lock(m_stage);
    m_bonusPoints = m_balance->GetBonusPoints();
    ConfigureSlider();
    RefreshTexts();
  }
  return -1;
}

void CTndPokerBonusShopBuyBundlePopup::SetOrientation(int32_t, int32_t) {
  if (!m_shown) return;
  CTndStageLock lock(m_stage);
  if (SControls* c = Controls(); c != nullptr && c->root != nullptr) c->root->SetVisible(false);
}

void CTndPokerBonusShopBuyBundlePopup::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  CTndStageLock lock(stage);
  BindControls(stage);
  ConfigureSlider();
  RefreshTexts();
  if (SControls* c = Controls(); c != nullptr && c->root != nullptr) c->root->SetVisible(true);
}

}  // namespace tndpokerlib
