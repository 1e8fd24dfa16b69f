#pragma once

#include <string>

// Runs a converter plug-in's self-registration entry point (DllRegisterServer or
// DllUnregisterServer) as an installer does: the module is loaded and called with its own folder
// as the current directory, where the plug-ins take their path from. The module runs in the
// plug-in host, a child process with a time limit that ends with the command, so that a damaged
// one that crashes or hangs is reported rather than ending or hanging the command. A registered
// module is then asked what it is, as the desktop program asks it, and its answers are kept.
// Prints what was done; throws CCommandFailure naming the module when it cannot be loaded, lacks
// the entry point, crashes, hangs, the entry point reports a failure (non-zero), or its answers
// leave it out of the desktop program.
void RunPluginRegistration(const std::string& module, const std::string& entryPoint);
