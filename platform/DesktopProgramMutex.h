#pragma once

// The named mutex that the desktop program holds for its whole run, so that one copy runs at a
// time; programs that change a user's data files check it, and hold it while they do.
inline constexpr const char* kDesktopProgramMutexName = "OVPROAPP";
