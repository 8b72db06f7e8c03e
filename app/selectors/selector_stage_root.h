#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class IStage;
}  // namespace libvint

// The objects of a selector page or sub-page for one orientation: made from
// the configuration's "<prefix>Landscape" or "<prefix>Portrait" record and
// added, hidden, under the stage's object named `containerName`. Null when
// the record, the container or the creator is missing or the record makes
// nothing. On the lobby's message thread, with the stage locked.
std::shared_ptr<libvint::CDisplayObject> TalmirCreateSelectorStageRoot(const CTndVariant& configuration,
                                                                       const TTndString<char>& prefix,
                                                                       int32_t orientation, libvint::IStage* stage,
                                                                       const TTndString<char>& containerName,
                                                                       libvint::CDisplayObjectsCreator* creator);
