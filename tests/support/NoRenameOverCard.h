#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A card on a file system that will not rename a file over another, as trixie's fusefat and some FUSE
// and MTP mounts are: a folder mounted through tests/helpers/no_rename_over_fs (TROVIX_NO_RENAME_OVER_FS),
// its files read back from the folder beneath.
class NoRenameOverCard {
public:
    NoRenameOverCard();
    ~NoRenameOverCard();
    NoRenameOverCard(const NoRenameOverCard&) = delete;
    NoRenameOverCard& operator=(const NoRenameOverCard&) = delete;

    QString error() const { return m_error; }
    QString mountPoint() const;
    // The folder beneath, as the file system holds it.
    QString backing() const;
    // Unmounts it and waits for the file system's program to end; false, with error(), when that fails.
    bool unmount();

private:
    QTemporaryDir m_folder;
    QProcess m_fileSystem;
    bool m_mounted = false;
    QString m_error;
};

} // namespace testsupport
