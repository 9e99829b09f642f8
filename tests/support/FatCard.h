#pragma once

// A memory card as the recorder's users have it: a FAT32 file system in an image file, mounted through
// FUSE (fusefat; these machines' kernels have no FAT driver), and read back afterwards as the recorder
// would, with dosfstools and mtools rather than through the mount.

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class FatCard {
public:
    enum class Mount { Writable, WriteProtected };

    // Formats a new card image with `files` in its top folder and mounts it, as a card whose
    // write-protect switch is on when asked; error() says what failed. The image and its mount point are
    // in a folder of their own in `parentFolder`, by default the system's temporary folder.
    explicit FatCard(const QMap<QString, QByteArray>& files = {}, Mount mount = Mount::Writable,
                     const QString& parentFolder = {});
    ~FatCard();
    FatCard(const FatCard&) = delete;
    FatCard& operator=(const FatCard&) = delete;

    QString error() const { return m_error; }
    QString mountPoint() const;

    // Unmounts it, and waits for fusefat to have written the image and ended (its files are then read
    // from the image); false, with error(), when that fails.
    bool unmount();
    // fsck.fat's verdict, read-only: empty when the file system is clean, else what it reported.
    QString problems() const;
    // The long names of the files in its top folder.
    QStringList files() const;
    // A file's bytes, copied out of the image.
    QByteArray read(const QString& name) const;

private:
    QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr) const;

    bool mounted() const;

    QTemporaryDir m_folder;
    QString m_image;
    QProcess m_fusefat; // in the foreground, so that its end says the image is written
    bool m_mounted = false;
    QString m_error;
};

} // namespace testsupport
