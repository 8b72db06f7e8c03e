#include "libvint/widgets/widget_creators.h"

#include "libvint/display/display_objects_creator.h"
#include "libvint/widgets/button.h"
#include "libvint/widgets/edit_box.h"
#include "libvint/widgets/linear_layout.h"
#include "libvint/widgets/thumb_scroll_bar.h"

namespace libvint {

void RegisterWidgetCreators(CDisplayObjectsCreator& creator) {
  creator.RegisterCreator("button", &CButton::CreateFromDefinition);
  creator.RegisterCreator("editbox", &CEditBox::CreateFromDefinition);
  creator.RegisterCreator("linearlayout", &CLinearLayout::CreateFromDefinition);
  creator.RegisterCreator("thumbscrollbar", &CThumbScrollBar::CreateFromDefinition);
}

}  // namespace libvint
