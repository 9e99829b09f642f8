#include "config/ConfigFiles.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace trovix {
namespace {

[[noreturn]] void Fail(const char* action, const std::string& name, const std::string& reason)
{
    throw ConfigError("Cannot " + std::string(action) + " file " + name + " (" + reason + ")");
}

[[noreturn]] void Fail(const char* action, const std::string& name, const QFileDevice& file)
{
    Fail(action, name, file.errorString().toStdString());
}

// The rename that replaced the file is only durable once its folder is synced too.
void SyncFolderOf(const QString& fileName, const std::string& name)
{
#ifndef _WIN32
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return; // The file itself is already synced and in place; nothing more can be done.
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all (EINVAL); that is not a failed write.
    if (result != 0 && error != EINVAL)
        Fail("write", name, std::strerror(error));
#else
    Q_UNUSED(fileName);
    Q_UNUSED(name);
#endif
}

} // namespace

void WriteTextFile(const std::string& name, const std::string& text)
{
    const QString fileName = QFile::decodeName(name.c_str());

    // QSaveFile reports these two in words of its own; give the user the system's usual ones.
    const QFileInfo target(fileName);
    if (target.isDir())
        Fail("create", name, std::strerror(EISDIR));
    if (target.exists() && !target.isWritable())
        Fail("create", name, std::strerror(EACCES));

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        Fail("create", name, file);
    const auto size = static_cast<qint64>(text.size());
    if (file.write(text.data(), size) != size)
        Fail("write", name, file);
    // commit() in Qt 6.4 can report success after its own final flush failed, leaving an empty file.
    if (!file.flush())
        Fail("write", name, file);
    if (!file.commit())
        Fail("write", name, file);
    SyncFolderOf(fileName, name);
}

void WriteConfigurationFiles(const DeviceChoices& choices, ConfigFlavour flavour, const std::string& stamp)
{
    WriteTextFile(kDeviceSettingFileName, ComposeDeviceSettingText(choices, stamp, flavour));
    WriteTextFile(kSavedChoicesFileName, ComposeSavedChoicesText(choices));
}

bool ParseSavedChoices(const ApplyChoice& apply)
{
    const QString fileName = QFile::decodeName(kSavedChoicesFileName);
    if (!QFileInfo(fileName).isFile())
        return false;

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ConfigError(std::string("Cannot open file ") + kSavedChoicesFileName);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        Fail("read", kSavedChoicesFileName, file);
    file.close();

    ParseSavedChoicesText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                          apply);
    return true;
}

} // namespace trovix
