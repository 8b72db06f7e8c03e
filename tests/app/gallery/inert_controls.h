#pragma once

#include <string>

// The controls that answer nothing in a state by design, with the reason:
// the click crawler reports a silent click on one of them as inert, and
// fails on every other silent click. Empty when the control is not listed.
//   const std::string reason = InertReason("jackpot-page", path);
std::string InertReason(const std::string& screen, const std::string& path);
// Why a click on the control would end the player's session, for controls
// that neither their names nor their labels show as such (a question's
// unlabelled yes): the crawler does not click them. Empty when not listed.
std::string SessionEndReason(const std::string& screen, const std::string& path);
