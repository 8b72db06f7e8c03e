#include "libvint/widgets/list_view_creators.h"

#include "libvint/display/display_objects_creator.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/pager_strip.h"
#include "libvint/widgets/wheel_view.h"

namespace libvint {

void RegisterListViewCreators(CDisplayObjectsCreator& creator) {
  creator.RegisterCreator("listview", &CListView::CreateFromDefinition);
  creator.RegisterCreator("wheelview", &CWheelView::CreateFromDefinition);
  creator.RegisterCreator("pagerstrip", &CPagerStrip::CreateFromDefinition);
}

}  // namespace libvint
