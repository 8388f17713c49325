#pragma once
// What the game tells the page it runs in (index.html), and the page's rules for sound.
#include <string>

namespace eng {

// Replaces the canvas with the message, for errors that stop the game (a broken content file, no
// WebGL). The page's own sorvoShowError does the showing; without it the message goes to the log.
void ShowPageError(const std::string& message);

// The first frame is on screen: the page hides its loading note and records the time.
void NotifyFirstFrame();

// Browsers keep sound suspended until the player touches the page: resumes the OpenAL contexts on
// the first tap, click or key, and suspends them while the page is hidden.
void FollowPageForSound();

}  // namespace eng
