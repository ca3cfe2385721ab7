#pragma once

// The texts of the boxes the program shows, each once as it opens, under the logging
// category "trev.boxes" (off unless QT_LOGGING_RULES="trev.boxes.info=true"): what a check
// run on the desktop reads of them, where the screen gives it only their titles.
namespace app {

void installBoxTrace();

} // namespace app
