#pragma once

// Texts the converter dialogs show when a button needs a selected line and there is none.
inline constexpr const char* kMsgSelectItem = "You must select an item.";
inline constexpr const char* kMsgSelectFromList = "You must first select an item from the list!";
