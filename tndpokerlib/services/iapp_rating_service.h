#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

inline constexpr const char* kAppRatingServiceGuid = "1da7e04e-83a9-4f25-8a96-ad2dffc1afa4";

// Decides when the client asks the player to rate it, and takes the
// player's answer from the rating view. Found by kAppRatingServiceGuid;
// its handlers run on the main window's message thread.
class ITndAppRatingService : public ITndPokerLibService {
 public:
  ~ITndAppRatingService() override = default;

  // False on this platform.
  virtual bool IsDeviceSystemRatingAvailable() = 0;
  // Answers the availability.
  virtual bool RecordSystemRatingRequest() = 0;
  // 1-5 stars, only while active with "hasCustomRating"; answers false.
  virtual bool SetCustomRating(int32_t stars) = 0;
  // The rating view closed; answers false.
  virtual bool CloseCustomRating() = 0;
  virtual bool GetQuestionnaireUrl(TTndString<char>& out) = 0;

  // The names other parts of the client use; each forwards to the operation named.
  // SetCustomRating.
  bool SubmitCustomRating(int32_t stars) { return SetCustomRating(stars); }
  // CloseCustomRating.
  bool Dismiss() { return CloseCustomRating(); }
  // RecordSystemRatingRequest.
  bool RequestSystemRating() { return RecordSystemRatingRequest(); }
};

}  // namespace tndpokerlib
