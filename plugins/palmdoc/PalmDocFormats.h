#pragma once

#include "plugins/common/CExtensionTable.h"

namespace PalmDoc {
inline constexpr const char* kRegistryName = "PalmDoc";

// Text files become Palm DOC documents, which every DOC reader on the handheld opens.
const CExtensionTable& Extensions();
} // namespace PalmDoc
