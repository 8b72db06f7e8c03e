#pragma once

#include <memory>

#include "foundation/string.h"

class CTndVariant;

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class IDisplayObject;
class IStage;
}  // namespace libvint

// How the client's common views find the object they are built on, shared by each
// view's Create: the object of the root name on the parent's stage when
// there is one (the module's definition placed it; it may be the parent
// itself), else a new one made from `definitions` (a map holding the root
// name, or the root's record itself) and added to the parent. Null without
// a parent, a record or a creator. `creator` null means the engine's. Call
// with the parent's stage locked.
std::shared_ptr<libvint::CDisplayObject> TalmirFindOrBuildViewRoot(
    const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions, const char* rootName,
    libvint::CDisplayObjectsCreator* creator);

// The view's root again on a stage the view moves to (Resize): the object of
// the root name on the stage; null without a stage or such an object.
std::shared_ptr<libvint::CDisplayObject> TalmirFindViewRootOnStage(libvint::IStage* stage, const char* rootName);

// The object of the name below the root; null when there is none, no stage
// or no root.
libvint::CDisplayObject* TalmirFindInView(const std::shared_ptr<libvint::CDisplayObject>& root, const char* name);
std::shared_ptr<libvint::CDisplayObject> TalmirFindInViewShared(const std::shared_ptr<libvint::CDisplayObject>& root,
                                                                const char* name);

// Whether the object is the root or lies below it.
bool TalmirViewContains(const std::shared_ptr<libvint::CDisplayObject>& root, const libvint::IDisplayObject* object);

// Gives the text field of the name below the root the text; false without one.
bool TalmirSetViewText(const std::shared_ptr<libvint::CDisplayObject>& root, const char* name,
                       const TTndString<char>& text);

namespace tndpokerlib {
class CPokerWebView;
}

// Lays the view out at once and asks for the page's browser when it has
// none and asked for none, so the browser gets the page's laid-out size
// (a page without a size would be hidden). Call with the stage locked.
void TalmirOpenWebPage(const std::shared_ptr<libvint::CDisplayObject>& root, tndpokerlib::CPokerWebView& page);
