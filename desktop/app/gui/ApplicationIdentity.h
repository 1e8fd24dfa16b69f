#pragma once

// Gives the application its name, version and desktop entry name; callable before the
// application object exists. No display name is set: a window system would append it to every
// caption, and the captions are the program's own texts exactly.
void ApplyApplicationIdentity();
