#include "tndpokerlib/table/promowidgets/bingo_promo_table_bingo_board_popup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/promotion_page_base.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kMouseMove = 512;
constexpr uint32_t kButtonDown = 513;
constexpr uint32_t kButtonUp = 514;
constexpr uint32_t kMouseLeave = 675;
constexpr uint32_t kMouseEnter = 2304;
constexpr uint32_t kLanguageLoaded = 4108;
constexpr int32_t kLandscape = 2;
constexpr const char* kDragIndicators[] = {"containerDragIndicator", "dragIndicatorLeft", "dragIndicatorRight",
                                           "dragIndicatorTop", "dragIndicatorBottom"};

using TndRecord::MemberPointer;

bool Has(int64_t mask, size_t position) { return (static_cast<uint64_t>(mask) >> (position % 32) & 1u) != 0; }

libvint::CDisplayObject* At(libvint::CDisplayObject* from, const CTndVariant* patterns, const char* key) {
  const TTndString<char>& path = TndRecord::TextOf(MemberPointer(patterns, key));
  if (from == nullptr || path.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(from, path).get());
}

// The children of `container`, each taken at `path` inside it (the child
// itself without a path).
template <class T>
std::vector<T*> ChildrenAt(libvint::CDisplayObject* container, const CTndVariant* patterns, const char* key) {
  std::vector<T*> found;
  if (container == nullptr) return found;
  const TTndString<char>& path = TndRecord::TextOf(MemberPointer(patterns, key));
  for (int32_t i = 0; i < container->GetNumChildren(); ++i) {
    auto* child = dynamic_cast<libvint::CDisplayObject*>(container->GetChildAt(i).get());
    auto* part = path.empty() || child == nullptr
                     ? child
                     : dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(child, path).get());
    found.push_back(dynamic_cast<T*>(part));
  }
  return found;
}

// A card's picture in the deck: two letters or digits, lower-cased; any
// other code names no picture, so that no file is asked for.
TTndString<char> CardTexture(const TTndString<char>& deck, const TTndString<char>& code) {
  if (code.size() != 2 || deck.empty()) return {};
  TTndString<char> name = deck + "/card-";
  for (char c : code) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return {};
    name += c;
  }
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

float ReadFloat(const CTndVariant& record, const char* key, float fallback) {
  const CTndVariant* value = MemberPointer(record, key);
  return value != nullptr && TndRecord::IsNumberOrBool(*value) ? value->ToFloat() : fallback;
}

int32_t Pointer(const CTndVariant& data, const char* key) {
  const CTndVariant* value = MemberPointer(data, key);
  return value != nullptr && TndRecord::IsConvertible(*value) ? value->ToInt32() : 0;
}

}  // namespace

CBingoPromoTableBingoBoardPopup::CBingoPromoTableBingoBoardPopup(ITndPokerTable& table) : m_table(table) {}

CBingoPromoTableBingoBoardPopup::~CBingoPromoTableBingoBoardPopup() = default;

bool CBingoPromoTableBingoBoardPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                             const CTndVariant& definitions) {
  auto* object = dynamic_cast<libvint::CDisplayObject*>(container.get());
  if (object == nullptr || object->GetStage() == nullptr || object->GetName().empty()) return false;
  IPromotionsHelperService* promotions = nullptr;
  void* item = nullptr;
  if (!TndQueryPokerService(kPromotionsHelperServiceGuid, &promotions) ||
      !promotions->QueryItemInterface(kBingoItemInterfaceId, true, &item) || item == nullptr)
    return false;
  const TTndString<char>& id = TndRecord::TextOf(MemberPointer(object->GetTag(), "configurationId"));
  const CTndVariant* configuration = id.empty() ? nullptr : MemberPointer(definitions, id.c_str());
  if (configuration == nullptr || !TndRecord::IsMap(*configuration)) return false;
  m_bingo = static_cast<IBingoPromotionProviderItem*>(item);
  m_configuration = *configuration;
  for (auto [key, colour] : {std::pair{"colorPrizeItemNormal", &m_colourPrizeNormal},
                             std::pair{"colorPrizeItemSelected", &m_colourPrizeSelected},
                             std::pair{"colorCardBackgroundNormal", &m_colourCardNormal},
                             std::pair{"colorCardBackgroundSelected", &m_colourCardSelected}}) {
    if (const CTndVariant* value = TndFindKey(m_configuration, key)) *colour = TndReadColour(*value, *colour);
  }
  m_alphaCardNormal = ReadFloat(m_configuration, "alphaValueCardNormal", m_alphaCardNormal);
  m_alphaCardSelected = ReadFloat(m_configuration, "alphaValueCardSelected", m_alphaCardSelected);
  int64_t limit = m_clickLimitMs;
  if (TndRecord::ReadNumber(MemberPointer(m_configuration, "timeLimitForClickWhenDragModeIsOn"), limit) ==
      TndRecord::ENumberRead::FOUND)
    m_clickLimitMs = std::max<int64_t>(limit, 0);
  if (const CTndVariant* mapping = MemberPointer(m_configuration, "prizesMapping")) m_prizesMapping = *mapping;
  m_desktop = libvint::CDevice::GetInstance()->GetDeviceClass() == libvint::kDeviceClassDesktop;
  m_definitions = definitions;
  m_name = object->GetName();
  m_stage = object->GetStage();
  TndQueryPokerService(kTndPokerTextureServicesGuid, &m_textures);
  m_formatter = TndGetCurrencyFormatter();
  return true;
}

bool CBingoPromoTableBingoBoardPopup::BindParts(SRecord& record, libvint::IStage* stage, int32_t orientation) {
  record.root = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_name));
  if (record.root == nullptr) return false;
  const bool landscape = orientation == kLandscape;
  const TTndString<char>& prefix = TndRecord::TextOf(MemberPointer(m_configuration, "contentDefPrefix"));
  const CTndVariant* content =
      prefix.empty() ? nullptr
                     : MemberPointer(m_definitions, (prefix + (landscape ? "Landscape" : "Portrait")).c_str());
  libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (content != nullptr && creator != nullptr) {
    if (const CTndVariant* children = MemberPointer(*content, "children"))
      creator->CreateChildren(record.root, *children);
  }
  const CTndVariant& patterns =
      TndRecord::Element(TndRecord::Member(m_configuration, "childrenPatterns"), landscape ? 1 : 0);
  libvint::CDisplayObject* root = record.root;
  record.closeButton = At(root, &patterns, "buttonClose");
  record.pinButton = At(root, &patterns, "buttonPin");
  record.handsLeft = dynamic_cast<libvint::CTextField*>(At(root, &patterns, "textHandsLeft"));
  record.background = At(root, &patterns, "background");
  record.cards = ChildrenAt<libvint::CImage>(At(root, &patterns, "containerPokerCards"), &patterns, "imagePokerCard");
  record.cardBackgrounds = ChildrenAt<libvint::CDisplayObject>(At(root, &patterns, "containerPokerCardsBackgrounds"),
                                                               &patterns, "objBackgroundsPokerCard");
  for (libvint::CDisplayObject* item :
       ChildrenAt<libvint::CDisplayObject>(At(root, &patterns, "containerPrizePatterns"), nullptr, "")) {
    SPattern pattern;
    pattern.item = item;
    pattern.cells =
        ChildrenAt<libvint::CDisplayObject>(At(item, &patterns, "containerPrizePatternHighlights"), nullptr, "");
    pattern.prizeImage = dynamic_cast<libvint::CImage*>(At(item, &patterns, "imagePrize"));
    pattern.prizeValue = dynamic_cast<libvint::CTextField*>(At(item, &patterns, "textPrizeValue"));
    record.patterns.push_back(pattern);
  }
  for (const char* key : kDragIndicators) record.dragIndicators.push_back(At(root, &patterns, key));
  return true;
}

void CBingoPromoTableBingoBoardPopup::Bind(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  m_records.Bind(stage, [&](SRecord& record) { return BindParts(record, stage, orientation); });
}

