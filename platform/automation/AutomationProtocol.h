#pragma once

#include <cstdint>

// The frames between CAutomationObject (client) and CAutomationServer. A request starts with
// the request byte and the object id; every request but Release gets one answer: a status
// byte, then the result (Ok) or a message string (Failed).
//   GetIdOfName: name string, language id dword      -> member id dword
//   Invoke:      member id dword, count dword, strings -> value kind byte, then a byte (Boolean),
//                                                       a string (String) or an object id (Object)
//   Release:     nothing                              -> no answer
enum class AutomationRequest : std::uint8_t { GetIdOfName = 1, Invoke = 2, Release = 3 };
enum class AutomationStatus : std::uint8_t { Ok = 0, Failed = 1 };
enum class AutomationValueKind : std::uint8_t { Empty = 0, Boolean = 1, String = 2, Object = 3 };

// Member ids as the name lookup answers them; members are numbered from 1.
using DispId = std::uint32_t;

// The published object is id 1 on every connection; objects handed out later get the next ids.
inline constexpr std::uint32_t kRootObjectId = 1;
inline constexpr std::uint32_t kMaxInvokeArguments = 64;
// English (United States), the language most callers look member names up in.
inline constexpr std::uint32_t kLanguageEnglishUS = 0x409;
