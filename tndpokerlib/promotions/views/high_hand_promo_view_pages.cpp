#include "tndpokerlib/promotions/views/high_hand_promo_view_pages.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_high_hand_promo_table.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

namespace {

constexpr const char* kDefaultPrefix = "defHighHandPromoView";
// From an hour on, the countdown shows its hour cells.
constexpr int64_t kHoursFromMinutes = 60;
constexpr size_t kMinuteCell = 2;

int64_t ServerSeconds(uint64_t value) {
  return static_cast<int64_t>(std::min<uint64_t>(value, std::numeric_limits<int64_t>::max()));
}

template <class T>
T* Find(libvint::IStage* stage, const TTndString<char>& name) {
  return dynamic_cast<T*>(TndFindStageChild(stage, name, ""));
}

template <class T>
std::vector<T*> Numbered(libvint::IStage* stage, const TTndString<char>& prefix, const char* infix) {
  std::vector<T*> found;
  for (libvint::CDisplayObject* object : TndCollectNumberedChildren(stage, prefix, infix, 0)) {
    if (auto* typed = dynamic_cast<T*>(object)) found.push_back(typed);
  }
  return found;
}

}  // namespace

CHighHandPromoViewPages::CHighHandPromoViewPages(ITndPokerAppDB* store, ITndPokerTextureServices* textures)
    : m_store(store), m_textures(textures) {}

CHighHandPromoViewPages::~CHighHandPromoViewPages() = default;

TTndString<char> CHighHandPromoViewPages::CardTextureCode(const TTndString<char>& code) {
  if (code.size() != 2) return {};
  const char rank = static_cast<char>(std::tolower(static_cast<unsigned char>(code[0])));
  const char suit = static_cast<char>(std::tolower(static_cast<unsigned char>(code[1])));
  if (TTndString<char>("23456789tjqka").find(rank) == TTndString<char>::npos) return {};
  if (TTndString<char>("cdhs").find(suit) == TTndString<char>::npos) return {};
  return TTndString<char>({rank, suit});
}

bool CHighHandPromoViewPages::Create(IPromotionProviderItem* item,
                                     const std::shared_ptr<libvint::IDisplayObject>& parent,
                                     const CTndVariant* params) {
  if (!parent || params == nullptr || item == nullptr || m_stage != nullptr || parent->GetName().empty()) return false;
  const CTndVariant* prefixValue = TndFindKey(item->GetCustomDefData(), "containerDefPrefix");
  const TTndString<char> prefix = prefixValue == nullptr ? TTndString<char>(kDefaultPrefix)
                                  : prefixValue->GetType() == CTndVariant::TYPE_STRING ? prefixValue->GetStringRef()
                                                                                       : TTndString<char>();
  const CTndVariant* landscape = TndFindKey(*params, (prefix + "Landscape").c_str());
  if (landscape == nullptr) return false;
  m_definitions[1] = *landscape;
  if (const CTndVariant* portrait = TndFindKey(*params, (prefix + "Portrait").c_str())) m_definitions[0] = *portrait;
  if (m_store == nullptr) m_store = TndGetPokerDataStore();
  m_table = FindTable<ITndPokerDBHighHandPromoTable>(m_store, kHighHandPromoTableGuid);
  if (m_textures == nullptr) TndQueryPokerService(kTndPokerTextureServicesGuid, &m_textures);
  return TakeParent(item, parent, params);
}

void CHighHandPromoViewPages::SelectItem(IPromotionProviderItem* item) { m_item = item; }

void CHighHandPromoViewPages::BindStage(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr) return;
  m_parts.Bind(stage, [&](SParts& parts) { return BindParts(stage, parts, orientation); });
  if (m_parts.Current() != nullptr && m_parts.Current()->root == nullptr) m_parts.ForgetCurrent();
}

