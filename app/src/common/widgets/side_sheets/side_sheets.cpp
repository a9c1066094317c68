#include "common/widgets/side_sheets/side_sheets.h"

#include "platform/navigation/navigator.h"
#include "platform/navigation/pending_result.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

#include <memory>

namespace {

// An open sheet: how to close it and when it has closed.
struct OpenSideSheet {
    QPointer<OverlayEntry> entry;
    const QObject *layer = nullptr; // identifies the entry while it is being destroyed
    PendingResult completion;
};

// The sheets open now, one per identifier, kept for the life of the application.
QHash<QString, OpenSideSheet> &activeSideSheets()
{
    static QHash<QString, OpenSideSheet> sheets;
    return sheets;
}

} // namespace

QCoro::Task<bool> showCustomSideSheetWithControllerDeleteEvent(QWidget *content, std::function<void()> onClosed,
                                                               QString id, SideSheetOptions options)
{
    if (activeSideSheets().contains(id)) {
        QString previous = id;
        co_await closeSideSheet(std::move(previous));
    }
    Navigator *navigator = Navigator::instance();
    if (!navigator) {
        delete content;
        co_return false;
    }
    OverlayOptions layer{.kind = OverlayKind::SideSheet, .name = id, .barrierDismissible = false};
    layer.placement = [](const QRect &area, const QWidget &) { return area; };
    // A tap beside the target pops the sheet like a back request.
    auto self = std::make_shared<QPointer<OverlayEntry>>();
    const auto pop = [self] {
        if (*self)
            (*self)->close();
    };
    OverlayEntry *entry = navigator->overlay().show(
        [&] { return new SideSheetWidget(id, content, std::move(options), pop); }, std::move(layer));
    *self = entry;
    activeSideSheets().insert(id, {entry, entry, entry->result()});
    // A layer torn down with its navigator never closes; it must not stay registered.
    QObject::connect(entry, &QObject::destroyed, [id](QObject *gone) {
        auto &sheets = activeSideSheets();
        if (auto found = sheets.find(id); found != sheets.end() && found->layer == gone)
            sheets.erase(found);
    });
    QObject::connect(entry, &OverlayEntry::closed, entry, [id, entry, onClosed = std::move(onClosed)] {
        // Removed first, so onClosed already sees the sheet as closed; a newer sheet under
        // the same identifier stays registered.
        auto &sheets = activeSideSheets();
        if (auto found = sheets.find(id); found != sheets.end() && found->entry == entry)
            sheets.erase(found);
        if (onClosed)
            onClosed();
    });
    co_return true;
}

bool requestSideSheetClose(const QString &id)
{
    const auto found = activeSideSheets().constFind(id);
    if (found == activeSideSheets().constEnd())
        return false;
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    if (found->entry)
        found->entry->close();
    return true;
}

QCoro::Task<> closeSideSheet(QString id)
{
    const auto found = activeSideSheets().constFind(id);
    if (found == activeSideSheets().constEnd())
        co_return;
    const PendingResult completion = found->completion;
    requestSideSheetClose(id);
    co_await completion;
}

bool isSideSheetOpen()
{
    return activeSideSheets().contains(QStringLiteral("notifications"));
}

OverlayEntry *openSideSheet(const QString &id)
{
    const auto found = activeSideSheets().constFind(id);
    return found == activeSideSheets().constEnd() ? nullptr : found->entry.data();
}
