#pragma once

namespace libvint {

class CDisplayObjectsCreator;

// Registers the widget types made by definition files: "button", "editbox",
// "linearlayout" and "thumbscrollbar". Handed to
// CDisplayObjectsCreator::AddBuiltInTypesRegistrar by the program's start-up
// and by test mains.
void RegisterWidgetCreators(CDisplayObjectsCreator& creator);

}  // namespace libvint
