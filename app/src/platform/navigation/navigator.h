#pragma once

#include "platform/navigation/pending_result.h"
#include "platform/navigation/route_definition.h"
#include "platform/overlay/overlay_options.h"

#include <QHash>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QProperty>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class ControllerRegistry;
class KeyboardRouter;
class OverlayEntry;
class OverlayLayer;
class QWidget;

// Thrown when a name is neither in the route table nor served by an unknown-route page.
class RouteNotFound : public std::runtime_error {
public:
    explicit RouteNotFound(const QString &name);
};

// The stack of named routes inside the engine's view. Pages and the dialogs and sheets
// opened over them are routes of one stack; the topmost page is the current route.
// Opening a route makes it current, runs its binding, then builds its page; a route that
// leaves the stack (popped, replaced, removed with others or gone with the navigator)
// completes the opener's result and has the registry delete the controllers linked to it.
// The opener resumes on the next event-loop turn, or before the navigator's destructor
// returns when it goes, since no turn may follow.
class Navigator : public QObject {
    Q_OBJECT
public:
    // The registry must outlive the navigator.
    Navigator(QWidget *host, ControllerRegistry &registry, QObject *parent = nullptr);
    ~Navigator() override;

    // The navigator of the running application (the one created last).
    static Navigator *instance();

    void setRoutes(const QList<RouteDefinition> &routes);
    // Serves every name the table lacks; the page opens under the definition's own name.
    void setUnknownRoute(RouteDefinition route);

    // Each opening returns the new route's result, given by back(result) or empty when the
    // route leaves the stack otherwise. When the binding or the page builder throws, the
    // route is taken away again and the exception reaches the caller.
    PendingResult toNamed(const QString &name, const QVariantMap &arguments = {});
    // Opens a page that is not in the table, under the given name.
    PendingResult toPage(const RouteDefinition &route, const QVariantMap &arguments = {});
    // Replaces the topmost route.
    PendingResult offNamed(const QString &name, const QVariantMap &arguments = {});
    // Replaces the topmost route by a page that is not in the table, under the given name.
    PendingResult offPage(const RouteDefinition &route, const QVariantMap &arguments = {});
    // Replaces the whole stack.
    PendingResult offAllNamed(const QString &name, const QVariantMap &arguments = {});
    // Removes routes from the top until `keep` holds for the topmost, then opens the route.
    PendingResult offNamedUntil(const QString &name, const RoutePredicate &keep, const QVariantMap &arguments = {});

    // Closes routes from the top until the predicate holds for the topmost; the last route
    // always stays.
    void until(const RoutePredicate &predicate);
    // Closes the topmost route (a dialog or sheet first) with the result. The last page
    // stays; returns whether anything closed.
    bool back(const QVariant &result = {});
    // Closes the topmost page with the result when it is named `name`, and the dialogs and
    // sheets over it first: a page that has done its work leaves, whatever lies over it by
    // then (a timed notice of an earlier try). The last page stays; returns whether the page
    // closed.
    bool closePage(const QString &name, const QVariant &result = {});
    // Closes the topmost dialog or sheet named `name` with the result, and the layers over it
    // first: a dialog that has done its work leaves, not the notice that stands over it by
    // then. Returns whether the layer closed.
    bool closeLayer(const QString &name, const QVariant &result = {});
    bool canPop() const;

    // Name and arguments of the topmost page (open dialogs and sheets do not count).
    QString currentRoute() const;
    QVariantMap arguments() const;
    // Names of the whole stack, bottom first, dialogs and sheets included.
    QStringList stack() const;
    // The kind of the topmost dialog or sheet of the stack; none while a page is on top.
    std::optional<OverlayKind> topLayerKind() const;

    OverlayLayer &overlay() { return *_overlay; }
    QWidget *view() const;

signals:
    // The stack changed: a route was opened or left.
    void stackChanged();
    // An Enter, Numpad Enter or Escape press or release that went to `layer`, the topmost
    // layer (see KeyboardRouter::delivered).
    void keyDelivered(QWidget *layer, QKeyEvent *event);

private:
    friend class OverlayLayer;
    struct Route;
    class View;

    const RouteDefinition &definitionFor(const QString &name) const;
    PendingResult push(const RouteDefinition &definition, const QVariantMap &arguments);
    Route &pushRecord(const QString &name, const QVariantMap &arguments);
    void discard(quint64 routeId);
    bool removeRoute(quint64 routeId, const QVariant &result);
    void removeTop();
    // Removes the routes over the route, then the route itself with the result.
    bool closeWithRoutesOver(quint64 routeId, const QVariant &result);
    void removeAll();
    void afterStackChange();
    void updateVisibility();
    void relayout();
    void slideIn(Route &route);
    Route *find(quint64 routeId) const;
    const Route *topPage() const;

    // Stack layers of the overlay.
    OverlayEntry *pushLayer(const std::function<QWidget *()> &content, OverlayOptions options);
    QWidget *keyTarget() const;

    ControllerRegistry &_registry;
    QPointer<View> _view;
    std::unique_ptr<OverlayLayer> _overlay;
    std::unique_ptr<KeyboardRouter> _keyboard;
    QHash<QString, RouteDefinition> _routes;
    std::optional<RouteDefinition> _unknownRoute;
    std::vector<std::unique_ptr<Route>> _stack; // bottom to top
    quint64 _nextRouteId = 0;
    QProperty<QString> _currentRoute;
    bool _destroying = false;
    bool _clearing = false; // the whole stack is being removed
};
