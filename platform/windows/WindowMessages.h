#pragma once

#include <cstdint>

// The frames between CWindowList and CWindowRegistration: a request is one byte, the message;
// the answer to a close is one byte, sent after the window's close handler has returned.
enum class WindowMessage : std::uint8_t { Close = 1 };
enum class WindowAnswer : std::uint8_t { Handled = 0 };
