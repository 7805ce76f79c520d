#pragma once

// Where the launch spends its time: with TALVANE_STARTUP_TIMES=1 each mark prints one line on
// standard error, the milliseconds since the first mark and the processor time the whole
// process has used since it began (its loading included). Silent otherwise.
void MarkStartup(const char* what);
