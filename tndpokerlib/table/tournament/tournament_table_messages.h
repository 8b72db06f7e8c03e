#pragma once

// Every message id is named once, in the poker library's id header.
#include "tndpokerlib/poker_message_ids.h"
