#include "app/mtt/mtt_specific_lobby_layout.h"

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"

namespace {

enum class EKind { kObject, kText, kImage, kList };

struct SEntry {
  const char* suffix;
  EKind kind;
};

constexpr SEntry kEntries[] = {
    {"ButtonClose", EKind::kObject},
    {"ContainerVisitedToursView", EKind::kObject},
    {"TextTourName", EKind::kText},
    {"TextGameType", EKind::kText},
    {"TextBuyInValue", EKind::kText},
    {"TextBuyInWithRake", EKind::kText},
    {"TextRunningStatusLabel", EKind::kText},
    {"TextRunningStatusValue", EKind::kText},
    {"TextTimeStatusLabel", EKind::kText},
    {"TextTimeStatusValue", EKind::kText},
    {"ButtonRegister", EKind::kObject},
    {"ButtonUnregister", EKind::kObject},
    {"ButtonOpenTable", EKind::kObject},
    {"ButtonOpenInNewWindow", EKind::kObject},
    {"TextPhaseSpecificAction", EKind::kText},
    {"ContainerPhaseSpecificAction", EKind::kObject},
    {"ImageTournamentSpecific", EKind::kImage},
    {"TextPrizePool", EKind::kText},
    {"TextPrizePoolValue", EKind::kText},
    {"TextPrizePoolDetailed", EKind::kText},
    {"StatusIconsContainer", EKind::kObject},
    {"ImageTwitchOption", EKind::kObject},
    {"ImagePromoOption", EKind::kObject},
    {"ImageTexasGameType", EKind::kObject},
    {"ImageOmahaGameType", EKind::kObject},
    {"StatusIconsContainerRebuyAddon", EKind::kObject},
    {"TextStatusIconsRebuyAddon", EKind::kText},
    {"ImageStatusFeature1", EKind::kImage},
    {"ImageStatusFeature2", EKind::kImage},
    {"ImageBountyOption", EKind::kObject},
    {"ImageBountyJPPKOOption", EKind::kObject},
    {"StatusIconsEstimation", EKind::kObject},
    {"TextStatusIconsEstimation", EKind::kText},
    {"TextDataSeats", EKind::kText},
    {"TextDataStartingStack", EKind::kText},
    {"TextDataLevelUpTime", EKind::kText},
    {"TextDataLateRegLevels", EKind::kText},
    {"TextDataPlayersMinMax", EKind::kText},
    {"TextDataRebuy", EKind::kText},
    {"TextDataAddon", EKind::kText},
    {"TextDataRebuyAddonLevels", EKind::kText},
    {"TextDataBounty", EKind::kText},
    {"TextDataBountyValue", EKind::kText},
    {"TextDataEndsAfterBlindLevel", EKind::kText},
    {"TextDataPhase2Starts", EKind::kText},
    {"ContainerDataStartingStack", EKind::kObject},
    {"ContainerDataLateRegLevels", EKind::kObject},
    {"ContainerDataPlayersMinMax", EKind::kObject},
    {"ContainerDataRebuy", EKind::kObject},
    {"ContainerDataAddon", EKind::kObject},
    {"ContainerDataRebuyAddonLevels", EKind::kObject},
    {"ContainerDataBounty", EKind::kObject},
    {"ContainerDataEndsAfterBlindLevel", EKind::kObject},
    {"ContainerDataPhase2Starts", EKind::kObject},
    {"TextDataRank", EKind::kText},
    {"TextDataRebuysDone", EKind::kText},
    {"TextDataCurrentLevel", EKind::kText},
    {"TextDataAddonsDone", EKind::kText},
    {"TextDataNextBlinds", EKind::kText},
    {"TextDataCurrentBlinds", EKind::kText},
    {"TextDataPayJump", EKind::kText},
    {"TextDataNextBreak", EKind::kText},
    {"TextDataTablesCount", EKind::kText},
    {"TextDataPrize", EKind::kText},
    {"TextChipsInPlayValue", EKind::kText},
    {"TextDataStackMax", EKind::kText},
    {"TextDataStackAvg", EKind::kText},
    {"TextDataStackMin", EKind::kText},
    {"ButtonLegend", EKind::kObject},
    {"TextTourDescription", EKind::kText},
    {"ReadMoreLinkLayout", EKind::kObject},
    {"TabPageButtonPlayers", EKind::kObject},
    {"TabPageButtonBlinds", EKind::kObject},
    {"ContainerTabPagePlayers", EKind::kObject},
    {"ContainerTabPageBlinds", EKind::kObject},
    {"TabPagePlayersHeaderColumnWithEye", EKind::kObject},
    {"TabPagePlayersEyeIcon", EKind::kObject},
    {"HeroPlayerStickRow", EKind::kObject},
    {"PlayersHeaderColumnLevel", EKind::kObject},
    {"PlayersHeaderColumnBounty", EKind::kObject},
    {"PlayersHeaderColumnProjection", EKind::kObject},
    {"PlayersHeaderColumnChips", EKind::kObject},
    {"PlayersHeaderColumnChipsText", EKind::kText},
    {"ListBlinds", EKind::kList},
    {"ListBlindsScrollBar", EKind::kObject},
    {"ListPlayers", EKind::kList},
    {"ListPlayersScrollBar", EKind::kObject},
};

bool IsOfKind(libvint::CDisplayObject* object, EKind kind) {
  switch (kind) {
    case EKind::kText:
      return dynamic_cast<libvint::CTextField*>(object) != nullptr;
    case EKind::kImage:
      return dynamic_cast<libvint::CImage*>(object) != nullptr;
    case EKind::kList:
      return dynamic_cast<libvint::CListView*>(object) != nullptr;
    case EKind::kObject:
      return true;
  }
  return false;
}

}  // namespace

