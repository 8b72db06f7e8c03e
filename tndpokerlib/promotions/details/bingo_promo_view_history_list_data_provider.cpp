#include "tndpokerlib/promotions/details/bingo_promo_view_history_list_data_provider.h"

#include <algorithm>
#include <limits>

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_page_base.h"
#include "tndpokerlib/promotions/views/bingo_promo_view_page.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace tndpokerlib {

namespace {

constexpr int32_t kDesktop = 1;

TTndString<char> StringAt(const CTndVariant& record, const char* key) {
  const CTndVariant* value = TndFindKey(record, key);
  return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

bool IsFilledMap(const CTndVariant* value) {
  return value != nullptr && value->GetType() == CTndVariant::TYPE_MAP && value->Count() != 0;
}

bool IsNumber(const CTndVariant& value) {
  return value.GetType() >= CTndVariant::TYPE_INT16 && value.GetType() <= CTndVariant::TYPE_DOUBLE;
}

// A count of definition data; below 1 (or no number) the default.
int32_t CountOf(const CTndVariant& value, int32_t fallback) {
  if (!IsNumber(value)) return fallback;
  const double count = value.ToDouble();
  return count >= 1 && count <= 1000 ? static_cast<int32_t>(count) : fallback;
}

// The currency formatter's mode of a prize mapping; -1 (a plain number) for
// none or anything but one of its modes.
int32_t FormatModeOf(const CTndVariant* mapping) {
  const CTndVariant* mode = mapping != nullptr ? TndFindKey(*mapping, "formatAmount") : nullptr;
  if (mode == nullptr || !IsNumber(*mode)) return -1;
  const double read = mode->ToDouble();
  return read >= 0 && read <= 11 ? static_cast<int32_t>(read) : -1;
}

libvint::CDisplayObject* PartAt(const libvint::CDisplayObject* root, const TTndString<char>& path) {
  if (root == nullptr || path.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(root, path).get());
}

libvint::CDisplayObject* ChildAt(libvint::CDisplayObject* parent, int32_t index) {
  return parent != nullptr && index < parent->GetNumChildren()
             ? dynamic_cast<libvint::CDisplayObject*>(parent->GetChildObjectAt(index))
             : nullptr;
}

void SetVisible(libvint::CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

}  // namespace

TTndString<char> TndFormatBingoHistoryDate(uint64_t timestamp) {
  const int64_t seconds = timestamp > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                              ? std::numeric_limits<int64_t>::max()
                              : static_cast<int64_t>(timestamp);
  return TndFormatPromotionTime(seconds, "%d-%m-%y %H:%M");
}

bool CBingoPromoViewHistoryListDataProvider::Init(const CBingoPromoViewPage* page, const CTndVariant& params,
                                                  const TTndString<char>& prefix) {
  if (page == nullptr || params.GetType() != CTndVariant::TYPE_MAP || params.Count() == 0 || prefix.empty()) {
    return false;
  }
  const CTndVariant* config = TndFindKey(params, (prefix + "DataProviderConfig").c_str());
  const CTndVariant* landscape = TndFindKey(params, (prefix + "ItemLandscape").c_str());
  const CTndVariant* portrait = TndFindKey(params, (prefix + "ItemPortrait").c_str());
  if (config == nullptr || !IsFilledMap(landscape)) return false;
  // The desktop never turns to portrait.
  if (!IsFilledMap(portrait) && libvint::CDevice::GetInstance()->GetDeviceClass() != kDesktop) return false;
  m_landscapeItem = *landscape;
  if (IsFilledMap(portrait)) m_portraitItem = *portrait;
  if (const CTndVariant* perRow = TndFindKey(*config, "itemsPerRow");
      perRow != nullptr && perRow->GetType() == CTndVariant::TYPE_VECTOR && perRow->Count() != 0) {
    const TndVariantVector& values = perRow->GetVector();
    m_itemsPerRow[0] = values[0] ? CountOf(*values[0], 3) : 3;
    m_itemsPerRow[1] = values.size() > 1 && values[1] ? CountOf(*values[1], 3) : m_itemsPerRow[0];
  }
  const CTndVariant* patterns = TndFindKey(*config, "childrenPatterns");
  if (patterns != nullptr && patterns->GetType() == CTndVariant::TYPE_VECTOR) {
    const TndVariantVector& entries = patterns->GetVector();
    for (size_t i = 0; i < 2 && i < entries.size(); ++i) {
      if (!entries[i]) continue;
      const CTndVariant& entry = *entries[i];
      SPatterns& out = m_patterns[i];
      const std::pair<const char*, TTndString<char>*> keys[] = {
          {"textHeader", &out.textHeader},
          {"containerPrizeHighlight", &out.containerPrizeHighlight},
          {"containerPrizeTexts", &out.containerPrizeTexts},
          {"containerBoardCards", &out.containerBoardCards},
          {"imagePokerCard", &out.imagePokerCard},
          {"containerBoardCardsBackgrounds", &out.containerBoardCardsBackgrounds},
          {"imagePrize", &out.imagePrize},
          {"textPrizeValue", &out.textPrizeValue},
          {"containerExpired", &out.containerExpired}};
      for (const auto& [key, path] : keys) {
        if (TndFindKey(entry, key) != nullptr) *path = StringAt(entry, key);
      }
    }
  }
  m_page = page;
  m_localizer = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
  m_orientation = static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation());
  UpdateTierNames();
  return true;
}

int32_t CBingoPromoViewHistoryListDataProvider::GetItemsPerRow() const {
  return m_orientation == 2 ? m_itemsPerRow[1] : m_itemsPerRow[0];
}

int32_t CBingoPromoViewHistoryListDataProvider::GetCount() {
  IBingoPromotionProviderItem* bingo = m_page != nullptr ? m_page->GetBingoItem() : nullptr;
  if (bingo == nullptr) return 0;
  const int32_t records = bingo->GetHistoryCount();
  const int32_t perRow = GetItemsPerRow();
  return records > 0 ? (records + perRow - 1) / perRow : 0;
}

void CBingoPromoViewHistoryListDataProvider::SetOrientation(uint32_t orientation) {
  if (orientation == m_orientation) return;
  m_orientation = orientation;
  NotifyDataSetChanged();
}

void CBingoPromoViewHistoryListDataProvider::UpdateTierNames() {
  IBingoPromotionProviderItem* bingo = m_page != nullptr ? m_page->GetBingoItem() : nullptr;
  if (bingo == nullptr || m_localizer == nullptr) return;
  const TTndString<char> language = m_localizer->GetLanguage();
  const int32_t tiers = bingo->GetTierCount();
  if (language == m_tierNamesLanguage && tiers == m_tierNamesCount) return;
  m_tierNamesLanguage = language;
  m_tierNamesCount = tiers;
  m_tierNames.assign(static_cast<size_t>(std::max(tiers, 0)), TTndString<char>());
  for (int32_t i = 0; i < tiers; ++i) {
    const TTndString<char> id = TTndString<char>::Format("%s.tiername%d", m_page->GetLanguagePrefix().c_str(), i);
    if (m_localizer->HasText(id)) m_tierNames[static_cast<size_t>(i)] = m_localizer->GetText(id, false);
  }
}

std::shared_ptr<libvint::CDisplayObject> CBingoPromoViewHistoryListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  if (position < 0 || position >= GetCount()) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> row = convertView;
  if (!row) {
    const CTndVariant& definition = m_orientation == 2 ? m_landscapeItem : m_portraitItem;
    if (GetCreator() == nullptr || definition.GetType() != CTndVariant::TYPE_MAP) return nullptr;
    row = GetCreator()->CreateFromDefinition(definition);
    if (!row) return nullptr;
  }
  ITndPokerTextureServices* textures = m_page->GetTextureServices();
  const TTndString<char> deck = textures != nullptr ? textures->GetCardDeckId() : TTndString<char>();
  const int32_t perRow = GetItemsPerRow();
  for (int32_t i = 0; i < perRow; ++i) {
    if (libvint::CDisplayObject* cell = ChildAt(row.get(), i)) FillCell(*cell, position * perRow + i, deck);
  }
  return row;
}

