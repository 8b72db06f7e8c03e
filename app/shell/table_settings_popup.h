#pragma once

#include <memory>

class CSettingsTabbedView;
class CTndVariant;

namespace tndpokerlib {
class CTndPokerTableBase;
}

// Shows a cash table's settings popup (110192), making it on first use
// under the modal stage's "tableSettingsTabbedView" from the table's
// definition: layout type 0, the table's kind as its table type, a
// component of the table's modal stage that receives the table's window
// messages. A popup that cannot be made is forgotten, so the next request
// tries again. On the table's message thread, with the modal stage locked.
bool TalmirOpenTableSettings(tndpokerlib::CTndPokerTableBase& table, const CTndVariant& definitions,
                             std::shared_ptr<CSettingsTabbedView>& popup, const CTndVariant& request);
// Lets the popup's pages go before the table's stages, which the table
// frees before the components it keeps; from the table's destructor.
void TalmirReleaseTableSettings(const std::shared_ptr<CSettingsTabbedView>& popup);
