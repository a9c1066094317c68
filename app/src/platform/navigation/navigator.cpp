/*
 * Keeps pages and layers as routes on one stack inside one view, each with an id under which the
 * registry releases its controllers. push() and pushLayer() add the record first, run the caller's
 * builder and then look the id up again, because the builder may itself have navigated. Every
 * removal ends in removeRoute(), which takes the record out, retires the widget, releases the
 * controllers and completes the route's result. afterStackChange() then brings the current name,
 * the visible pages and the overlay into line, except while removeAll() is clearing the stack.
 */
#include "platform/navigation/navigator.h"

#include "platform/controllers/controller_registry.h"
#include "platform/overlay/keyboard_router.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"

#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {
QPointer<Navigator> g_navigator;
constexpr int slideDurationMs = 250;
} // namespace

RouteNotFound::RouteNotFound(const QString &name)
    : std::runtime_error(QStringLiteral("No route is named \"%1\" and no page serves unknown names").arg(name).toStdString())
{
}

// Holds every route's widget at the view's full size.
class Navigator::View : public QWidget {
public:
    View(QWidget *host, Navigator &navigator)
        : QWidget(host)
        , _navigator(&navigator)
    {
        setObjectName(QStringLiteral("navigatorView"));
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (_navigator)
            _navigator->relayout();
    }

private:
    QPointer<Navigator> _navigator;
};

// One entry of the stack. Callbacks keep its id rather than its address, since the record may be
// gone when they run. The widget pointers are weak because a widget can be deleted from elsewhere.
struct Navigator::Route {
    quint64 id = 0;
    QString name;
    QVariantMap arguments;
    QPointer<QWidget> page;       // the widget of a page
    QPointer<OverlayEntry> layer; // the entry of a dialog or sheet
    // Set before the content is built, so a layer without its entry yet is not taken for a page.
    bool isLayer = false;
    bool entering = false; // sliding in: the page below stays visible meanwhile
    PendingResult result;

    // Null while the builder still runs and after the widget was deleted; callers have to check.
    QWidget *widget() const { return isLayer ? (layer ? layer->widget() : nullptr) : page.data(); }
};

