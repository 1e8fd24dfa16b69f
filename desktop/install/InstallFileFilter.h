#pragma once

#include <string>
#include <vector>

#include "desktop/install/IInstallDialogs.h"

class CConverterRegistry;

// The file types of the install dialog, in the order it offers them: every file, every Palm
// file type, the PC files the installed converters take, then each Palm file type alone. All
// eight are offered in every case.
std::vector<SFileTypeFilter> InstallFileFilters(const CConverterRegistry* registry);

// "*.ext; " for each extension of the installed converters in registry order, each converter's
// extensions in its own order, leaving out an extension that the text collected from the
// converters before it already holds (as a substring, case-sensitive). Empty without an
// installed converter.
std::string PcFilesPattern(const CConverterRegistry* registry);
