#pragma once

#include <string>

// Runs a converter plug-in's self-registration entry point (DllRegisterServer or
// DllUnregisterServer) as an installer does: the module is loaded and called with its own folder
// as the current directory, where the plug-ins take their path from; the current directory is
// put back afterwards. The module runs in a child process of its own, so that a damaged one that
// crashes is reported rather than ending the command. Prints what was done; throws
// CCommandFailure naming the module when it cannot be loaded, lacks the entry point, crashes, or
// the entry point reports a failure (non-zero).
void RunPluginRegistration(const std::string& module, const std::string& entryPoint);
