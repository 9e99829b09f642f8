#pragma once

#include <QString>

namespace platform {

// The application's title, used for its error boxes: the executable's file name without its folder, cut
// at the first ".", every character after the first in lower case ("C:/x/PROJECT1.EXE" gives "Project1").
QString ApplicationTitleFromExecutable(const QString& executablePath);

// The title of the running executable.
QString ApplicationTitle();

} // namespace platform
