#pragma once

namespace libvint {
class CDisplayObjectsCreator;
}

namespace tndpokerlib {

// Registers the poker controls' definition types with the creator registry,
// in the order "slider", "digitaldigit", "checkbox2", "checkbox2frame",
// "stepsbetslider2", "tndpokeravatar", "playerturntimer",
// "chipstackrenderer", "tndpokerplayingcard3d", "toggle",
// "promoviewtabctrl", "progresspageindicator", "circleprogressbar",
// "circlefreeshapegradientprogressbar", "repeatedobjectlayout",
// "spineanimation". The application's start-up and the tests call it.
void TndRegisterPokerControlTypes(libvint::CDisplayObjectsCreator& creator);

}  // namespace tndpokerlib
