#pragma once
// Tells the user, once per run and file, that a settings file could not be written (a warning box
// through the suite's message helper). GUI thread.
#include <QString>

class QWidget;

namespace korvana {

void TellSaveFailed(QWidget* parent, const QString& path);

}  // namespace korvana
