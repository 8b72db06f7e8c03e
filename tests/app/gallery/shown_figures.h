#pragma once

class CFigureCheck;
class CGalleryScene;

// The figures of the gallery's screens that the operator double also holds,
// each listed on the screen's figure check with the double's figure read
// from its control endpoints at that moment and formatted by the client's
// own formatter. Called by the gallery's run at each frame of a screen's
// figure wait, on the main thread.

// The lobby's balance: the cents the double's balance push carries.
void ExpectLobbyBalance(CGalleryScene& scene, CFigureCheck& check);
// The lobby's balance, in its header and in the balance popup.
void ExpectBalancePopup(CGalleryScene& scene, CFigureCheck& check);
// The lobby's balance and the bonus shop's points.
void ExpectBonusPoints(CGalleryScene& scene, CFigureCheck& check);
// The lobby's balance and the ticket counts of the my-tickets view's
// categories.
void ExpectTicketCounts(CGalleryScene& scene, CFigureCheck& check);
// The lobby's balance and the hero's stack at the dealer's first table, as
// his seat shows it.
void ExpectHeroStack(CGalleryScene& scene, CFigureCheck& check);
// The lobby's balance and the buy-in and prize pool of the tournament whose
// lobby shows over the schedule (the schedule's expanded one).
void ExpectTournament(CGalleryScene& scene, CFigureCheck& check);
