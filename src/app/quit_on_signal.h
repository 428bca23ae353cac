#pragma once

// Ends the event loop on SIGTERM and SIGINT, so a stopped app still shuts down in order (the
// store finishes its queued writes, the bridge removes its session file).
void quitOnTerminationSignals();