Navigator::Navigator(QWidget *host, ControllerRegistry &registry, QObject *parent)
    : QObject(parent)
    , _registry(registry)
    , _view(new View(host, *this))
{
    if (host) {
        if (!host->layout()) {
            auto *layout = new QVBoxLayout(host);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        host->layout()->addWidget(_view);
    }
    _overlay = std::make_unique<OverlayLayer>(*this, _view);
    // The callback is asked for the target when it is needed, so it follows the stack without
    // being told of changes.
    _keyboard = std::make_unique<KeyboardRouter>(_view, [this] { return keyTarget(); });
    connect(_keyboard.get(), &KeyboardRouter::delivered, this, &Navigator::keyDelivered);
    g_navigator = this;
}

Navigator::~Navigator()
{
    _destroying = true;
    // The router goes first, as its callback reads the stack and the overlay that are taken down
    // next. removeAll() then still finds the view and the overlay in place.
    _keyboard.reset();
    removeAll();
    _overlay.reset();
    // Removed pages are children of the view and go with it here, without waiting for their
    // deferred deletion.
    delete _view.data();
    // The navigator goes with its window, at exit, and no event-loop turn may follow: whoever
    // awaited a route learns now that it went (a waiter that resumes finds no navigator).
    if (g_navigator == this)
        g_navigator = nullptr;
    PendingResult::resumeScheduled();
}

Navigator *Navigator::instance()
{
    return g_navigator.data();
}

void Navigator::setRoutes(const QList<RouteDefinition> &routes)
{
    _routes.clear();
    for (const auto &route : routes)
        _routes.insert(route.name, route);
}

void Navigator::setUnknownRoute(RouteDefinition route)
{
    _unknownRoute = std::move(route);
}

QWidget *Navigator::view() const
{
    return _view.data();
}

// A known name wins over the page for unknown names. The reference points into the navigator's own
// table, so callers copy it before they run code that may change the routes.
const RouteDefinition &Navigator::definitionFor(const QString &name) const
{
    if (const auto it = _routes.constFind(name); it != _routes.cend())
        return *it;
    if (_unknownRoute)
        return *_unknownRoute;
    throw RouteNotFound(name);
}

PendingResult Navigator::toNamed(const QString &name, const QVariantMap &arguments)
{
    return push(definitionFor(name), arguments);
}

PendingResult Navigator::toPage(const RouteDefinition &route, const QVariantMap &arguments)
{
    return push(route, arguments);
}

PendingResult Navigator::offNamed(const QString &name, const QVariantMap &arguments)
{
    // Looked up before anything leaves, so an unknown name throws with the stack unchanged.
    const RouteDefinition definition = definitionFor(name);
    // The replaced route leaves first, so its controllers are gone before the new binding
    // runs: a new page never gets an instance that is about to be deleted under it.
    if (!_stack.empty())
        removeTop();
    return push(definition, arguments);
}

PendingResult Navigator::offPage(const RouteDefinition &route, const QVariantMap &arguments)
{
    // Copied because the caller's object may belong to the route that is about to go.
    const RouteDefinition definition = route;
    if (!_stack.empty())
        removeTop();
    return push(definition, arguments);
}

PendingResult Navigator::offAllNamed(const QString &name, const QVariantMap &arguments)
{
    const RouteDefinition definition = definitionFor(name);
    removeAll();
    return push(definition, arguments);
}

PendingResult Navigator::offNamedUntil(const QString &name, const RoutePredicate &keep, const QVariantMap &arguments)
{
    const RouteDefinition definition = definitionFor(name);
    // The names of layers are tested too, and the stack may run empty. With home, list, detail and
    // a test that keeps "home", detail and list go and the new route lands on home.
    while (!_stack.empty() && !keep(_stack.back()->name))
        removeTop();
    return push(definition, arguments);
}

void Navigator::until(const RoutePredicate &predicate)
{
    // The bottom route stays even when the predicate rejects it.
    while (_stack.size() > 1 && !predicate(_stack.back()->name))
        removeTop();
}

bool Navigator::back(const QVariant &result)
{
    if (!canPop())
        return false;
    return removeRoute(_stack.back()->id, result);
}

bool Navigator::closePage(const QString &name, const QVariant &result)
{
    const Route *page = topPage();
    // Only the topmost page can be closed this way, and never the bottom route. Layers over it are
    // closed with it.
    if (!page || page->name != name || page == _stack.front().get())
        return false;
    return closeWithRoutesOver(page->id, result);
}

bool Navigator::closeLayer(const QString &name, const QVariant &result)
{
    const auto it = std::find_if(_stack.rbegin(), _stack.rend(), [&name](const auto &r) { return r->isLayer && r->name == name; });
    // An empty name finds nothing, although unnamed layers have exactly that name. Among layers of
    // the same name the uppermost is taken.
    if (name.isEmpty() || it == _stack.rend())
        return false;
    return closeWithRoutesOver((*it)->id, result);
}

bool Navigator::closeWithRoutesOver(quint64 routeId, const QVariant &result)
{
    // The id is looked up on each turn because a removal can set off code that takes the wanted
    // route away as well; removeRoute() then returns false. The routes above end with an empty
    // result, only the wanted one gets the given value.
    while (find(routeId) && _stack.back()->id != routeId)
        removeTop();
    return removeRoute(routeId, result);
}

bool Navigator::canPop() const
{
    // A single page must stay, but a single layer with no page below may go.
    return _stack.size() > 1 || (!_stack.empty() && _stack.back()->isLayer);
}

QString Navigator::currentRoute() const
{
    return _currentRoute.value();
}

QVariantMap Navigator::arguments() const
{
    // A dialog or sheet on top does not hide the arguments of the page under it.
    const Route *page = topPage();
    return page ? page->arguments : QVariantMap();
}

QStringList Navigator::stack() const
{
    QStringList names;
    for (const auto &route : _stack)
        names.append(route->name);
    return names;
}

Navigator::Route &Navigator::pushRecord(const QString &name, const QVariantMap &arguments)
{
    auto route = std::make_unique<Route>();
    route->id = ++_nextRouteId;
    route->name = name;
    route->arguments = arguments;
    _stack.push_back(std::move(route));
    // The registry learns the id before any builder runs, so what is created there can be released
    // with this route. The record is held by pointer, so the returned reference survives growth of
    // the stack, but not the route's removal.
    _registry.setCurrentRoute(_stack.back()->id);
    return *_stack.back();
}

PendingResult Navigator::push(const RouteDefinition &source, const QVariantMap &arguments)
{
    const RouteDefinition definition = source; // the binding may change the table
    const quint64 id = pushRecord(definition.name, arguments).id;
    // Set early so that the binding and the page builder already read the new route's name.
    _currentRoute = definition.name;
    QWidget *page = nullptr;
    try {
        if (definition.binding)
            definition.binding();
        // Thrown inside the try, so a route without a page is taken back like one whose builder
        // failed.
        if (!definition.page)
            throw std::logic_error(QStringLiteral("Route \"%1\" has no page").arg(definition.name).toStdString());
        page = definition.page();
    } catch (...) {
        // A controller that the builder started may already have navigated this route away
        // (a session found expired on start); what failed after that no longer matters.
        if (!find(id))
            return PendingResult();
        // The page does not open: the route goes again, with what its binding created.
        removeRoute(id, {});
        throw;
    }
    Route *route = find(id);
    if (!route) { // the builder itself navigated the route away
        delete page;
        return PendingResult();
    }
    route->page = page;
    page->setParent(_view);
    page->setGeometry(_view->rect());
    // Needed because setParent() hides a widget.
    page->show();
    page->raise();
    // The new page is counted too, so more than one means that there is a page to slide over. The
    // first page appears in place.
    const auto pages = std::count_if(_stack.begin(), _stack.end(), [](const auto &r) { return !r->isLayer; });
    if (definition.transition == RouteTransition::Default && _view->isVisible() && pages > 1)
        slideIn(*route);
    afterStackChange();
    return route->result;
}

OverlayEntry *Navigator::pushLayer(const std::function<QWidget *()> &content, OverlayOptions options)
{
    Route &record = pushRecord(options.name, {});
    record.isLayer = true;
    const quint64 id = record.id;
    QWidget *built = nullptr;
    try {
        built = content ? content() : nullptr;
    } catch (...) {
        removeRoute(id, {});
        throw;
    }
    Route *route = find(id);
    // The content took its own route away while it was being built, so the widget has no entry to
    // belong to and is deleted here.
    if (!route) {
        delete built;
        return nullptr;
    }
    // Closing the entry comes back as removeRoute() with its result. The destroyed signal may ask
    // for the same id later; that call finds no record and does nothing.
    auto *entry = new OverlayEntry(_view, built, std::move(options),
                                   [this, id](OverlayEntry *, const QVariant &result) { removeRoute(id, result); });
    route->layer = entry;
    // An entry deleted without being closed still takes its route away.
    connect(entry, &QObject::destroyed, this, [this, id] { removeRoute(id, {}); });
    entry->present();
    afterStackChange();
    return entry;
}

bool Navigator::removeRoute(quint64 routeId, const QVariant &result)
{
    const auto it = std::find_if(_stack.begin(), _stack.end(), [routeId](const auto &r) { return r->id == routeId; });
    if (it == _stack.end())
        return false;
    // The record leaves the stack before any other code runs, so a nested call for the same id,
    // such as one from finish(), returns false and the result is completed once.
    std::unique_ptr<Route> route = std::move(*it);
    _stack.erase(it);
    _registry.setCurrentRoute(_stack.empty() ? 0 : _stack.back()->id);
    // The page is deleted before the controllers it shows: both go on the next turn, in
    // this order, and the page is already hidden when the controllers close.
    if (route->page) {
        route->page->hide();
        route->page->deleteLater();
    }
    if (route->layer)
        route->layer->finish(result);
    _registry.releaseRoute(route->id);
    route->result.complete(result);
    afterStackChange();
    return true;
}

void Navigator::removeTop()
{
    // The stack must not be empty; each caller checks that first.
    removeRoute(_stack.back()->id, {});
}

void Navigator::removeAll()
{
    // The pages below are not revealed one by one while the whole stack goes: a page shown
    // for a moment would rebuild itself on controllers that may already be gone.
    const bool wasClearing = std::exchange(_clearing, true);
    while (!_stack.empty())
        removeTop();
    // Putting the old value back, not false, keeps a nested call from ending the outer clearing
    // early. The update skipped for each route is then made once for all.
    _clearing = wasClearing;
    afterStackChange();
}

void Navigator::afterStackChange()
{
    if (_clearing)
        return;
    const Route *page = topPage();
    // Taken from the topmost page, so opening a dialog leaves the current route's name as it was.
    _currentRoute = page ? page->name : QString();
    updateVisibility();
    if (_overlay)
        _overlay->raiseEntries();
    if (!_destroying)
        emit stackChanged();
}

void Navigator::updateVisibility()
{
    // Pages are opaque: what lies below the topmost page is hidden, except the page a
    // sliding page is still covering.
    const auto count = static_cast<int>(_stack.size());
    // With page A, page B and a dialog on the stack, B gives 1: A is hidden, B and the dialog
    // show. While B slides in, the inner loop steps down to A and gives 0. With layers only it
    // stays 0 and all of them show.
    int firstVisible = 0;
    for (int i = count - 1; i >= 0; --i) {
        if (_stack[i]->isLayer)
            continue;
        firstVisible = i;
        if (_stack[i]->entering) {
            for (int j = i - 1; j >= 0; --j) {
                if (!_stack[j]->isLayer) {
                    firstVisible = j;
                    break;
                }
            }
        }
        break;
    }
    for (int i = 0; i < count; ++i) {
        if (QWidget *widget = _stack[i]->widget())
            widget->setVisible(i >= firstVisible);
    }
}

void Navigator::relayout()
{
    for (const auto &route : _stack) {
        if (route->layer) {
            route->layer->relayout();
        } else if (route->page) {
            route->page->resize(_view->size());
            // While a page slides in, the animation owns its position; moving it to the corner
            // here would make it jump.
            if (!route->entering)
                route->page->move(0, 0);
        }
    }
    // The view can be resized while the constructor has not made the overlay yet.
    if (_overlay)
        _overlay->relayout();
}

void Navigator::slideIn(Route &route)
{
    route.entering = true;
    // The page is the animation's parent, so a page deleted halfway takes the animation with it.
    auto *animation = new QPropertyAnimation(route.page, "pos", route.page);
    animation->setDuration(slideDurationMs);
    // Starts just beyond the right edge: in a view 400 wide, x runs from 400 to 0.
    animation->setStartValue(QPoint(_view->width(), 0));
    animation->setEndValue(QPoint(0, 0));
    animation->setEasingCurve(QEasingCurve::OutCubic);
    route.page->move(_view->width(), 0);
    const quint64 id = route.id;
    connect(animation, &QPropertyAnimation::finished, this, [this, id] {
        // The route may have left during the slide. If it is still there, clearing the flag lets
        // updateVisibility() hide the page it now covers.
        if (Route *sliding = find(id)) {
            sliding->entering = false;
            updateVisibility();
        }
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

Navigator::Route *Navigator::find(quint64 routeId) const
{
    const auto it = std::find_if(_stack.begin(), _stack.end(), [routeId](const auto &r) { return r->id == routeId; });
    return it == _stack.end() ? nullptr : it->get();
}

const Navigator::Route *Navigator::topPage() const
{
    // May be a page whose builder is still running, with a name and arguments but no widget yet.
    const auto it = std::find_if(_stack.rbegin(), _stack.rend(), [](const auto &r) { return !r->isLayer; });
    return it == _stack.rend() ? nullptr : it->get();
}

std::optional<OverlayKind> Navigator::topLayerKind() const
{
    // A layer whose content is still being built has no entry and so no kind.
    if (_stack.empty() || !_stack.back()->isLayer || !_stack.back()->layer)
        return std::nullopt;
    return _stack.back()->layer->kind();
}

QWidget *Navigator::keyTarget() const
{
    // The overlay's own entries come before the routes. Without one the keys go to the top route,
    // layer or page, or to nothing while its widget is missing.
    if (QWidget *entry = _overlay ? _overlay->keyTarget() : nullptr)
        return entry;
    return _stack.empty() ? nullptr : _stack.back()->widget();
}
