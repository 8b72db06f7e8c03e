#pragma once

#include <string>

#include "tests/app/gallery/layout_check.h"

// The layout check's findings on the gallery's clean screens that are known
// faults of the client, left for their own fixes, with the reason each is
// let through: the gallery's check fails on every other finding. Empty when
// the finding is not listed.
//   if (AllowedReason(finding).empty()) ADD_FAILURE() << ...;
std::string AllowedReason(const SLayoutFinding& finding);
