#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// The entries of the narrow layout's drawer.
enum class InnerPageSideMenuAction { equipment, lighting, irrigation, pppJournal, monitoringTable, objectRegistry, analytics };

// The drawer's list: the features the bottom bar has no room for (the web-only ones with
// "Available on web"), then those in preparation ("In progress", grey). A tap anywhere on an
// entry reports its action.
class InnerPageSideMenuSheet : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        InnerPageSideMenuAction action;
        QString iconPath;
        QString titleKey;
        bool isPrimary;
        QString badgeKey; // empty: no badge
    };

    InnerPageSideMenuSheet(std::function<void(InnerPageSideMenuAction)> onAction,
                           std::optional<InnerPageSideMenuAction> selected, QWidget *parent = nullptr);

    static const QList<Entry> &entries();
    QList<QWidget *> rows() const { return _rows; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QWidget *> _rows;
};