void CBingoPromoTableBingoBoardPopup::UpdateBoard() {
  const SRecord* record = m_records.Current();
  if (m_board < 0 || record == nullptr || record->root == nullptr || m_bingo == nullptr) return;
  if (record->handsLeft != nullptr) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_bingo->GetHandsLeft(m_board));
    record->handsLeft->SetText(text);
  }
  const int32_t count = std::max(m_bingo->GetPatternCount(m_board), 0);
  for (size_t i = 0; i < record->patterns.size(); ++i) {
    const SPattern& entry = record->patterns[i];
    if (entry.item == nullptr) continue;
    const auto index = static_cast<int32_t>(i);
    if (index >= count) {
      entry.item->SetVisible(false);
      continue;
    }
    const int64_t mask = m_bingo->GetPatternMask(m_board, index);
    for (size_t j = 0; j < entry.cells.size(); ++j) {
      if (entry.cells[j] != nullptr)
        entry.cells[j]->SetColor(Has(mask, j) ? m_colourPrizeSelected : m_colourPrizeNormal);
    }
    SBingoPromoPrize prize;
    const bool hasPrize = m_bingo->GetPrizeCount(m_board, index) > 0 && m_bingo->GetPrize(m_board, index, 0, prize);
    const CTndVariant* mapping =
        hasPrize ? MemberPointer(m_prizesMapping, std::to_string(prize.type).c_str()) : nullptr;
    if (entry.prizeImage != nullptr) {
      const CTndVariant* texture = MemberPointer(mapping, "texture");
      bool visible = false;
      if (texture != nullptr && texture->GetType() == CTndVariant::TYPE_STRING) {
        entry.prizeImage->SetTextureByName(texture->GetStringRef());
        visible = !texture->GetStringRef().empty();
      } else if (texture != nullptr) {
        visible = texture->ToBool();
      }
      entry.prizeImage->SetVisible(hasPrize && visible);
    }
    if (entry.prizeValue != nullptr) {
      const CTndVariant* kind = MemberPointer(mapping, "formatAmount");
      // The whole amount: a prize beyond 32 bits prints as sent.
      const TTndString<char> value = kind != nullptr && m_formatter != nullptr
                                         ? m_formatter->FormatMoney(prize.value, kind->ToInt32())
                                         : TTndString<char>(std::to_string(prize.value).c_str());
      entry.prizeValue->SetText(hasPrize ? value : TTndString<char>());
      entry.prizeValue->SetVisible(hasPrize);
    }
    entry.item->SetVisible(true);
  }
  SelectPattern(m_selected);
}

void CBingoPromoTableBingoBoardPopup::SelectPattern(int32_t index) {
  const SRecord* record = m_records.Current();
  if (m_board < 0 || record == nullptr || m_bingo == nullptr) return;
  std::vector<TTndString<char>> cards;
  if (!m_bingo->GetBoardCards(m_board, cards) || cards.size() != record->cards.size()) return;
  const int64_t collected = m_bingo->GetCollectedMask(m_board);
  const int64_t mask =
      index >= 0 && index < m_bingo->GetPatternCount(m_board) ? m_bingo->GetPatternMask(m_board, index) : 0;
  const TTndString<char> deck = m_textures != nullptr ? m_textures->GetCardDeckId() : TTndString<char>();
  for (size_t i = 0; i < cards.size(); ++i) {
    const bool shown = index < 0 || Has(mask, i);
    const bool isCollected = Has(collected, i);
    if (libvint::CImage* image = record->cards[i]) {
      if (shown) {
        image->SetTextureByName(CardTexture(deck, cards[i]));
        image->SetAlpha(isCollected ? m_alphaCardSelected : m_alphaCardNormal);
      }
      image->SetVisible(shown);
    }
    if (i < record->cardBackgrounds.size() && record->cardBackgrounds[i] != nullptr) {
      record->cardBackgrounds[i]->SetVisible(true);
      record->cardBackgrounds[i]->SetColor(isCollected && shown ? m_colourCardSelected : m_colourCardNormal);
    }
  }
}

