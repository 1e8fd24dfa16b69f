#pragma once

#include <functional>
#include <string>

// The handheld's DLP answers as the application's store errors: a read the handheld answers
// "not found" or in a way beyond the limits becomes a CPalmFileError naming what was read, a
// write it refuses a CDeviceWriteError naming what was written (which fails the HotSync).
// Anything else (another error of a read, the connection breaking off) goes on to the HotSync,
// which fails naming the call.
namespace DlpStoreErrors {
void Reading(const std::string& what, const std::function<void()>& calls);
void Writing(const std::string& what, const std::function<void()>& calls);

// Whether a name the handheld gave can be taken as it is: not empty, no more than maxBytes,
// no control bytes.
bool IsPlainName(const std::string& name, std::size_t maxBytes);
} // namespace DlpStoreErrors
