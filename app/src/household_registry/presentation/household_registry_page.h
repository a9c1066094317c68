#pragma once

#include "household_registry/application/household_registry_page_controller.h"

#include <QPointer>
#include <QPropertyNotifier>
#include <QWidget>

#include <optional>

class HouseholdRegistryTablePageController;
class QStackedLayout;
class QVBoxLayout;

// The registry table with its app bar, or the blurred placeholder while the inner page or
// the table still loads.
class HouseholdRegistryLayoutWithLoading : public QWidget {
    Q_OBJECT
public:
    HouseholdRegistryLayoutWithLoading(HouseholdRegistryPageController &tab, HouseholdRegistryTablePageController &table,
                                       QWidget *parent = nullptr);

    bool showsPlaceholder() const;

    // Narrow windows (550 wide or less, or low): the placeholder only while the inner page
    // loads, and the table as soon as it has, whatever the table itself still loads.
    bool isNarrow() const { return _narrow; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showLoading();
    void applyWidth();

    QPointer<HouseholdRegistryTablePageController> _table;
    QStackedLayout *_stack;
    QWidget *_placeholder;
    QWidget *_content;
    class QVBoxLayout *_contentLayout = nullptr;
    class QHBoxLayout *_barRow = nullptr;
    class QWidget *_sharedBar = nullptr;
    class QSpacerItem *_sharedBarGap = nullptr;
    class QHBoxLayout *_gridRow = nullptr;
    bool _narrow = false;
    QBindable<bool> _indicatorsLoading;
    QPropertyNotifier _indicatorsNotifier;
    QPropertyNotifier _tableNotifier;
};

// Tab 6 of the inner page: one view per state of the registry tab. The grouping step's
// controller is registered while that step shows and removed as soon as it goes.
class HouseholdRegistryPage : public QWidget {
    Q_OBJECT
public:
    explicit HouseholdRegistryPage(HouseholdRegistryPageController &controller, QWidget *parent = nullptr);
    ~HouseholdRegistryPage() override;

    QWidget *currentView() const { return _view; }
    std::optional<RegistryUiState> shownState() const { return _shown; }

private:
    void showState();
    QWidget *buildView(RegistryUiState state);
    void releaseBaseStep();

    QPointer<HouseholdRegistryPageController> _controller;
    QVBoxLayout *_layout;
    QPointer<QWidget> _view;
    std::optional<RegistryUiState> _shown;
    bool _ownsBaseStep = false;
    QPropertyNotifier _stateNotifier;
};
