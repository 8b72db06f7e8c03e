#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class IDisplayObject;
class IJuggler;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// Small readers the seat and card views share. All are pure functions of
// their arguments; any thread.

// A colour given as a number or a numeric text; false, `argb` untouched,
// for anything else, so a malformed definition reads as absent.
bool TndViewReadColor(const CTndVariant* value, uint32_t& argb);
// A number, or a decimal text read without the locale; `fallback` otherwise.
int32_t TndViewReadInt(const CTndVariant* value, int32_t fallback);
float TndViewReadFloat(const CTndVariant* value, float fallback);
// The display object of the interface pointer (null when it is none).
std::shared_ptr<libvint::CDisplayObject> TndViewObject(const std::shared_ptr<libvint::IDisplayObject>& object);
// The object named so on the stage, as a display object.
libvint::CDisplayObject* TndViewFindOnStage(libvint::IStage* stage, const TTndString<char>& name);
std::shared_ptr<libvint::CDisplayObject> TndViewFindOnStageShared(libvint::IStage* stage, const TTndString<char>& name);
// The juggler of the stage's window, or null.
libvint::IJuggler* TndViewJuggler(libvint::IStage* stage);
// The device's orientation (1 portrait, 2 landscape).
int32_t TndViewDeviceOrientation();

}  // namespace tndpokerlib

namespace tndpokerlib {

// Layout fractions of the parent the views compute (a margin of 0.25 is a
// quarter of the parent's height); each asks for a layout when it changed.
void TndViewSetBottomMargin(libvint::CDisplayObject& object, float fraction);
void TndViewSetWidthFraction(libvint::CDisplayObject& object, float fraction);
// The child at a "/"-separated path of indices; null when one is missing.
std::shared_ptr<libvint::CDisplayObject> TndViewChildAt(const std::shared_ptr<libvint::CDisplayObject>& root,
                                                        const TTndString<char>& path);
// Places the object at (x, y) of its parent and keeps it there through the
// parent's next layout pass (its left and top margins follow).
void TndViewMoveTo(libvint::CDisplayObject& object, int32_t x, int32_t y);
// A definition record applied to an existing object: its definition keys,
// then every key that names a property ("visible", "alpha", "x" ...).
void TndViewApplyRecord(libvint::CDisplayObject& object, const CTndVariant& record);
// A player's text that shows as written, never as colour markup.
TTndString<char> TndViewEscapeMarkup(const TTndString<char>& text);
// Runs the stage's pending layout pass now, under its lock: a view that
// reads laid-out positions on the message thread cannot wait for the render
// thread's next frame, which may come later (a loaded machine) or not at all
// (a stage not shown yet).
void TndViewLayOutStage(libvint::IStage* stage);

}  // namespace tndpokerlib
