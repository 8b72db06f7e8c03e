#include "app/bonusshop/cash_games_bonus_shop_bundles_list_view_data_provider.h"

#include "app/bonusshop/bonus_shop_bundle_rows.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"

CCashGamesBonusShopBundlesListViewDataProvider::CCashGamesBonusShopBundlesListViewDataProvider()
    : CBonusShopBundlesListViewDataProviderBase(
          {"buyInText", "imageCashGameLabel", "ticketNameText", "priceText", "textFlopsLeft", "imageDisabledOverlay"},
          3, 2) {}

void CCashGamesBonusShopBundlesListViewDataProvider::NotifyDataSetChanged() {
  ResolveFlopsLeftText();
  CBonusShopBundlesListViewDataProviderBase::NotifyDataSetChanged();
}

void CCashGamesBonusShopBundlesListViewDataProvider::ReadConfiguration(const CTndVariant& configuration) {
  ReadText(configuration, "langIdFlopsLeft", m_flopsLeftLangId);
  ResolveFlopsLeftText();
}

void CCashGamesBonusShopBundlesListViewDataProvider::ResolveFlopsLeftText() {
  if (m_flopsLeftLangId.empty()) return;
  libvint::CLangLocalizer* texts = PageLocalizer();
  m_flopsLeftText = texts ? texts->GetText(m_flopsLeftLangId, false) : TTndString<char>();
}

void CCashGamesBonusShopBundlesListViewDataProvider::FillTile(libvint::CDisplayObject& tile, const SBundleRow& row,
                                                              bool affordable) {
  const auto* cash = dynamic_cast<const SCashGameBundleRow*>(&row);
  if (cash == nullptr) return;
  SetPartVisible(tile, "imageCashGameLabel", !cash->gameLabel.empty());
  SetPartText(tile, "ticketNameText", cash->gameLabel.empty() ? cash->secondName : cash->gameLabel);
  if (libvint::CTextField* flops = TextPart(tile, "textFlopsLeft")) {
    if (cash->requiredFlops >= 1) {
      const TTndString<char> count = TTndString<char>::Format("%d", cash->requiredFlops);
      flops->SetText(TTndString<char>::FormatPositional(m_flopsLeftText.c_str(), count.c_str()));
    }
    flops->SetVisible(cash->requiredFlops >= 1);
  }
  SetPartVisible(tile, "imageDisabledOverlay", !affordable);
}
