#pragma once

#include <QObject>
#include <QString>

// The text of a field, owned by the field's opener: it outlives the field, and the opener
// reads it (and decides whether to clear it) when it needs the value.
class TextEditingController : public QObject {
    Q_OBJECT
public:
    explicit TextEditingController(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    QString text() const { return _text; }
    void setText(const QString &text)
    {
        if (text == _text)
            return;
        _text = text;
        emit textChanged(_text);
    }

signals:
    void textChanged(const QString &text);

private:
    QString _text;
};
