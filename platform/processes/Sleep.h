#pragma once

// Blocks the calling thread for the given number of milliseconds.
void SleepMilliseconds(unsigned milliseconds);
