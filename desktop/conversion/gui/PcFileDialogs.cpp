/*
 * Runs Qt's file dialogs and turns their answers into encoded path strings. StartFolder supplies
 * the folder each dialog opens in, and each accepted path goes through Chosen, which remembers its
 * folder for the next dialog. An empty answer is a cancel and becomes nullopt.
 */
#include "desktop/conversion/gui/PcFileDialogs.h"

#include <QDir>
#include <QFile>

#include "desktop/conversion/CFileDialogFolder.h"

namespace {

QString StartFolder() {
    const std::optional<std::string> folder = CFileDialogFolder().Folder();
    return folder ? QFile::decodeName(QByteArray::fromStdString(*folder)) : QDir::homePath();
}

// The chosen path in the file system's encoding, its folder remembered; none for a cancel.
std::optional<std::string> Chosen(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    // The encoded bytes are what both the caller and the folder memory get; StartFolder decodes
    // with the matching decodeName, so names outside ASCII survive the round trip.
    std::string encoded = QFile::encodeName(path).toStdString();
    CFileDialogFolder().Remember(encoded);
    return encoded;
}

} // namespace

std::optional<std::vector<std::string>> ChooseFilesToOpen(QWidget* parent, const QString& filter,
                                                          QFileDialog::Options options) {
    const QStringList picked =
        QFileDialog::getOpenFileNames(parent, QString(), StartFolder(), filter, nullptr, options);
    if (picked.isEmpty()) {
        return std::nullopt;
    }
    std::vector<std::string> paths;
    for (const QString& path : picked) {
        // The dereference relies on the picked list holding no empty path, for which Chosen gives
        // none.
        paths.push_back(*Chosen(path));
    }
    return paths;
}

std::optional<std::string> ChooseFileToOpen(QWidget* parent, const QString& filter) {
    return Chosen(QFileDialog::getOpenFileName(parent, QString(), StartFolder(), filter));
}

std::optional<std::string> ChooseFileToSave(QWidget* parent, const QString& filter) {
    return Chosen(QFileDialog::getSaveFileName(parent, QString(), StartFolder(), filter));
}
