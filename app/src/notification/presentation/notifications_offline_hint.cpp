/*
 * Shows or hides the offline banner: _effect runs _render again when the connection mode it reads
 * changes.
 */
#include "notification/presentation/notifications_offline_hint.h"

#include "common/connectivity/network_status_getter.h"
#include "common/widgets/containers/text_containers.h"
#include "platform/translations/translations.h"

#include <QVBoxLayout>

// _effect is declared after _layout and _banner, so both are set should it run _render during
// construction.
NotificationsOfflineHint::NotificationsOfflineHint(QWidget *parent)
    : QWidget(parent)
    , _layout(new QVBoxLayout(this))
    , _effect(this, [this] { _render(); })
{
}

void NotificationsOfflineHint::_render()
{
    const bool offline = NetworkStatusGetter::connectionMode().value() == AppConnectionMode::offline;
    const QString description = translate(QStringLiteral("notifications_temporarily_unavailable_hint"));
    // Built once, outside the first evaluation's reads; afterwards only shown or hidden.
    if (!_banner) {
        _layout->setContentsMargins(0, 0, 0, 0);
        _banner = new OfflineInfoContainer(description, this);
        _layout->addWidget(_banner);
    }
    // Hiding the whole widget gives its room back to the surrounding layout; showsBanner reads the
    // banner's own state.
    _banner->setVisible(offline);
    setVisible(offline);
}
