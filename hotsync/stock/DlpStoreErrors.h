#pragma once

#include <functional>
#include <string>

// The handheld's DLP answers as the application's store errors: a call the handheld refused
// or answered in a way that cannot be used becomes a CPalmFileError naming what was read, or a
// CDeviceWriteError naming what was written. Anything else (the connection breaking off) goes
// on to the HotSync.
namespace DlpStoreErrors {
void Reading(const std::string& what, const std::function<void()>& calls);
void Writing(const std::string& what, const std::function<void()>& calls);

// Whether a name the handheld gave can be taken as it is: not empty, no more than maxBytes,
// no control bytes.
bool IsPlainName(const std::string& name, std::size_t maxBytes);
} // namespace DlpStoreErrors
