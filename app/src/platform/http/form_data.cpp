/*
 * Collects text fields and file paths and builds a fresh multipart body from them for each send.
 * The boundary is drawn once per form and used by both contentType() and toMultiPart(), so header
 * and body agree on a replay too. Files are opened only in toMultiPart(), so an unreadable one
 * fails there and not in addFile().
 */
#include "platform/http/form_data.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QRandomGenerator>

#include <memory>

namespace {

// A name or file name inside a quoted header parameter: quotes and line breaks are
// escaped so a value cannot end the parameter or start a header of its own.
QByteArray quoted(const QString &value)
{
    QByteArray bytes = value.toUtf8();
    // For example, a"b becomes "a%22b" with its outer quotes.
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

QByteArray disposition(const QString &name)
{
    return "form-data; name=" + quoted(name);
}

QByteArray makeBoundary()
{
    const quint64 high = QRandomGenerator::system()->generate64();
    const quint64 low = QRandomGenerator::system()->generate64();
    // The hex digits are not padded, so the length varies; 8 characters of prefix and at most 32
    // digits stay within the 70 that MIME allows.
    return "zelvane-" + QByteArray::number(high, 16) + QByteArray::number(low, 16);
}

} // namespace

FormData::FormData()
    : _boundary(makeBoundary())
{
}

void FormData::addField(const QString &name, const QString &value)
{
    _fields.append({name, value});
}

void FormData::addFile(const QString &name, const QString &path, const QString &fileName,
                       const QByteArray &contentType)
{
    _files.append({name, path, fileName, contentType});
}

QByteArray FormData::contentType() const
{
    return "multipart/form-data; boundary=" + _boundary;
}

QHttpMultiPart *FormData::toMultiPart(QObject *parent, QString *error) const
{
    auto multiPart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    multiPart->setBoundary(_boundary);

    for (const auto &field : _fields) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", disposition(field.name));
        part.setBody(field.value.toUtf8());
        multiPart->append(part);
    }
    for (const auto &file : _files) {
        // Owned by the body, so the file stays open while its part is read and goes when the body
        // is deleted.
        auto *device = new QFile(file.path, multiPart.get());
        if (!device->open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("Cannot read the file %1: %2").arg(file.path, device->errorString());
            // The body is still held by the unique_ptr, so returning here deletes it with the
            // files opened so far.
            return nullptr;
        }
        const QString shownName = file.fileName.isEmpty() ? QFileInfo(file.path).fileName() : file.fileName;
        QHttpPart part;
        part.setRawHeader("Content-Disposition", disposition(file.name) + "; filename=" + quoted(shownName));
        part.setRawHeader("Content-Type", file.contentType.isEmpty() ? "application/octet-stream" : file.contentType);
        part.setBodyDevice(device);
        multiPart->append(part);
    }
    // With a null parent the caller owns the result and must keep it until the send has ended.
    multiPart->setParent(parent);
    return multiPart.release();
}
