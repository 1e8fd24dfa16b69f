#pragma once

#include <QPixmap>

#include "catalog/PendingChange.h"

// The icon of a file with a pending change, with the change's emblem in its bottom right
// corner, as file managers mark a file's state: a green plus for an install, a blue arrow for
// a move (pointing up into RAM, down onto a card), a red cross for a delete, an orange dot for
// a refile. The icon itself, unchanged, for None.
QPixmap WithPendingEmblem(const QPixmap& icon, EPendingChange change);
