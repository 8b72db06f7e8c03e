#pragma once

// Sets the application's promotion pages into the custom page hook's rows
// of the application's promotions view. Once, at start-up, before any view
// is made.
void TalmirRegisterPromotionPages();
