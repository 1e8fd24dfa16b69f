#pragma once

#include <cstddef>
#include <string>

// The warning of "Confirm File Delete": two paragraphs with an empty line between them.
std::string ConfirmDeleteText();
// The command line's question before it deletes files: the dialog's warning and how many.
std::string DeleteFilesQuestion(std::size_t count);
