#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/gamelab/game_lab_page_services.h"

class CGameLabSectionPageBase;

namespace libvint {
class CDisplayObjectsCreator;
}

// The game lab's page factory by (section type, sub-type, page index),
// through which the game-lab view makes its section pages, and the game lab's
// display-object types. Registration runs at start-up (and in test mains);
// the factory may then be used from any thread.
//   std::unique_ptr<CGameLabSectionPageBase> page = TndCreateGameLabSectionPage(2, 0, 0);
using TGameLabSectionPageFactory = std::function<std::unique_ptr<CGameLabSectionPageBase>(
    int32_t subType, int32_t pageIndex, const SGameLabPageServices& services)>;

// Replaces the factory of a section type.
void TndRegisterGameLabSectionPageFactory(int32_t sectionType, TGameLabSectionPageFactory factory);
// The page of a registered section type, before SetCreationData and Create;
// null for a type without a factory.
std::unique_ptr<CGameLabSectionPageBase> TndCreateGameLabSectionPage(
    int32_t sectionType, int32_t subType, int32_t pageIndex,
    const SGameLabPageServices& services = SGameLabPageServices::FromContainer());

// The achievements section (type 2): the level pages at positions 0 to 6
// (levels 1 to 7), a plain section page elsewhere; the fast format (type
// 6): its avatars page (with the container's texture services) and its
// podiums page; the jackpot format (type 4): its statistics page; the hall
// of fame (type 3): its level pages at positions 0 to 6 (levels 4 and 5 with
// the container's texture services); the school (type 1): the cash
// sub-section's level-2 and level-4 pages at positions 1 and 3, the
// two-part school page elsewhere; the tournaments (type 5): the tournament
// page everywhere; and the display type "mediangraph".
void RegisterGameLabDisplayObjects(libvint::CDisplayObjectsCreator& creator);
