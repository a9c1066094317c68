/*
 * Sends dialogs and sheets to the navigator's stack and keeps the other kinds in its own list,
 * ordered bottom to top, with a queue for snack bars that must wait. An entry of that list closes
 * through the callback it got in show(), which leads to remove(): that takes it off the lists,
 * finishes it and lets the next snack bar in. The lists hold guarded pointers, so each walk checks
 * for entries that are already gone.
 */
#include "platform/overlay/overlay_layer.h"

#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"

#include <QWidget>

#include <algorithm>

OverlayLayer::OverlayLayer(Navigator &navigator, QWidget *area)
    : _navigator(navigator)
    , _area(area)
{
}

OverlayLayer::~OverlayLayer()
{
    closeAllSnackBars();
    while (!_entries.empty()) {
        // Taken off the list before it is finished, and the list is read afresh each round.
        QPointer<OverlayEntry> top = _entries.back();
        _entries.pop_back();
        if (top)
            top->finish({});
    }
}

OverlayEntry *OverlayLayer::show(const ContentBuilder &content, OverlayOptions options)
{
    if (isStackLayer(options.kind))
        return _navigator.pushLayer(content, std::move(options));

    QWidget *built = content ? content() : nullptr;
    auto *entry = new OverlayEntry(_area, built, std::move(options),
                                   [this](OverlayEntry *closing, const QVariant &result) { remove(closing, result); });
    // The content is built already; only present() waits for the turn.
    if (entry->kind() == OverlayKind::SnackBar && isSnackBarShown()) {
        _snackQueue.emplace_back(entry);
        return entry;
    }
    _entries.emplace_back(entry);
    entry->present();
    return entry;
}

bool OverlayLayer::isDialogOpen() const
{
    return _navigator.topLayerKind() == OverlayKind::Dialog;
}

bool OverlayLayer::isBottomSheetOpen() const
{
    return _navigator.topLayerKind() == OverlayKind::BottomSheet;
}

bool OverlayLayer::closeTopmost(const QVariant &result)
{
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
        // Closing can reach remove(), which erases from _entries, so the iterator is not used
        // again.
        if (*it && (*it)->isModal()) {
            (*it)->close(result);
            return true;
        }
    }
    // With a page on top there is no layer kind, and back() must not pop that page.
    if (_navigator.topLayerKind())
        return _navigator.back(result);
    return false;
}

void OverlayLayer::closeAllSnackBars()
{
    // Emptied first, or closing the shown snack bar would present the next waiting one.
    const auto waiting = std::exchange(_snackQueue, {});
    for (const auto &entry : waiting) {
        if (entry)
            entry->finish({});
    }
    // A copy, since remove() changes _entries during the walk.
    const auto shown = _entries;
    for (const auto &entry : shown) {
        if (entry && entry->kind() == OverlayKind::SnackBar)
            entry->close();
    }
}

QWidget *OverlayLayer::keyTarget() const
{
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
        if (*it && (*it)->isModal())
            return (*it)->widget();
    }
    return nullptr;
}

void OverlayLayer::raiseEntries()
{
    // Raised from bottom to top, so the last entry ends up highest and the order holds.
    for (const auto &entry : _entries) {
        if (entry && entry->widget())
            entry->widget()->raise();
    }
}

void OverlayLayer::relayout()
{
    for (const auto &entry : _entries) {
        if (entry)
            entry->relayout();
    }
}

void OverlayLayer::remove(OverlayEntry *entry, const QVariant &result)
{
    // Read before finish(), after which the entry may no longer be used.
    const bool wasSnackBar = entry->kind() == OverlayKind::SnackBar;
    std::erase_if(_entries, [entry](const QPointer<OverlayEntry> &e) { return !e || e == entry; });
    std::erase_if(_snackQueue, [entry](const QPointer<OverlayEntry> &e) { return !e || e == entry; });
    entry->finish(result);
    if (wasSnackBar)
        presentNextSnackBar();
}

void OverlayLayer::presentNextSnackBar()
{
    // With a dead pointer and then B waiting, the first round drops the pointer, the second
    // presents B, and the loop ends because B is shown.
    while (!_snackQueue.empty() && !isSnackBarShown()) {
        QPointer<OverlayEntry> next = _snackQueue.front();
        _snackQueue.erase(_snackQueue.begin());
        if (!next)
            continue;
        _entries.push_back(next);
        next->present();
    }
}

bool OverlayLayer::isSnackBarShown() const
{
    return std::any_of(_entries.begin(), _entries.end(),
                       [](const QPointer<OverlayEntry> &e) { return e && e->kind() == OverlayKind::SnackBar; });
}
