#pragma once

// The promotion, mission and reward tables the store owns, for the sources
// that create and delete them.
#include "tndpokerlib/data/poker_db_bingo_promo_table.h"
#include "tndpokerlib/data/poker_db_daily_specials_promo.h"
#include "tndpokerlib/data/poker_db_high_hand_promo_table.h"
#include "tndpokerlib/data/poker_db_leaderboards_table.h"
#include "tndpokerlib/data/poker_db_missions_campaigns_table.h"
#include "tndpokerlib/data/poker_db_missions_table.h"
#include "tndpokerlib/data/poker_db_prize_drop_promo_table.h"
#include "tndpokerlib/data/poker_db_promo_games_container_table.h"
#include "tndpokerlib/data/poker_db_server_notification_helper_table.h"
#include "tndpokerlib/data/poker_db_tridora_launch_promo_table.h"
#include "tndpokerlib/data/poker_promo_eligibility_table.h"
