#pragma once
// What the game tells the page it runs in (index.html), and the page's rules for sound. Linking
// the browser backend also sends the log to the page's console, each line at its level, and lets a
// scene's load wait for the content packages the page fetches when the scene is first opened.
#include <string>

namespace eng {

// Replaces the canvas with the message, for errors that stop the game (a broken content file, no
// WebGL). The page's own sorvoShowError does the showing; without it the message goes to the log.
void ShowPageError(const std::string& message);

// The first frame is on screen: the page hides its loading note and records the time.
void NotifyFirstFrame();

// The canvas's WebGL context was lost (true) or is back (false): the page says so if it stays
// lost.
void SetPageGraphicsLost(bool lost);

// Browsers let sound start only from the player's touch: `startSound` runs on the first completed
// tap, click or key (open the sound device there, not before, or the browser warns that it was
// not allowed to start); the OpenAL contexts are suspended while the page is hidden or holds the
// game still (window.sorvoHeld: a phone held upright) and resumed when it shows it again.
void FollowPageForSound(void (*startSound)());

}  // namespace eng
