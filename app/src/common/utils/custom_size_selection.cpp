/*
 * Answers questions about the window size that choose between layouts. Each test gets the size
 * from _sizeOf(), which measures the window of the given widget or else of the one registered with
 * setNavigatorContext(). With neither, every yes-or-no test answers true and getWidth() gives a
 * fixed width. Nothing is cached, so each call sees the current size.
 */
#include "common/utils/custom_size_selection.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace {

QPointer<QWidget> &navigatorContext()
{
    // QPointer does not own the widget and turns null when it is destroyed, so a closed window
    // counts as no window instead of leaving a dangling pointer.
    static QPointer<QWidget> widget;
    return widget;
}

} // namespace

void CustomSizeSelection::setNavigatorContext(QWidget *widget)
{
    navigatorContext() = widget;
}

std::optional<QSizeF> CustomSizeSelection::_sizeOf(const QWidget *context)
{
    const QWidget *widget = context ? context : navigatorContext().data();
    if (!widget)
        return std::nullopt;
    // The size is that of the top-level window: a 200 wide panel in a 1200 wide window counts as
    // 1200.
    return QSizeF(widget->window()->size());
}

bool CustomSizeSelection::_hasLargeScreenHeight(const QWidget *context)
{
    const auto size = _sizeOf(context);
    // The limit itself is not enough: 500 fails, 501 passes.
    return !size || size->height() > 500;
}

namespace {

// Applies `test` to the size, or answers true when there is none.
bool sizeTest(const std::optional<QSizeF> &size, const std::function<bool(const QSizeF &)> &test)
{
    // Opposite tests can therefore both be true without a window: isLessThen340() and
    // isMoreThen1200() alike.
    return !size || test(*size);
}

} // namespace

bool CustomSizeSelection::isLessThen340(const QWidget *context)
{
    return sizeTest(_sizeOf(context), [](const QSizeF &s) { return s.width() < 340; });
}

bool CustomSizeSelection::isWidthLessThen380()
{
    return sizeTest(_sizeOf(nullptr), [](const QSizeF &s) { return s.width() < 380; });
}

bool CustomSizeSelection::isMoreThen550(const QWidget *context)
{
    // The height check gets the same context, so both limits apply to one window: 800 by 480 fails
    // on its height.
    return sizeTest(_sizeOf(context), [&](const QSizeF &s) { return s.width() > 550 && _hasLargeScreenHeight(context); });
}

bool CustomSizeSelection::isWidthMoreThen550(const QWidget &context)
{
    // Width alone decides here, so 800 by 480 passes.
    return sizeTest(_sizeOf(&context), [](const QSizeF &s) { return s.width() > 550; });
}

bool CustomSizeSelection::isMoreThen600()
{
    return sizeTest(_sizeOf(nullptr), [](const QSizeF &s) { return s.width() > 600 && _hasLargeScreenHeight(nullptr); });
}

bool CustomSizeSelection::isMoreOrEqualsThen768(const QWidget *context)
{
    return sizeTest(_sizeOf(context), [&](const QSizeF &s) { return s.width() >= 768 && _hasLargeScreenHeight(context); });
}

bool CustomSizeSelection::isMoreOrEqualsThen1024(const QWidget *context)
{
    return sizeTest(_sizeOf(context), [&](const QSizeF &s) { return s.width() >= 1024 && _hasLargeScreenHeight(context); });
}

bool CustomSizeSelection::isMoreThen1200(const QWidget *context)
{
    return sizeTest(_sizeOf(context), [&](const QSizeF &s) { return s.width() > 1200 && _hasLargeScreenHeight(context); });
}

bool CustomSizeSelection::isMoreOrEqualsThen1200()
{
    // Differs from isMoreThen1200() at exactly 1200, which passes here and fails there.
    return sizeTest(_sizeOf(nullptr), [](const QSizeF &s) { return s.width() >= 1200 && _hasLargeScreenHeight(nullptr); });
}

bool CustomSizeSelection::isMoreOrEqualsThen1380()
{
    return sizeTest(_sizeOf(nullptr), [](const QSizeF &s) { return s.width() >= 1380 && _hasLargeScreenHeight(nullptr); });
}

bool CustomSizeSelection::isLandscapePhone(const QWidget *context)
{
    // Only the height is tested, whatever the width. A height of 520 passes here and also counts
    // as large in _hasLargeScreenHeight().
    return sizeTest(_sizeOf(context), [](const QSizeF &s) { return s.height() < 550; });
}

bool CustomSizeSelection::isHeightLessThen600()
{
    return sizeTest(_sizeOf(nullptr), [](const QSizeF &s) { return s.height() < 600; });
}

bool CustomSizeSelection::isHeightLessThen700()
{
    return sizeTest(_sizeOf(nullptr), [](const QSizeF &s) { return s.height() < 700; });
}

double CustomSizeSelection::getWidth(const QWidget *context)
{
    const auto size = _sizeOf(context);
    // Without a window this is a width above 340 and below 380, although isLessThen340() answers
    // true then.
    return size ? size->width() : 360.0;
}
