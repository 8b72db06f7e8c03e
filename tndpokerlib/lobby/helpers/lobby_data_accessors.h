#pragma once

namespace tndpokerlib {

class ITndCommonDBAppConfigTable;
class ITndCommonDBUserSettingsTable;
class ITndPokerDBCashGamesTable;
class ITndPokerTokenData;

// The data-store tables the lobby, the popups and the tables read most,
// found through the process-wide container's store and remembered once
// found (a failed lookup is tried again on the next call); null while the
// container has no store or the store no such table. The tables live as long
// as the store. Any thread.
ITndPokerTokenData* TndGetSessionDataTable();
ITndCommonDBAppConfigTable* TndGetAppConfigTable();
ITndCommonDBUserSettingsTable* TndGetUserSettingsTable();
ITndPokerDBCashGamesTable* TndGetCashGamesTable();

}  // namespace tndpokerlib
