#pragma once

#include <QPointer>
#include <QWidget>

class AdditionalLargeScreenAppBar;
class ControllerRegistry;
class MessageSliverList;
class NotificationPageController;
class QScrollArea;

// The feed in the side sheet "notifications" of wide windows: the header with its close
// cross, the offline hint and the scrolling list.
class NotificationsSideSheetContent : public QWidget {
    Q_OBJECT
public:
    static inline const QString sheetId = QStringLiteral("notifications");

    explicit NotificationsSideSheetContent(NotificationPageController &controller, QWidget *parent = nullptr);

    // Opens the sheet unless it is open: with the registered feed controller or a new one,
    // which is deleted from the registry once the sheet has closed.
    static void open(ControllerRegistry &registry);

    AdditionalLargeScreenAppBar *header() const { return _header; }
    QScrollArea *scrollArea() const { return _scrollArea; }
    MessageSliverList *list() const { return _list; }

private:
    QScrollArea *_scrollArea = nullptr;
    MessageSliverList *_list;
    AdditionalLargeScreenAppBar *_header;
};
