#pragma once

#include <QPropertyNotifier>
#include <QWidget>

class HouseholdRegistryTablePageController;
class HouseholdRegistryGrid;
class QLabel;

// The registry tab of the inner page in its first form: the title above the registry grid of
// the open growing area, loaded when the tab is shown for an area not loaded yet.
class RegistryTableTab : public QWidget {
    Q_OBJECT

public:
    explicit RegistryTableTab(HouseholdRegistryTablePageController &controller, QWidget *parent = nullptr);

    HouseholdRegistryGrid *grid() const { return _grid; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    HouseholdRegistryTablePageController &_controller;
    HouseholdRegistryGrid *_grid;
    QLabel *_loading;
    QPropertyNotifier _loadingNotifier;
};
