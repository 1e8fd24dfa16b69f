#include "desktop/views/ViewMessageBox.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include <QApplication>
#include <QMessageBox>

namespace {

IViewMessageBox* g_backend = nullptr;

bool IsNonInteractive() {
    const char* value = std::getenv("ORVANE_NONINTERACTIVE");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// Scripts read one line per box.
void PrintMessage(const std::string& text) {
    std::string line = text;
    for (char& c : line) {
        if (c == '\n') {
            c = ' ';
        }
    }
    std::cerr << "orvane: message: " << line << '\n';
}

QString Caption() {
    return QApplication::applicationDisplayName();
}

} // namespace

void SetViewMessageBox(IViewMessageBox* backend) {
    g_backend = backend;
}

void ShowViewMessage(const std::string& text) {
    if (g_backend != nullptr) {
        g_backend->ShowMessage(text);
    } else if (IsNonInteractive()) {
        PrintMessage(text);
    } else {
        QMessageBox::warning(QApplication::activeWindow(), Caption(), QString::fromStdString(text));
    }
}

bool AskViewYesNo(const std::string& text) {
    if (g_backend != nullptr) {
        return g_backend->AskYesNo(text);
    }
    if (IsNonInteractive()) {
        PrintMessage(text);
        return false;
    }
    return QMessageBox::question(QApplication::activeWindow(), Caption(),
                                 QString::fromStdString(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
