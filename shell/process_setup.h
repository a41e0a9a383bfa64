// What every real window does to the process it runs in.
#pragma once

// SIGINT and SIGTERM end the viewer at once with status 0, as its other ways of ending do. A
// signal that the viewer was started with ignored (in the background of a script) stays ignored.
void EndOnTerminationSignals();

// Wakes the process as close to each deadline as the kernel allows (the default slack is 50 µs).
void WakeOnTime();
