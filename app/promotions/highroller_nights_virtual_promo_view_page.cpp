#include "app/promotions/highroller_nights_virtual_promo_view_page.h"

#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

namespace {

using tndpokerlib::TndFindKey;

constexpr const char* kDefaultPrefix = "defHighrollerNightsVirtualPromoViewPage";

TTndString<char> StringAt(const CTndVariant& record, const char* key) {
  const CTndVariant* value = TndFindKey(record, key);
  return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

void SetShown(libvint::CDisplayObject* object, bool shown) {
  if (object != nullptr) object->SetVisible(shown);
}

}  // namespace

bool CHighrollerNightsVirtualPromoViewPage::Create(tndpokerlib::IPromotionProviderItem* item,
                                                   const std::shared_ptr<libvint::IDisplayObject>& parent,
                                                   const CTndVariant* params) {
  if (!parent || item == nullptr || params == nullptr || m_stage != nullptr) return false;
  void* virtualItem = nullptr;
  if (!item->QueryInterface(tndpokerlib::kVirtualPromoItemInterfaceId, &virtualItem) || virtualItem == nullptr)
    return false;
  const CTndVariant& custom = item->GetCustomDefData();
  TTndString<char> prefix = kDefaultPrefix;
  if (const CTndVariant* given = TndFindKey(custom, "containerDefPrefix"))
    if (given->GetType() == CTndVariant::TYPE_STRING) prefix = given->GetStringRef();
  // The desktop is no phone: its portrait layout may be missing.
  if (TndFindKey(*params, (prefix + "Landscape").c_str()) == nullptr) return false;
  if (!TakeParent(item, parent, params)) return false;
  m_prefix = prefix;
  m_langIdPromoInfoText = StringAt(custom, "langIdPromoInfoText");
  m_promoInfoText = StringAt(custom, "promoInfoText");
  m_langIdPromoInfoTextNonMonetary = StringAt(custom, "langIdPromoInfoTextNonMonetary");
  m_promoInfoTextNonMonetary = StringAt(custom, "promoInfoTextNonMonetary");
  return true;
}

bool CHighrollerNightsVirtualPromoViewPage::GetBannerTextures(CTndVariant& out) {
  if (m_item == nullptr) return false;
  const CTndVariant* textures = TndFindKey(m_item->GetCustomDefData(), "cpViewBannerTextures");
  if (textures == nullptr) return false;
  out = *textures;
  return true;
}

void CHighrollerNightsVirtualPromoViewPage::BindStage(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr || m_params == nullptr) return;
  m_parts.Bind(stage, [&](SParts& parts) {
    const std::shared_ptr<libvint::CDisplayObject> root =
        tndpokerlib::TndBuildPageRoot(stage, m_parentName, *m_params, m_prefix, orientation);
    if (!root) return false;
    if (m_pageId.empty()) m_pageId = root->GetName();
    parts.root = root.get();
    FindParts(parts);
    return true;
  });
  if (m_parts.Current() != nullptr && m_parts.Current()->root == nullptr) m_parts.ForgetCurrent();
}

// The info text is chosen once per set, by the monetary flag of that moment.
void CHighrollerNightsVirtualPromoViewPage::FindParts(SParts& parts) {
  parts.readMore =
      dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByNameUnder(m_pageId + "ReadMoreLayout", parts.root));
  parts.promoInfo =
      dynamic_cast<libvint::CTextField*>(m_stage->FindObjectByNameUnder(m_pageId + "TextPromoInfo", parts.root));
  if (parts.readMore != nullptr) {
    TTndString<char> linkId;
    if (!m_item->GetReadMoreLinkId(linkId)) linkId.clear();
    tndpokerlib::TndAttachReadMore(parts.readMore, linkId);
  }
  if (parts.promoInfo == nullptr) return;
  const TTndString<char>& langId = !m_monetary && !m_langIdPromoInfoTextNonMonetary.empty()
                                       ? m_langIdPromoInfoTextNonMonetary
                                       : m_langIdPromoInfoText;
  if (!langId.empty()) {
    parts.promoInfo->SetLangIdText(langId);
    return;
  }
  const TTndString<char>& text =
      !m_monetary && !m_promoInfoTextNonMonetary.empty() ? m_promoInfoTextNonMonetary : m_promoInfoText;
  if (!text.empty()) parts.promoInfo->SetText(text);
}

bool CHighrollerNightsVirtualPromoViewPage::Show(bool show) {
  if (show == m_shown) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    m_monetary = m_item->IsMonetary();
    BindStage(m_stage, static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()));
    if (m_parts.Current() == nullptr) return false;
  }
  if (SParts* parts = m_parts.Current()) SetShown(parts->root, show);
  m_shown = show;
  return true;
}

void CHighrollerNightsVirtualPromoViewPage::SetOrientation(uint32_t) {
  if (m_shown && m_parts.Current() != nullptr) SetShown(m_parts.Current()->root, false);
}

void CHighrollerNightsVirtualPromoViewPage::Resize(uint32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  BindStage(stage, orientation);
  if (m_parts.Current() != nullptr) SetShown(m_parts.Current()->root, true);
}
