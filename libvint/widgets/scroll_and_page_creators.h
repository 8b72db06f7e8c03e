#pragma once

namespace libvint {

class CDisplayObjectsCreator;

// Registers the paging and scrolling widgets made by definition files:
// "pageindicator", "pageswitch", "progressbar" and "scrolllayout". Handed to
// CDisplayObjectsCreator::AddBuiltInTypesRegistrar by the program's start-up
// and by test mains.
void RegisterScrollAndPageCreators(CDisplayObjectsCreator& creator);

}  // namespace libvint
