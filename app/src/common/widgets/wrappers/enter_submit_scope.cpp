#include "common/widgets/wrappers/enter_submit_scope.h"

#include "platform/navigation/navigator.h"

#include <QKeyEvent>
#include <QWidget>

#include <vector>

// Hears every key the navigator delivers to its topmost layer and hands an Enter press to
// every scope inside that layer.
class EnterSubmitDispatcher : public QObject {
public:
    explicit EnterSubmitDispatcher(Navigator *navigator)
        : QObject(navigator)
    {
        setObjectName(QStringLiteral("enterSubmitDispatcher"));
        connect(navigator, &Navigator::keyDelivered, this, &EnterSubmitDispatcher::deliver);
    }

    static EnterSubmitDispatcher *of(Navigator *navigator)
    {
        if (!navigator)
            return nullptr;
        if (auto *existing = navigator->findChild<EnterSubmitDispatcher *>(QStringLiteral("enterSubmitDispatcher"),
                                                                           Qt::FindDirectChildrenOnly))
            return existing;
        return new EnterSubmitDispatcher(navigator);
    }

    void add(EnterSubmitScope *scope) { _scopes.emplace_back(scope); }
    void remove(EnterSubmitScope *scope) { std::erase(_scopes, scope); }

private:
    static bool liesIn(const EnterSubmitScope &scope, const QWidget *layer)
    {
        const QWidget *widget = scope._scope;
        return widget && scope._onSubmit && (widget == layer || (layer->isAncestorOf(widget) && widget->isVisibleTo(layer)));
    }

    void deliver(QWidget *layer, QKeyEvent *event)
    {
        if (!layer || !event || event->type() != QEvent::KeyPress || !EnterSubmitScope::isSubmitKey(*event))
            return;
        // Scopes do not stop one another: each enabled one of the layer submits, in the
        // order they were made. Only the topmost layer hears the key, so a dialog's Enter
        // never reaches the page below it.
        std::vector<QPointer<EnterSubmitScope>> inLayer;
        for (EnterSubmitScope *scope : _scopes)
            if (liesIn(*scope, layer))
                inLayer.emplace_back(scope);
        const QPointer<QWidget> target(layer);
        for (const QPointer<EnterSubmitScope> &scope : inLayer) {
            // An earlier submit may have closed the layer or a later scope with it.
            if (!target || !scope || !liesIn(*scope, target))
                continue;
            scope->_handleGlobalKey(target, event);
        }
    }

    std::vector<EnterSubmitScope *> _scopes;
};

EnterSubmitScope::EnterSubmitScope(QWidget *scope, std::function<void()> onSubmit, bool enabled)
    : QObject(scope)
    , _scope(scope)
    , _onSubmit(std::move(onSubmit))
    , _enabled(enabled)
{
    if (auto *dispatcher = EnterSubmitDispatcher::of(Navigator::instance())) {
        dispatcher->add(this);
        // Ends with whichever goes first, the scope or the navigator.
        connect(dispatcher, &QObject::destroyed, this, [this] { _scope = nullptr; });
        connect(this, &QObject::destroyed, dispatcher, [dispatcher, this] { dispatcher->remove(this); });
    }
}

EnterSubmitScope::~EnterSubmitScope() = default;

bool EnterSubmitScope::isSubmitKey(const QKeyEvent &event)
{
    if (event.isAutoRepeat())
        return false;
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    const Qt::KeyboardModifiers held =
        event.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier | Qt::ShiftModifier);
    return held == Qt::NoModifier;
}

bool EnterSubmitScope::_handleGlobalKey(QWidget *layer, QKeyEvent *event)
{
    if (!_scope || !_enabled || !layer || !isSubmitKey(*event))
        return false;
    event->accept();
    const auto submit = _onSubmit; // the action may close the dialog that holds this scope
    submit();
    return true;
}
