#pragma once

#include <cstddef>

// The converter plug-ins' Qt message box, a module of its own (OVPluginMessageBox.so, built in
// gui/) in the module folder that ShowPluginMessage loads into a Qt program.

inline constexpr const char* kPluginMessageBoxModule = "OVPluginMessageBox.so";
inline constexpr const char* kPluginMessageBoxEntry = "OVShowPluginMessage";

// Shows the UTF-8 text in a box titled "Orvane Pro" over the active window and waits for OK;
// 0, showing nothing, when the calling thread is not the GUI thread of a QApplication.
extern "C" int OVShowPluginMessage(const char* text, std::size_t size);
using PluginMessageBoxFunction = int (*)(const char* text, std::size_t size);
