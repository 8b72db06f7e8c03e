#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class ITndAppGlobalThemeService;

// What the prize-drop widgets keep from Create: the container's name and
// stage; false (and nothing kept) for a missing container, definition name
// or definitions, a container off any stage or without a name.
bool TndPrizeDropWidgetCreate(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& definitions,
                              const TTndString<char>& definitionName, TTndString<char>& containerName,
                              libvint::IStage*& stage);

// The widget's root for the orientation (2 landscape, else portrait), built
// from definitions[definitionName + "Landscape"/"Portrait"], hidden and
// added to the container found on the stage; null when the definition is
// missing or empty, the container is not on the stage or nothing is built.
// Call with the stage locked.
std::shared_ptr<libvint::CDisplayObject> TndBuildPrizeDropWidgetRoot(libvint::IStage* stage,
                                                                     const TTndString<char>& containerName,
                                                                     const CTndVariant& definitions,
                                                                     const TTndString<char>& definitionName,
                                                                     int32_t orientation);

// The active theme's property, or null (no theme service, no such property).
const CTndVariant* TndPrizeDropThemeProperty(const char* key);

// "prizeDropPromoConfiguration"[key] of the definitions, or null.
const CTndVariant* TndPrizeDropConfiguration(const CTndVariant& definitions, const char* key);

}  // namespace tndpokerlib
