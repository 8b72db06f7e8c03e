#pragma once

#include <cstdint>
#include <functional>

#include "foundation/string.h"

namespace tndpokerlib {

class ITndNetMessagePoster;
class ITndPokerTokenData;

// What the classifier needs besides the message: the session (to trust the
// sender and know the promotion-game address), the data store's
// flash-notification counter, and where to post.
struct STndXmppClassifierContext {
  const ITndPokerTokenData* session = nullptr;
  // Returns the next flash-notification id; without it flash pushes get none.
  std::function<int64_t()> nextFlashNotificationId;
  ITndNetMessagePoster* poster = nullptr;
};

// Runs on a connection's receive thread for each message body: parses the
// JSON body, marks it and posts 108996 to the main window with a type-15
// variant holding {"data": the body plus "fromjid" (and "hjid" for hand
// messages), "tag": tags[0], "handMsg", "promogameMsg" and "tableChatMsg"
// (the last two only when true)}. A "notify" whose popup type is "flash" gets
// "clientFlashNotificationId" in its popup and in its payload. Messages from
// senders outside the session's server domains, bodies that do not parse or
// are not {"tags": [non-empty text, ...], ...}, are dropped with a log line.
// True when posted. Never throws.
bool TndClassifyXmppMessage(const TTndString<char>& body, const TTndString<char>& fromJid,
                            const STndXmppClassifierContext& context);

// Whether the first tag marks a message of a running hand.
bool TndIsHandMessageTag(const TTndString<char>& tag);

}  // namespace tndpokerlib
