#pragma once

#include "platform/state/effect.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class BlackButton;
class PickerField;
class QLabel;
class QVBoxLayout;
class TaskModuleLoadingPageController;
class TaskModulePageController;
class ZelvRadio;

// The assistant's logo for its app bars and pages.
QWidget *assistantLogo(int height);
// Sets `page` to the assistant's page frame: the app bar with the logo and the back arrow
// (`onBack`) over `content`, and `bottom` (when given) at the foot, under a divider when
// `dividerAboveBottom`.
QWidget *assistantFramed(QWidget *page, QWidget *content, QWidget *bottom, std::function<void()> onBack,
                         bool dividerAboveBottom = true);

// The page "/taskModulePage": today, tomorrow or a chosen start day.
class TaskModulePage : public QWidget {
    Q_OBJECT
public:
    explicit TaskModulePage(TaskModulePageController &controller, QWidget *parent = nullptr);

    BlackButton *selectButton() const { return _select; }
    PickerField *dateField() const { return _dateField; }
    void openDateDialog();

private:
    TaskModulePageController &_controller;
    QList<ZelvRadio *> _radios;
    QWidget *_dateBlock = nullptr;
    PickerField *_dateField = nullptr;
    BlackButton *_select = nullptr;
    std::unique_ptr<Effect> _effect;
};

// The page "/taskModuleLoadingPage": the logo, the caption and the eight steps of the
// preparation.
class TaskModuleLoadingPage : public QWidget {
    Q_OBJECT
public:
    explicit TaskModuleLoadingPage(TaskModuleLoadingPageController &controller, QWidget *parent = nullptr);

    // What step i's mark box shows: 0 nothing, 1 a spinner, 2 a check mark.
    int markOf(int step) const;
    bool isStepShown(int step) const;

private:
    TaskModuleLoadingPageController &_controller;
    QWidget *_logo = nullptr;
    QLabel *_title = nullptr;
    QList<QWidget *> _rows;
    QList<QWidget *> _marks;
    std::unique_ptr<Effect> _effect;
};
