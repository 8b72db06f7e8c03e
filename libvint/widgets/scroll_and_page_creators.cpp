#include "libvint/widgets/scroll_and_page_creators.h"

#include "libvint/display/display_objects_creator.h"
#include "libvint/widgets/page_indicator.h"
#include "libvint/widgets/page_switch.h"
#include "libvint/widgets/progress_bar.h"
#include "libvint/widgets/scroll_layout.h"

namespace libvint {

void RegisterScrollAndPageCreators(CDisplayObjectsCreator& creator) {
  creator.RegisterCreator("pageindicator", &CPageIndicator::CreateFromDefinition);
  creator.RegisterCreator("pageswitch", &CPageSwitch::CreateFromDefinition);
  creator.RegisterCreator("progressbar", &CProgressBar::CreateFromDefinition);
  creator.RegisterCreator("scrolllayout", &CScrollLayout::CreateFromDefinition);
}

}  // namespace libvint
