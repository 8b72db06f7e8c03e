#pragma once

namespace libvint {
class CDisplayObjectsCreator;
}

namespace tndpokerlib {

// Registers the lobby pages' own definition types with the creator
// registry: "gameLabAccordion". The application's start-up and the tests
// call it.
void TndRegisterLobbyControlTypes(libvint::CDisplayObjectsCreator& creator);

}  // namespace tndpokerlib
