/*
 * Declares a page that shows a loader or a chart list and rebuilds itself when the controller's
 * state or its own width changes.
 */
#pragma once

#include "charts_for_all_sensors/application/all_sensors_chart_values.h"
#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class ChartForAllSensorsPageController;
class ChartList;
class PageLoader;
class QVBoxLayout;

// The "All charts" page: the route's page on narrow windows, the inner page's sub-page
// "all_sensors" on wide ones.
class ChartForAllSensorsPage : public QWidget {
    Q_OBJECT
public:
    ChartForAllSensorsPage(ChartForAllSensorsPageController &controller, bool isInline = false,
                           std::function<void()> onBack = {}, QWidget *parent = nullptr);

    bool isWideLayout() const { return _isWide; }
    ChartList *list() const;
    PageLoader *loader() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void rebuildBody();
    void goBack();

    // Not owned; it must outlive the page.
    ChartForAllSensorsPageController &_controller;
    bool _isInline;
    std::function<void()> _onBack;
    bool _isWide = false;
    int _builtWidth = -1;
    QPointer<QWidget> _frame;
    QVBoxLayout *_outer;
    // Belongs to the current frame and is replaced by each build.
    QVBoxLayout *_body = nullptr;
    QPointer<QWidget> _bodyContent;
    // -1 for a body not filled yet, 0 for the loader, 1 for the list.
    int _bodyKind = -1;
    DeferredRebuild _rebuild;
    DeferredRebuild _relayout;
    // Declared last, so it is destroyed before the rebuilds it schedules.
    std::unique_ptr<Effect> _effect;
};