bool CHighHandPromoViewPages::BindParts(libvint::IStage* stage, SParts& parts, uint32_t orientation) {
  if (!m_rootName.empty()) parts.root = TndFindStageChild(stage, m_rootName, "");
  if (parts.root == nullptr) {
    const CTndVariant& definition = m_definitions[orientation == 2 ? 1 : 0];
    auto* parent = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_parentName));
    libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
    if (definition.GetType() != CTndVariant::TYPE_MAP || definition.Count() == 0 || parent == nullptr ||
        creator == nullptr) {
      return false;
    }
    const std::shared_ptr<libvint::CDisplayObject> root = creator->CreateFromDefinition(definition);
    if (!root) return false;
    if (m_rootName.empty()) m_rootName = root->GetName();
    root->SetVisible(false);
    parent->AddChild(root, true);
    parts.root = root.get();
  }
  parts.active = TndFindStageChild(stage, m_rootName, "ContainerPhaseActive");
  for (libvint::CDisplayObject* item : TndCollectNumberedChildren(stage, m_rootName, "Item", 0)) {
    SHand hand;
    hand.item = item;
    hand.cards = Numbered<libvint::CImage>(stage, item->GetName(), "Card");
    hand.handValue = Find<libvint::CTextField>(stage, item->GetName() + "TextHandValue");
    hand.alias = Find<libvint::CTextField>(stage, item->GetName() + "TextAlias");
    parts.hands.push_back(hand);
  }
  parts.inactive = TndFindStageChild(stage, m_rootName, "ContainerPhaseNotActive");
  parts.readMore = TndFindStageChild(stage, m_rootName, "ReadMoreLayout");
  TndAttachReadMore(parts.readMore, TTndString<char>());
  parts.endDate = Find<libvint::CTextField>(stage, m_rootName + "TextExpiredValue");
  parts.startHours = TndFindStageChild(stage, m_rootName, "TimeToStartHourDigitsContainer");
  parts.finishHours = TndFindStageChild(stage, m_rootName, "TimeToFinishHourDigitsContainer");
  parts.startDigits = Numbered<CDigitalDigitCell>(stage, m_rootName, "TimeToStartDigit");
  parts.finishDigits = Numbered<CDigitalDigitCell>(stage, m_rootName, "TimeToFinishDigit");
  TndSetDigitCells(parts.startDigits, "", 0, true);
  TndSetDigitCells(parts.finishDigits, "", 0, true);
  return true;
}

bool CHighHandPromoViewPages::Show(bool show) {
  if (show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    BindStage(m_stage, static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()));
    if (m_parts.Current() == nullptr) return false;
    Refresh();
  }
  if (SParts* parts = m_parts.Current()) {
    if (parts->active != nullptr) parts->active->SetTimer(show ? kTimerIntervalMs : 0, show);
    TndSetShown(parts->root, show);
  }
  m_shown = show;
  return true;
}

void CHighHandPromoViewPages::ShowHand(SHand& hand, int32_t index) {
  TTndString<char> handName;
  TTndString<char> leader;
  std::vector<TTndString<char>> cards;
  const bool lead = index == 0   ? m_table->GetTexasHighHandLead(handName, leader, cards)
                    : index == 1 ? m_table->GetOmahaHighHandLead(handName, leader, cards)
                                 : false;
  TndSetShown(hand.item, lead);
  if (!lead) return;
  TndSetFieldText(hand.handValue, handName);
  TndSetFieldText(hand.alias, leader);
  TndSetShown(hand.alias, !leader.empty());
  const TTndString<char> deck = m_textures != nullptr ? m_textures->GetCardDeckId() : TTndString<char>();
  for (size_t i = 0; i < hand.cards.size(); ++i) {
    const TTndString<char> code = i < cards.size() && !deck.empty() ? CardTextureCode(cards[i]) : TTndString<char>();
    // Names from the server become texture names: only real card codes do.
    const bool shown = !code.empty() && hand.cards[i]->SetTextureByName(deck + "/card-" + code);
    hand.cards[i]->SetVisible(shown);
  }
}

