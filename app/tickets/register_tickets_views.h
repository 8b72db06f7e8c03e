#pragma once

class CLobbySDIContainerChildViews;

// Gives the container its my-tickets view (type 9) and playthrough bonus page
// (type 14), and the selector pages their tickets sub-page (page type 2, 3 on
// the tournament page). Called once at start-up, before the lobby starts.
void RegisterTicketsViews(CLobbySDIContainerChildViews& views);
// The four category pages of the my-tickets view, by category type, and the
// details views of their tickets.
void RegisterTicketsCategoryPages();
