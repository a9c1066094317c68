#pragma once

#include <QString>
#include <QWidget>

// An icon in a 24-wide slot beside the title, the text below it, under the title.
class TextCard : public QWidget {
    Q_OBJECT
public:
    TextCard(const QString &title, const QString &text, const QString &iconAsset, QWidget *parent = nullptr);
};

// As TextCard on a grey box, the icon tinted purple in a 48-wide slot.
class ConnectionTextCard : public QWidget {
    Q_OBJECT
public:
    ConnectionTextCard(const QString &title, const QString &text, const QString &iconAsset, QWidget *parent = nullptr);
};
