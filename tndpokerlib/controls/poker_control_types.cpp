#include "tndpokerlib/controls/poker_control_types.h"

#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/controls/check_box2.h"
#include "tndpokerlib/controls/check_box2_frame.h"
#include "tndpokerlib/controls/circle_free_shape_gradient_progress_bar.h"
#include "tndpokerlib/controls/circle_progress_bar.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/controls/poker_player_turn_timer.h"
#include "tndpokerlib/controls/poker_playing_card_3d.h"
#include "tndpokerlib/controls/poker_table_chip_stack_renderer.h"
#include "tndpokerlib/controls/progress_page_indicator.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/controls/repeated_object_layout.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/controls/steps_bet_slider2.h"
#include "tndpokerlib/controls/toggle.h"

namespace tndpokerlib {

void TndRegisterPokerControlTypes(libvint::CDisplayObjectsCreator& creator) {
  creator.RegisterCreator("slider", &CSlider::Create);
  creator.RegisterCreator("digitaldigit", &CDigitalDigitCell::CreateFromDefinition);
  creator.RegisterCreator("checkbox2", &CCheckBox2::CreateFromDefinition);
  creator.RegisterCreator("checkbox2frame", &CCheckBox2Frame::CreateFromDefinition);
  creator.RegisterCreator("stepsbetslider2", &CStepsBetSlider2::Create);
  creator.RegisterCreator("tndpokeravatar", &CTndPokerAvatar::CreateFromDefinition);
  creator.RegisterCreator("playerturntimer", &CTndPokerPlayerTurnTimer::Create);
  creator.RegisterCreator("chipstackrenderer", &CTndPokerTableChipStackRenderer::CreateFromDefinition);
  creator.RegisterCreator("tndpokerplayingcard3d", &CTndPokerPlayingCard3D::CreateFromDefinition);
  creator.RegisterCreator("toggle", &CToggle::CreateFromDefinition);
  creator.RegisterCreator("promoviewtabctrl", &CPromoViewTabControl::CreateFromDefinition);
  creator.RegisterCreator("progresspageindicator", &CProgressPageIndicator::CreateFromDefinition);
  creator.RegisterCreator("circleprogressbar", &CCircleProgressBar::CreateFromDefinition);
  creator.RegisterCreator("circlefreeshapegradientprogressbar",
                          &CCircleFreeShapeGradientProgressBar::CreateFromDefinition);
  creator.RegisterCreator("repeatedobjectlayout", &CRepeatedObjectLayout::CreateFromDefinition);
  creator.RegisterCreator("spineanimation", &CSpineAnimation::CreateFromDefinition);
}

}  // namespace tndpokerlib
