#pragma once

#include <QPointer>
#include <QWidget>

class FastNotePageController;
class KitButton;

// The page of "/fastNotePage": the note's text, its section and photos, and the save
// button under them. On a wide window the form stands in the page card, whose back button
// leaves without saving.
class FastNotePage : public QWidget {
    Q_OBJECT
public:
    explicit FastNotePage(FastNotePageController &controller, QWidget *parent = nullptr);

    KitButton *saveButton() const { return _save; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<FastNotePageController> _controller;
    KitButton *_save = nullptr;
};
