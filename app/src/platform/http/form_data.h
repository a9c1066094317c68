#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QHttpMultiPart;
class QObject;

// A multipart form body: text fields (a name may repeat, each field is sent as its own
// part) and file parts read from paths when the request is sent. The same form can be
// sent again (a replayed request): the files are read anew each time.
class FormData {
public:
    struct Field {
        QString name{};
        QString value{};
    };
    struct File {
        QString name;
        QString path{};
        QString fileName{};        // the name the receiver sees; empty: the file name of path
        QByteArray contentType{};  // empty: application/octet-stream
    };

    FormData();

    void addField(const QString &name, const QString &value);
    void addFile(const QString &name, const QString &path, const QString &fileName = {},
                 const QByteArray &contentType = {});

    const QList<Field> &fields() const { return _fields; }
    const QList<File> &files() const { return _files; }
    const QByteArray &boundary() const { return _boundary; }
    // The value of the Content-Type header for this form.
    QByteArray contentType() const;

    // Builds the body for one send, fields first, then files, each in the order added.
    // Returns nullptr and sets error when a file cannot be opened.
    QHttpMultiPart *toMultiPart(QObject *parent, QString *error) const;

private:
    QList<Field> _fields;
    QList<File> _files;
    QByteArray _boundary;
};