void CHighHandPromoViewPages::Refresh() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr || m_table == nullptr) return;
  const uint64_t end = m_table->GetCurrentPeriodEnd();
  if (end != 0 && end >= m_periodEnd) {
    m_periodEnd = end;
    for (size_t i = 0; i < parts->hands.size(); ++i) ShowHand(parts->hands[i], static_cast<int32_t>(i));
    UpdateCountdown(true);
    TndSetShown(parts->active, true);
    TndSetShown(parts->inactive, false);
  } else {
    if (end < m_periodEnd) {
      m_periodEnd = end;
      TndSetShown(parts->active, false);
    }
    const uint64_t start = m_table->GetNextPeriodStart();
    if (start > m_nextStart) {
      m_nextStart = start;
      UpdateCountdown(false);
      TndSetShown(parts->inactive, true);
    } else if (start < m_nextStart) {
      m_nextStart = start;
      TndSetShown(parts->inactive, false);
    }
  }
  TndSetFieldText(parts->endDate, TndFormatPromotionEndTime(ServerSeconds(m_table->GetEndTime())));
}

void CHighHandPromoViewPages::UpdateCountdown(bool finish) {
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  std::vector<CDigitalDigitCell*>& cells = finish ? parts->finishDigits : parts->startDigits;
  const uint64_t target = finish ? m_periodEnd : m_nextStart;
  const int64_t left = ServerSeconds(target) - TndGetServerTime();
  if (left < 1 || left > kLongestCountdown) {
    TndSetDigitCells(cells, "", 0, true);
    return;
  }
  const STndCountdown split = TndSplitCountdown(left, kHoursFromMinutes);
  TndSetShown(finish ? parts->finishHours : parts->startHours, split.hours != 0);
  const TTndString<char> text = TTndString<char>::Format(
      "%02d%02d%02d", static_cast<int>(split.hours), static_cast<int>(split.minutes), static_cast<int>(split.seconds));
  // Without hours the hour cells keep their characters, hidden.
  if (split.hours != 0) {
    TndSetDigitCells(cells, text, 0, false);
  } else {
    TndSetDigitCells(cells, std::string_view(text).substr(kMinuteCell), kMinuteCell, false);
  }
}

void CHighHandPromoViewPages::SetOrientation(uint32_t) {
  SParts* parts = m_parts.Current();
  if (!m_shown || parts == nullptr) return;
  m_activeWasVisible = parts->active != nullptr && parts->active->IsVisible();
  if (parts->active != nullptr) parts->active->SetTimer(0, false);
  m_inactiveWasVisible = parts->inactive != nullptr && parts->inactive->IsVisible();
  TndSetShown(parts->root, false);
}

void CHighHandPromoViewPages::Resize(uint32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  const CTndStageLock lock(stage);
  BindStage(stage, orientation);
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  TndSetShown(parts->active, m_activeWasVisible);
  TndSetShown(parts->inactive, m_inactiveWasVisible);
  Refresh();
  if (parts->active != nullptr) parts->active->SetTimer(kTimerIntervalMs, true);
  TndSetShown(parts->root, true);
}

int32_t CHighHandPromoViewPages::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  SParts* parts = m_parts.Current();
  if (!m_shown || parts == nullptr) return -1;
  if (sender == nullptr) {
    if (id == VRM_TNDPOKERLIB_DB_HIGH_HAND_PROMO_UPDATED && m_table != nullptr && !m_table->IsRunning()) {
      Show(false);
      return -1;
    }
    if (id == VRM_TNDPOKERLIB_DB_HIGH_HAND_PROMO_UPDATED || id == VRM_TNDPOKERLIB_CARD_DECK_CHANGED ||
        id == libvint::VRM_LIBVINT_LANGUAGE_LOADED) {
      const CTndStageLock lock(m_stage);
      Refresh();
    }
    return -1;
  }
  if (id == platform::kMsgTimer && parts->active != nullptr && sender == parts->active) {
    UpdateCountdown(parts->active->IsVisible());
  }
  return -1;
}

bool CHighHandPromoViewPages::GetBannerTextures(CTndVariant& out) {
  if (m_item == nullptr) return false;
  const CTndVariant* textures = TndFindKey(m_item->GetCustomDefData(), "cpViewBannerTextures");
  if (textures == nullptr) return false;
  out = *textures;
  return true;
}

}  // namespace tndpokerlib
