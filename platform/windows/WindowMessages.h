#pragma once

#include <cstdint>

// The frames between CWindowList and CWindowRegistration: a request is one byte, the message,
// followed for CopyData by one string (a program's second start hands its arguments to the
// running one this way); the answer is one byte, sent after the window's handler has returned,
// followed for CopyData by the string the data handler answered.
enum class WindowMessage : std::uint8_t { Close = 1, CopyData = 2 };
enum class WindowAnswer : std::uint8_t { Handled = 0 };
