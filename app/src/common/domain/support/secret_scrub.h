#pragma once

#include <QString>
#include <QStringList>

// Removes known secret values (a Wi-Fi password, a one-time code, a registration key) from
// a text before it is logged, wherever they stand in it: a peer may echo them back in any
// form, not only under a field name that a JSON redactor recognises.
class SecretScrub {
public:
    SecretScrub() = delete;

    static QString hide(QString text, const QStringList &secrets);

    static inline const QString mask = QStringLiteral("***");
};
