#pragma once

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>

// What a field's frame paints in one state.
struct FieldFrameLook {
    QColor border;
    QColor fill;
    qreal borderWidth = 1;
};

// The rounded frame (radius 8) around a field's editor, with an optional widget at its
// trailing end. The look is asked afresh on every paint with the editor's focus, so the
// frame follows focus, error flags and the side-sheet scope without being told.
class FieldFrame : public QWidget {
    Q_OBJECT
public:
    using LookFor = std::function<FieldFrameLook(const FieldFrame &frame, bool focused)>;

    FieldFrame(QWidget *editor, LookFor look, QMargins padding, QWidget *parent = nullptr);

    QWidget *editor() const { return _editor; }
    void setSuffix(QWidget *suffix);
    bool editorHasFocus() const;
    FieldFrameLook currentLook() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_editor;
    LookFor _look;
    QPointer<QWidget> _suffix;
};
