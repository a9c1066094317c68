#pragma once

#include "common/widgets/containers/tinted_container.h"

// The signal boxes around a caller's component, by what the action does: neutral (grey),
// neutral on wide pages (grey outline), adding or confirming (lavender, or purple), deleting
// or an error (pale red).
class BaseGrayContainer : public TintedContainer {
    Q_OBJECT
public:
    BaseGrayContainer(QWidget *child, std::function<void()> onTap, QMargins padding, QWidget *parent = nullptr);
};

class BaseGrayBorderedContainer : public TintedContainer {
    Q_OBJECT
public:
    BaseGrayBorderedContainer(QWidget *child, std::function<void()> onTap, QMargins padding,
                              QWidget *parent = nullptr);
};

class BaseDoneContainer : public TintedContainer {
    Q_OBJECT
public:
    BaseDoneContainer(QWidget *child, std::function<void()> onTap, QMargins padding = QMargins(16, 8, 16, 8),
                      QWidget *parent = nullptr);
};

class BaseDoneContainerDark : public TintedContainer {
    Q_OBJECT
public:
    BaseDoneContainerDark(QWidget *child, std::function<void()> onTap, QMargins padding, QWidget *parent = nullptr);
};

class BaseAlertContainer : public TintedContainer {
    Q_OBJECT
public:
    BaseAlertContainer(QWidget *child, std::function<void()> onTap, QMargins padding = QMargins(16, 8, 16, 8),
                       QWidget *parent = nullptr);
};