void CBingoPromoViewHistoryListDataProvider::FillCell(libvint::CDisplayObject& cell, int32_t index,
                                                      const TTndString<char>& deck) {
  IBingoPromotionProviderItem* bingo = m_page->GetBingoItem();
  const std::shared_ptr<const IBingoPromotionProviderItem::SHistoryRecord> record =
      bingo != nullptr && index < bingo->GetHistoryCount() ? bingo->GetHistoryRecord(index) : nullptr;
  if (!record) {
    cell.SetVisible(false);
    return;
  }
  const SPatterns& patterns = m_patterns[m_orientation == 2 ? 1 : 0];
  if (auto* header = dynamic_cast<libvint::CTextField*>(PartAt(&cell, patterns.textHeader))) {
    const TTndString<char> tier = record->tier >= 0 && static_cast<size_t>(record->tier) < m_tierNames.size()
                                      ? m_tierNames[static_cast<size_t>(record->tier)]
                                      : TTndString<char>();
    header->SetText(tier + " - " + TndFormatBingoHistoryDate(record->timestamp));
  }
  libvint::CDisplayObject* cards = PartAt(&cell, patterns.containerBoardCards);
  // A board that does not fit the cell's cards leaves them as they were.
  if (cards != nullptr && static_cast<size_t>(cards->GetNumChildren()) == record->board.size()) {
    libvint::CDisplayObject* backgrounds = PartAt(&cell, patterns.containerBoardCardsBackgrounds);
    const CBingoPromoViewPage::SLook& look = m_page->GetLook();
    for (size_t j = 0; j < record->board.size(); ++j) {
      const bool collected = (static_cast<uint32_t>(record->collectedCards) >> (j % 32)) & 1u;
      if (auto* card = dynamic_cast<libvint::CImage*>(
              PartAt(ChildAt(cards, static_cast<int32_t>(j)), patterns.imagePokerCard))) {
        const TTndString<char> name = CBingoPromoViewPage::CardTextureName(deck, record->board[j]);
        if (!name.empty()) card->SetTextureByName(name);
        card->SetAlpha(collected ? look.alphaSelected : look.alphaNormal);
      }
      if (libvint::CDisplayObject* background = ChildAt(backgrounds, static_cast<int32_t>(j))) {
        background->SetColor(collected ? look.cardSelected : look.cardNormal);
      }
    }
  }
  const size_t prizes = record->prizesWon.size();
  libvint::CDisplayObject* texts = PartAt(&cell, patterns.containerPrizeTexts);
  for (int32_t j = 0; texts != nullptr && j < texts->GetNumChildren(); ++j) {
    libvint::CDisplayObject* child = ChildAt(texts, j);
    if (child == nullptr) continue;
    if (static_cast<size_t>(j) >= prizes) {
      child->SetVisible(false);
      continue;
    }
    const SBingoPromoPrize& prize = record->prizesWon[static_cast<size_t>(j)];
    const CTndVariant* mapping =
        TndFindKey(m_page->GetPrizesMapping(), TTndString<char>::Format("%d", prize.type).c_str());
    const CTndVariant* texture = mapping != nullptr ? TndFindKey(*mapping, "texture") : nullptr;
    if (auto* image = dynamic_cast<libvint::CImage*>(PartAt(child, patterns.imagePrize))) {
      if (texture != nullptr && texture->GetType() == CTndVariant::TYPE_STRING) {
        if (!texture->GetStringRef().empty()) image->SetTextureByName(texture->GetStringRef());
        image->SetVisible(!texture->GetStringRef().empty());
      } else {
        image->SetVisible(texture != nullptr && texture->ToBool());
      }
    }
    if (auto* value = dynamic_cast<libvint::CTextField*>(PartAt(child, patterns.textPrizeValue))) {
      const int32_t mode = FormatModeOf(mapping);
      CTndPokerCurrencyFormatter* formatter = m_page->GetCurrencyFormatter();
      // The whole 64-bit amount: a prize above 2^31 cents reads right.
      value->SetText(mode < 0 || formatter == nullptr
                         ? TTndString<char>::Format("%lld", static_cast<long long>(prize.value))
                         : formatter->FormatMoney(prize.value, mode));
      value->SetVisible(true);
    }
    child->SetVisible(true);
  }
  SetVisible(PartAt(&cell, patterns.containerExpired), record->expired);
  SetVisible(PartAt(&cell, patterns.containerPrizeHighlight), prizes > 0);
  SetVisible(texts, prizes > 0);
  cell.SetVisible(true);
}

}  // namespace tndpokerlib
