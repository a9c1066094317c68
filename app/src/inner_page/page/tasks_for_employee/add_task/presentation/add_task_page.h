#pragma once

#include <QPointer>
#include <QWidget>

class AddTaskPageController;
class KitButton;
class OverlayEntry;

// The task form, the content of the route page and of the side sheet "addTask": the wide
// layout (header with the save state, two blocks, footer) when the window is wide at build
// time, else the narrow column with the full-width save button.
class AddTaskPageContent : public QWidget {
    Q_OBJECT
public:
    explicit AddTaskPageContent(AddTaskPageController &controller, QWidget *parent = nullptr);

    bool isWideLayout() const { return _wide; }
    KitButton *saveButton() const { return _save; }
    QWidget *deleteAction() const { return _delete; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildWide();
    void buildNarrow();
    KitButton *makeSaveButton(bool fullWidth);
    QWidget *makeDeleteAction(bool iconOnly);
    void lockWhileSaving(QWidget *form);

    QPointer<AddTaskPageController> _controller;
    bool _wide = false;
    KitButton *_save = nullptr;
    QWidget *_delete = nullptr;
};

// The page of "/addTaskPage".
class AddTaskPage : public QWidget {
    Q_OBJECT
public:
    explicit AddTaskPage(AddTaskPageController &controller, QWidget *parent = nullptr);

    AddTaskPageContent *content() const { return _content; }

private:
    AddTaskPageContent *_content;
};

namespace AddTaskDialogs {
// "Delete task?" for the template being edited: Cancel, or Delete, which closes the
// question and deletes the template.
OverlayEntry *showDeleteTaskDialog(AddTaskPageController &controller);
} // namespace AddTaskDialogs