void CBingoPromoTableBingoBoardPopup::Drag(int32_t x, int32_t y, bool ending) {
  const SRecord* record = m_records.Current();
  if (!m_dragging || record == nullptr || record->root == nullptr || m_stage == nullptr) return;
  const CTndStageLock lock(m_stage);
  const libvint::SSize size = m_stage->GetStageSize();
  libvint::CLayoutParams* params = record->root->GetLayoutParams();
  // A stage without a size has nothing to drag over.
  if (size.width <= 0 || size.height <= 0 || params == nullptr) return;
  const auto width = static_cast<float>(size.width);
  const auto height = static_cast<float>(size.height);
  float left = m_startLeft + static_cast<float>(x - m_startX) / width;
  float top = m_startTop + static_cast<float>(y - m_startY) / height;
  if (record->background != nullptr) {
    const auto freeWidth = static_cast<float>(size.width - record->background->GetWidth());
    const auto freeHeight = static_cast<float>(size.height - record->background->GetHeight());
    const float maxLeft = freeWidth / (params->m_leftMarginUnit == libvint::kMarginUnitViewportHeight ? height : width);
    const float maxTop = freeHeight / (params->m_topMarginUnit == libvint::kMarginUnitViewportWidth ? width : height);
    left = std::min(left, std::max(maxLeft, 0.0f));
    top = std::min(top, std::max(maxTop, 0.0f));
  }
  params->m_leftMarginValue = std::max(left, 0.0f);
  params->m_topMarginValue = std::max(top, 0.0f);
  params->m_viewportMarginsPending = true;
  params->m_changed = true;
  for (libvint::CDisplayObject* indicator : record->dragIndicators) {
    if (indicator != nullptr) indicator->SetVisible(!ending);
  }
  record->root->RequestLayout();
  record->root->Invalidate(true);
}

bool CBingoPromoTableBingoBoardPopup::IsPinned() const {
  const SRecord* record = m_records.Current();
  return record != nullptr && record->pinButton != nullptr && record->pinButton->IsSelected();
}

void CBingoPromoTableBingoBoardPopup::SetPinned(bool pinned) {
  const SRecord* record = m_records.Current();
  if (record != nullptr && record->pinButton != nullptr) record->pinButton->SetSelected(pinned);
}

void CBingoPromoTableBingoBoardPopup::EndDrag() {
  if (!m_dragging) return;
  Drag(m_lastX, m_lastY, true);
  m_dragging = false;
  m_dragObject = nullptr;
}

void CBingoPromoTableBingoBoardPopup::Post(uint32_t id) {
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()))
    stage->PostMessage(id, CTndVariant());
}

bool CBingoPromoTableBingoBoardPopup::Show(bool show) {
  if (show == m_shown || m_stage == nullptr || m_bingo == nullptr) return false;
  {
    const CTndStageLock lock(m_stage);
    m_selected = -1;
    if (show) {
      m_board = m_bingo->GetBoardIndex(&m_table);
      if (m_board < 0) return false;
      Bind(m_stage, libvint::CDevice::GetInstance()->GetOrientation());
      UpdateBoard();
    } else {
      EndDrag();
      SetPinned(false);
    }
    const SRecord* record = m_records.Current();
    if (record != nullptr && record->root != nullptr) record->root->SetVisible(show);
    m_shown = show;
  }
  Post(show ? VRM_TNDPOKERLIB_BINGO_BOARD_POPUP_SHOWN : VRM_TNDPOKERLIB_BINGO_BOARD_POPUP_HIDDEN);
  return true;
}

void CBingoPromoTableBingoBoardPopup::SetOrientation(int32_t, int32_t) {
  const SRecord* record = m_records.Current();
  if (!m_shown || record == nullptr || record->root == nullptr) return;
  const CTndStageLock lock(m_stage);
  m_savedPin = IsPinned();
  EndDrag();
  record->root->SetVisible(false);
}

void CBingoPromoTableBingoBoardPopup::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  Bind(stage, orientation);
  UpdateBoard();
  SetPinned(m_savedPin);
  const SRecord* record = m_records.Current();
  if (record != nullptr && record->root != nullptr) record->root->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CBingoPromoTableBingoBoardPopup::GetRootObject() {
  const SRecord* record = m_records.Current();
  return record != nullptr && record->root != nullptr ? record->root->GetSharedPtr() : nullptr;
}

int32_t CBingoPromoTableBingoBoardPopup::PatternOf(const libvint::IDisplayObject* sender) const {
  const SRecord* record = m_records.Current();
  if (record == nullptr || sender == nullptr) return -1;
  for (size_t i = 0; i < record->patterns.size(); ++i) {
    if (record->patterns[i].item == sender) return static_cast<int32_t>(i);
  }
  return -1;
}

