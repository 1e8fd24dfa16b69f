#pragma once

#include <string>
#include <string_view>

#include <QString>

// Text from the handheld and the data files is kept as bytes. It is shown as UTF-8 when it is
// valid UTF-8 and as Windows-1252 otherwise.
QString TextFromBytes(std::string_view bytes);
// What the user typed, back to bytes: UTF-8.
std::string BytesFromText(const QString& text);
