#include "common/widgets/wrappers/enter_submit_scope.h"

#include "platform/navigation/navigator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <vector>

// Hears every key the navigator delivers to its topmost layer and hands an Enter press to
// the one scope that should take it.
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
    static int depth(const QWidget *widget)
    {
        int levels = 0;
        for (; widget; widget = widget->parentWidget())
            ++levels;
        return levels;
    }

    void deliver(QWidget *layer, QKeyEvent *event)
    {
        if (!layer || !event || event->type() != QEvent::KeyPress || !EnterSubmitScope::isSubmitKey(*event))
            return;
        const QWidget *focus = QApplication::focusWidget();
        EnterSubmitScope *chosen = nullptr;
        bool chosenHasFocus = false;
        for (EnterSubmitScope *scope : _scopes) {
            QWidget *widget = scope->_scope;
            if (!widget || !scope->_onSubmit)
                continue;
            if (widget != layer && !(layer->isAncestorOf(widget) && widget->isVisibleTo(layer)))
                continue;
            const bool hasFocus = focus && (focus == widget || widget->isAncestorOf(focus));
            if (chosen) {
                if (chosenHasFocus && !hasFocus)
                    continue;
                const bool deeper = depth(widget) > depth(chosen->_scope) ||
                                    (depth(widget) == depth(chosen->_scope) && scope->_order > chosen->_order);
                if (chosenHasFocus == hasFocus && !deeper)
                    continue;
            }
            chosen = scope;
            chosenHasFocus = hasFocus;
        }
        // A disabled choice (a form showing a running operation) takes the key and does
        // nothing: Enter never jumps to another form.
        if (chosen)
            chosen->_handleGlobalKey(layer, event);
    }

    std::vector<EnterSubmitScope *> _scopes;
};

namespace {

quint64 nextOrder()
{
    static quint64 order = 0;
    return ++order;
}

} // namespace

EnterSubmitScope::EnterSubmitScope(QWidget *scope, std::function<void()> onSubmit, bool enabled)
    : QObject(scope)
    , _scope(scope)
    , _onSubmit(std::move(onSubmit))
    , _enabled(enabled)
    , _order(nextOrder())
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
