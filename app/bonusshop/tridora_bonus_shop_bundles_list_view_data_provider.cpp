#include "app/bonusshop/tridora_bonus_shop_bundles_list_view_data_provider.h"

#include "app/bonusshop/bonus_shop_bundle_rows.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"

CTridoraBonusShopBundlesListViewDataProvider::CTridoraBonusShopBundlesListViewDataProvider()
    : CBonusShopBundlesListViewDataProviderBase(
          {"buyInText", "priceText", "textTriDoraLabel", "textGameTypeLabel", "imageDisabledOverlay"}, 3, 2) {}

namespace {
constexpr int32_t kFirstVariant = 1;
constexpr int32_t kSecondVariant = 2;
}  // namespace

void CTridoraBonusShopBundlesListViewDataProvider::ReadConfiguration(const CTndVariant& configuration) {
  ReadText(configuration, "triDoraTicketGameTypeLangidPrefix", m_gameTypeLangIdPrefix);
}

void CTridoraBonusShopBundlesListViewDataProvider::ResolveGameTypeLabels() {
  libvint::CLangLocalizer* texts = PageLocalizer();
  if (texts == nullptr) return;
  m_tradText = texts->GetText(m_gameTypeLangIdPrefix + "trad", false);
  m_lumoraText = texts->GetText(m_gameTypeLangIdPrefix + "lumora", false);
}

void CTridoraBonusShopBundlesListViewDataProvider::FillTile(libvint::CDisplayObject& tile, const SBundleRow& row,
                                                            bool affordable) {
  SetPartVisible(tile, "imageDisabledOverlay", !affordable);
  const auto* variant = dynamic_cast<const SVariantBundleRow*>(&row);
  libvint::CTextField* gameType = TextPart(tile, "textGameTypeLabel");
  if (variant == nullptr || TextPart(tile, "textTriDoraLabel") == nullptr || gameType == nullptr) return;
  const bool first = (variant->variantFlags & kFirstVariant) != 0;
  const bool second = (variant->variantFlags & kSecondVariant) != 0;
  if (first && !second) gameType->SetText(m_tradText);
  if (second && !first) gameType->SetText(m_lumoraText);
  // Both variants: the label cannot name one; neither: the definition's text stays.
  gameType->SetVisible(!(first && second));
}