void SMttSpecificLobbyLayout::Find(libvint::IStage& stage, const TTndString<char>& rootName,
                                   const libvint::IDisplayObject* parent) {
  root = std::dynamic_pointer_cast<libvint::CDisplayObject>(stage.FindObjectByNameUnderShared(rootName, parent));
  // A missing root still lets the other lookups run, over the whole stage.
  for (const SEntry& entry : kEntries) {
    auto object = std::dynamic_pointer_cast<libvint::CDisplayObject>(
        stage.FindObjectByNameUnderShared(rootName + entry.suffix, root.get()));
    if (object && IsOfKind(object.get(), entry.kind)) objects[entry.suffix] = object;
  }
  for (int32_t n = 0;; ++n) {
    auto header = std::dynamic_pointer_cast<libvint::CDisplayObject>(stage.FindObjectByNameUnderShared(
        rootName + TTndString<char>::Format("TabPagePlayersHeaderSortableColumn%d", n), root.get()));
    if (!header) break;
    sortHeaders.push_back(header);
  }
  for (int32_t n = 0;; ++n) {
    auto indicator = std::dynamic_pointer_cast<libvint::CImage>(stage.FindObjectByNameUnderShared(
        rootName + TTndString<char>::Format("TabPagePlayersColumnSortOrderIndicator%d", n), root.get()));
    if (!indicator) break;
    sortIndicators.push_back(indicator);
  }
}

libvint::CDisplayObject* SMttSpecificLobbyLayout::Object(const char* suffix) const {
  const auto found = objects.find(suffix);
  return found != objects.end() ? found->second.get() : nullptr;
}

libvint::CTextField* SMttSpecificLobbyLayout::Text(const char* suffix) const {
  return dynamic_cast<libvint::CTextField*>(Object(suffix));
}

libvint::CImage* SMttSpecificLobbyLayout::Image(const char* suffix) const {
  return dynamic_cast<libvint::CImage*>(Object(suffix));
}

libvint::CListView* SMttSpecificLobbyLayout::List(const char* suffix) const {
  return dynamic_cast<libvint::CListView*>(Object(suffix));
}

void SMttSpecificLobbyLayout::SetVisible(const char* suffix, bool visible) const {
  if (libvint::CDisplayObject* object = Object(suffix)) object->SetVisible(visible);
}

void SMttSpecificLobbyLayout::SetText(const char* suffix, const TTndString<char>& text) const {
  if (libvint::CTextField* field = Text(suffix)) field->SetText(text);
}

int32_t SMttSpecificLobbyLayout::SortHeaderIndex(const libvint::IDisplayObject* object) const {
  for (size_t i = 0; i < sortHeaders.size(); ++i)
    if (sortHeaders[i].get() == object) return static_cast<int32_t>(i);
  return -1;
}
