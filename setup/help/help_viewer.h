// The help viewer (F1): the document from the topic's line on, in a window
// over the screen but its last two rows.
#pragma once

#include <string>

namespace tx {

// Shows the help of a topic (a window's text number) from tarnix.doc and
// tarnix.idx in the directory; damaged or unreadable files give a message
// box instead.
void ShowHelp(const std::string& directory, int topic);

}  // namespace tx
