#pragma once

#include <string>

// The two kinds of message box the programs show, and their answers.
enum class EMessageBoxKind { Ok, YesNo };
enum class EMessageBoxAnswer { Ok, Yes, No };

// Where message boxes are shown: the desktop program plugs in a Qt backend, the hotsync
// command a terminal one, tests a scripted one (see CMessageBoxService). Show() blocks until
// the user answers; an OK box answers Ok, a Yes/No box Yes or No.
class IMessageBoxBackend {
public:
    virtual ~IMessageBoxBackend() = default;
    virtual EMessageBoxAnswer Show(EMessageBoxKind kind, const std::string& text) = 0;
};
