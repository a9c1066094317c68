#pragma once

#include "platform/state/effect.h"

#include <QWidget>

class QVBoxLayout;

// The offline banner over the feed while the application is offline; nothing otherwise. It
// follows the connection mode as it changes.
class NotificationsOfflineHint : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsOfflineHint(QWidget *parent = nullptr);

    bool showsBanner() const { return _banner && !_banner->isHidden(); }

private:
    void _render();

    QVBoxLayout *_layout;
    QWidget *_banner = nullptr;
    Effect _effect;
};
