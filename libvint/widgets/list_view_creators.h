#pragma once

namespace libvint {

class CDisplayObjectsCreator;

// Registers the list types made by definition files: "listview",
// "wheelview" and "pagerstrip". Handed to
// CDisplayObjectsCreator::AddBuiltInTypesRegistrar by the program's start-up
// and by test mains.
void RegisterListViewCreators(CDisplayObjectsCreator& creator);

}  // namespace libvint
