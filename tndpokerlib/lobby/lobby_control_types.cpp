#include "tndpokerlib/lobby/lobby_control_types.h"

#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/lobby/game_lab_section_pages_accordion.h"

namespace tndpokerlib {

void TndRegisterLobbyControlTypes(libvint::CDisplayObjectsCreator& creator) {
  creator.RegisterCreator(CGameLabSectionPagesAccordion::kTypeName,
                          &CGameLabSectionPagesAccordion::CreateFromDefinition);
}

}  // namespace tndpokerlib
