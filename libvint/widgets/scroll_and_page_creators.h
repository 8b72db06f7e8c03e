#pragma once

namespace libvint {

class CDisplayObjectsCreator;

// Registers the paging widgets made by definition files: "pageindicator",
// "pageswitch" and "progressbar". Handed to
// CDisplayObjectsCreator::AddBuiltInTypesRegistrar by the program's start-up
// and by test mains.
void RegisterScrollAndPageCreators(CDisplayObjectsCreator& creator);

}  // namespace libvint
