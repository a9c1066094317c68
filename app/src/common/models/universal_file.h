#pragma once

#include <QCoroTask>
#include <QString>

// An image file picked on this computer, until it is uploaded.
class UniversalFile
{
public:
    static constexpr qint64 maxUploadBytes = 5 * 1024 * 1024;

    // The name is the last "/"-separated piece of the path.
    static UniversalFile fromMobile(const QString &path);

    const QString &path() const { return _path; }
    const QString &name() const { return _name; }
    // A recompressed copy that compressToMax5mb wrote into the temporary directory; the
    // upload that sends it deletes it once the server holds the image.
    bool isTemporaryCopy() const { return _temporaryCopy; }

    // The file's length; throws std::runtime_error when it cannot be read.
    QCoro::Task<qint64> sizeBytes() const;
    // The file itself when it is at most 5 MiB; otherwise a JPEG copy in the temporary
    // directory, written at qualities 90, 80, … 40 until one fits (the last one when none
    // does). The file itself when the image cannot be recompressed.
    QCoro::Task<UniversalFile> compressToMax5mb() const;

    friend bool operator==(const UniversalFile &, const UniversalFile &) = default;

private:
    static UniversalFile temporaryCopy(const QString &path);

    QString _path;
    QString _name;
    bool _temporaryCopy = false;
};
