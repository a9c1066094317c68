#pragma once

#include <QJsonObject>
#include <QProperty>
#include <QString>

#include <memory>
#include <optional>

// One item of the user's notifications feed: a Markdown text with its read flag.
class NotificationModel
{
public:
    NotificationModel(QString id, QString userId, QString content, bool isRead, QString createdAt,
                      std::optional<QString> companyId = std::nullopt);

    // Prints the raw values and one line per refused field to the standard output, then
    // throws JsonReadError when a field is refused.
    static NotificationModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    const QString &id() const { return _id; }
    const QString &userId() const { return _userId; }
    const QString &content() const { return _content; }
    // Observable: views that read it rebuild when it changes.
    QProperty<bool> &isRead() const { return *_isRead; }
    const QString &createdAt() const { return _createdAt; } // as the backend sent it
    const std::optional<QString> &companyId() const { return _companyId; }

    // "HH:mm dd.MM.yyyy" in the computer's local time; the raw text when it is no time.
    QString formattedCreatedAt() const;

private:
    QString _id;
    QString _userId;
    QString _content;
    std::shared_ptr<QProperty<bool>> _isRead;
    QString _createdAt;
    std::optional<QString> _companyId;

public:
    bool operator==(const NotificationModel &) const = default;
};
