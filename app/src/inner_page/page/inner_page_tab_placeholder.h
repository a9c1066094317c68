#pragma once

#include <QString>
#include <QWidget>

// What a tab shows until the area that owns its view installs it: the tab's title and a
// note that the screen is in progress, so a grower is never left on an empty card.
class InnerPageTabPlaceholder : public QWidget {
    Q_OBJECT
public:
    InnerPageTabPlaceholder(const QString &viewName, const QString &titleKey, QWidget *parent = nullptr);

    const QString &viewName() const { return _viewName; }

private:
    QString _viewName;
};
