#pragma once

#include <QString>

namespace qt {

// The application's title (core::ApplicationTitleFromExecutable), lower-cased as Qt does.
QString ApplicationTitleFromExecutable(const QString& executablePath);

// The title of the running executable.
QString ApplicationTitle();

// The name the program was started by ("trovix-setup", the command installed for it, or "Project1"),
// which its lines on the terminal begin with, as its --help names it.
QString CommandName();

} // namespace qt
