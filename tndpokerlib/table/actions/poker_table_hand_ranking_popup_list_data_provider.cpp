#include "tndpokerlib/table/actions/poker_table_hand_ranking_popup_list_data_provider.h"

#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/table/seats/seat_view_support.h"

using tndpokerlib::TndViewChildAt;

bool CTndPokerTableHandRankingPopupListDataProvider::LoadConfig(const CTndVariant& definitions) {
  const CTndVariant* items = TndRecord::MemberPointer(definitions, "defPopupHandRankingListItems");
  const CTndVariant* landscape = TndRecord::MemberPointer(definitions, "defPopupHandRankingListItemObjLandscape");
  const CTndVariant* portrait = TndRecord::MemberPointer(definitions, "defPopupHandRankingListItemObjPortrait");
  if (items == nullptr || items->GetType() != CTndVariant::TYPE_VECTOR) return false;
  if (landscape == nullptr || landscape->GetType() != CTndVariant::TYPE_MAP) return false;
  if (portrait != nullptr && portrait->GetType() != CTndVariant::TYPE_MAP) return false;
  const std::lock_guard lock(m_mutex);
  m_combinations.DeepCopyFrom(*items);
  m_landscapeRow.DeepCopyFrom(*landscape);
  if (portrait != nullptr) m_portraitRow.DeepCopyFrom(*portrait);
  return true;
}

void CTndPokerTableHandRankingPopupListDataProvider::SetCardDeck(const TTndString<char>& deckPath) {
  {
    const std::lock_guard lock(m_mutex);
    if (deckPath == m_cardDeck) return;
    m_cardDeck = deckPath;
  }
  NotifyDataSetChanged();
}

TTndString<char> CTndPokerTableHandRankingPopupListDataProvider::GetCardDeck() const {
  const std::lock_guard lock(m_mutex);
  return m_cardDeck;
}

void CTndPokerTableHandRankingPopupListDataProvider::SetOrientation(int32_t orientation) {
  {
    const std::lock_guard lock(m_mutex);
    if (orientation == m_orientation) return;
    m_orientation = orientation;
  }
  NotifyDataSetChanged();
}

int32_t CTndPokerTableHandRankingPopupListDataProvider::GetCount() {
  const std::lock_guard lock(m_mutex);
  return static_cast<int32_t>(m_combinations.Count());
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerTableHandRankingPopupListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  const std::lock_guard lock(m_mutex);
  const auto count = static_cast<int32_t>(m_combinations.Count());
  libvint::CDisplayObjectsCreator* creator = GetCreator();
  if (position < 0 || position >= count || creator == nullptr) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> view = convertView;
  if (!view) view = creator->CreateFromDefinition(m_orientation == 2 ? m_landscapeRow : m_portraitRow);
  if (!view) return nullptr;
  if (auto marker = TndViewChildAt(view, "0")) marker->SetVisible(false);
  const TndVariantPtr& entry = m_combinations.GetVector()[static_cast<size_t>(position)];
  const CTndVariant* textures = entry ? TndRecord::MemberPointer(*entry, "textures") : nullptr;
  const bool hasCards = textures != nullptr && textures->GetType() == CTndVariant::TYPE_VECTOR;
  if (auto cards = TndViewChildAt(view, "1")) {
    if (hasCards) {
      size_t listed = 0;
      for (int32_t i = 0; i < cards->GetNumChildren(); ++i) {
        auto* image = dynamic_cast<libvint::CImage*>(cards->GetChildObjectAt(i));
        if (image == nullptr) continue;
        const bool known = listed < textures->Count();
        const TTndString<char> code = known ? textures->GetVector()[listed]->ToString() : TTndString<char>();
        image->SetTextureByName(known ? TTndString<char>::Format("%s/card-%s", m_cardDeck.c_str(), code.c_str())
                                      : TTndString<char>("back"));
        image->SetBWState(!known);
        ++listed;
      }
    }
    cards->SetVisible(hasCards);
  }
  if (auto* name = dynamic_cast<libvint::CTextField*>(TndViewChildAt(view, "2").get())) {
    uint32_t color = 0;
    if (tndpokerlib::TndViewReadColor(TndRecord::MemberPointer(name->GetTag(), "textColor"), color))
      name->SetColor(color);
    name->SetLangIdText(TTndString<char>::Format("handRankingPopup.text.combination%d", count - position - 1));
  }
  return view;
}
