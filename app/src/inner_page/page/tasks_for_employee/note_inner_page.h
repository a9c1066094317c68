#pragma once

#include "platform/controllers/controller.h"

#include <QWidget>

// The page of one note ("/noteInnerPage"). No screen opens it: the notes' add button opens
// the quick note instead. It has a title bar and an empty body.
class NoteInnerPageController : public Controller {
    Q_OBJECT
};

class NoteInnerPage : public QWidget {
    Q_OBJECT
public:
    explicit NoteInnerPage(NoteInnerPageController &controller, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
