#pragma once

#include <string>

// Runs a converter plug-in's self-registration entry point (DllRegisterServer or
// DllUnregisterServer) as an installer does: the module is loaded and called with its own folder
// as the current directory, where the plug-ins take their path from; the current directory is
// put back afterwards. Prints what was done; throws CCommandFailure naming the module when it
// cannot be loaded, lacks the entry point, or the entry point reports a failure (non-zero).
void RunPluginRegistration(const std::string& module, const std::string& entryPoint);
