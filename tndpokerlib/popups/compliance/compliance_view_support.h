#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/display_object_helpers.h"

namespace libvint {
class CDisplayObject;
class CTextField;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// Helpers the compliance and balance views share. Any thread; display
// objects only under their stage's lock.

// A remote count (seconds, cents): a whole number, or a text of digits
// with an optional sign. Nothing for a missing, negative or malformed value,
// which the views treat as absent.
std::optional<int64_t> TndReadRemoteCount(const CTndVariant* value);
// A whole number of definition data (text by its leading digits); `fallback`
// when it holds none.
int64_t TndDefinitionInteger(const CTndVariant& value, int64_t fallback = 0);
// An unsigned 32-bit colour of definition data; `fallback` when it holds none.
uint32_t TndDefinitionColor(const CTndVariant& value, uint32_t fallback);
// The [threshold, colour] pairs of a definition tag's key.
std::vector<std::pair<int64_t, uint32_t>> TndReadThresholdColors(const CTndVariant& tag, const char* key);
// The colour of the first pair whose threshold is at least `value`; `fallback` when none.
uint32_t TndThresholdColor(const std::vector<std::pair<int64_t, uint32_t>>& colors, int64_t value, uint32_t fallback);

// Whether the object is its stage's own root: owners hand that to a view
// whose named object their layout lacks, which these views cannot build.
bool TndIsStageRoot(const libvint::IDisplayObject* object);
// The object as a text field (its kind 5 interface), or null.
libvint::CTextField* TndTextFieldOf(libvint::IDisplayObject* object);
// The language id's text of the default localizer; empty without one.
TTndString<char> TndLocalizedText(const char* langId);
// Replaces "{0}", "{1}" of `pattern` by the texts.
TTndString<char> TndFillPlaceholders(const TTndString<char>& pattern, const std::vector<TTndString<char>>& values);

// Queues the message on the stage's own window.
void TndPostThroughStage(libvint::IStage* stage, uint32_t id, const CTndVariant& data);
// Queues the message on every window of the engine.
void TndPostToEveryWindow(uint32_t id, const CTndVariant& data);

// The server's now (the wall clock plus the server clock offset).
int64_t TndComplianceServerNow();

// The message on which the owners open the Dutch popup in periodic mode: the
// jurisdiction service's configured one, 110324 without the service.
uint32_t TndPeriodicRealityCheckMessage();

}  // namespace tndpokerlib

namespace tndpokerlib {

// Replaces the object `name` of the stage by a tree made from the
// definition `prefix` + "Landscape" (device orientation 2) or + "Portrait";
// nothing when the stage, the object or the definition is missing.
void TndReplaceRootFromLayoutDefinition(libvint::IStage* stage, const TTndString<char>& name,
                                        const TTndString<char>& prefix, const CTndVariant& definitions);

}  // namespace tndpokerlib
