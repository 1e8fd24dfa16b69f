#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QFileDialog>
#include <QString>

class QWidget;

// The program's file dialogs for PC files. Each opens in the folder a file was last chosen
// from (CFileDialogFolder; the home folder at first) and remembers the folder of what is
// chosen. Paths are in the file system's encoding; cancelling gives none.
std::optional<std::vector<std::string>> ChooseFilesToOpen(QWidget* parent, const QString& filter,
                                                          QFileDialog::Options options = {});
std::optional<std::string> ChooseFileToOpen(QWidget* parent, const QString& filter);
// Qt's save dialog asks before an existing file is replaced.
std::optional<std::string> ChooseFileToSave(QWidget* parent, const QString& filter);
