#pragma once

#include <QString>

namespace platform {

// The application's title (core::ApplicationTitleFromExecutable), lower-cased as Qt does.
QString ApplicationTitleFromExecutable(const QString& executablePath);

// The title of the running executable.
QString ApplicationTitle();

} // namespace platform