void CBingoPromoTableBingoBoardPopup::TogglePattern(int32_t index) {
  const CTndStageLock lock(m_stage);
  m_selected = m_selected == index ? -1 : index;
  SelectPattern(m_selected);
}

int32_t CBingoPromoTableBingoBoardPopup::OnPress(libvint::IDisplayObject* sender, int32_t pattern, int32_t x,
                                                 int32_t y) {
  const SRecord* record = m_records.Current();
  if (!IsPinned() || (sender != record->root && pattern < 0)) return -1;
  if (pattern >= 0) m_pressTicks = platform::clock::MonotonicNs() / 100;
  m_dragObject = const_cast<libvint::IDisplayObject*>(sender);
  m_startX = m_lastX = x;
  m_startY = m_lastY = y;
  const libvint::CLayoutParams* params = record->root->GetLayoutParams();
  m_startLeft = params != nullptr ? params->m_leftMarginValue : 0.0f;
  m_startTop = params != nullptr ? params->m_topMarginValue : 0.0f;
  m_dragging = true;
  Drag(x, y, false);
  return 0;
}

int32_t CBingoPromoTableBingoBoardPopup::OnRelease(libvint::IDisplayObject* sender, int32_t pattern, int32_t x,
                                                   int32_t y) {
  const SRecord* record = m_records.Current();
  if (m_dragging) {
    if (sender != m_dragObject) return -1;
    Drag(x, y, true);
    m_dragging = false;
    m_dragObject = nullptr;
    const int64_t heldMs = (platform::clock::MonotonicNs() / 100 - m_pressTicks) / 10000;
    if (m_desktop || pattern < 0 || heldMs >= m_clickLimitMs) return 0;
    TogglePattern(pattern);
    return 0;
  }
  if (sender == record->closeButton && sender != nullptr) {
    Show(false);
    return 0;
  }
  if (sender == record->pinButton && sender != nullptr) {
    const CTndStageLock lock(m_stage);
    SetPinned(!IsPinned());
    return 0;
  }
  if (pattern >= 0 && !m_desktop) {
    TogglePattern(pattern);
    return 0;
  }
  return -1;
}

int32_t CBingoPromoTableBingoBoardPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                   const CTndVariant& data) {
  const SRecord* record = m_records.Current();
  if (!m_shown || record == nullptr || record->root == nullptr || m_bingo == nullptr) return -1;
  const int32_t pattern = PatternOf(sender);
  const int32_t x = Pointer(data, "xstage");
  const int32_t y = Pointer(data, "ystage");
  switch (id) {
    case kMouseMove:
      if (!m_dragging || sender != m_dragObject) return -1;
      m_lastX = x;
      m_lastY = y;
      Drag(x, y, false);
      return 0;
    case kButtonDown:
      return OnPress(sender, pattern, x, y);
    case kButtonUp:
      return OnRelease(sender, pattern, x, y);
    case kMouseLeave:
      EndDrag();
      if (m_desktop && m_selected >= 0 && pattern >= 0) TogglePattern(m_selected);
      return -1;
    case kMouseEnter:
      if (!m_desktop || m_selected >= 0 || pattern < 0) return -1;
      TogglePattern(pattern);
      return 0;
    default:
      break;
  }
  if (sender != nullptr) return -1;
  if (id == VRM_TNDPOKERLIB_DB_BINGO_PROMO_UPDATED) {
    m_board = m_bingo->GetBoardIndex(&m_table);
    if (m_board < 0) {
      Show(false);
      return -1;
    }
    const CTndStageLock lock(m_stage);
    UpdateBoard();
    return -1;
  }
  if (m_board < 0) return -1;
  if (id == VRM_TNDPOKERLIB_CARD_DECK_CHANGED) {
    const CTndStageLock lock(m_stage);
    SelectPattern(m_selected);
  } else if (id == kLanguageLoaded) {
    const CTndStageLock lock(m_stage);
    UpdateBoard();
  }
  return -1;
}

}  // namespace tndpokerlib
