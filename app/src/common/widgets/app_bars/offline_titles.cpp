/*
 * Two small titles that track the connection mode by showing or hiding widgets. Each owns an
 * Effect whose function reads isOffline() and updates the child widgets. The effect is the last
 * member, so the widgets it touches exist before it and it is destroyed ahead of them.
 */
#include "common/widgets/app_bars/offline_titles.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/services/kit_connection.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

class OfflineDot : public QWidget {
public:
    OfflineDot() { setFixedSize(5, 5); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitPaint::flatFill(painter, KitColors::warningOrange);
        painter.drawEllipse(rect());
    }
};

bool isOffline()
{
    return KitConnection::instance().isOffline();
}

} // namespace

OfflineAppBarTitle::OfflineAppBarTitle(const QString &text, std::optional<TextStyle> style, QWidget *parent)
    : QWidget(parent)
    , _label(new StyledLabel(text, style.value_or(KitText::style(KitColors::black, 14, 300))))
    , _gap(new QWidget)
    , _dot(new OfflineDot)
    , _effect(this, [this] {
        const bool offline = isOffline();
        _gap->setVisible(offline);
        _dot->setVisible(offline);
    })
{
    // The space before the dot is a widget of its own because a hidden widget takes no room in the
    // layout; fixed spacing would remain while online.
    _gap->setFixedWidth(6);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(_label);
    row->addWidget(_gap);
    row->addWidget(_dot, 0, Qt::AlignVCenter);
    // Maximum keeps the row from growing past its hint, so the dot stays next to the text.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

bool OfflineAppBarTitle::showsDot() const
{
    // Asks for the explicit hide flag, since isVisible() would also be false while a parent is not
    // yet shown.
    return !_dot->isHidden();
}

OfflineTitle::OfflineTitle(QWidget *parent)
    : QWidget(parent)
    , _label(new StyledLabel({}, KitText::style(KitColors::warningOrange, 14, 300)))
    , _effect(this, [this] {
        const bool offline = isOffline();
        _label->setText(offline ? translate(QStringLiteral("offline_mode_status")) : QString());
        setVisible(offline);
    })
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(_label);
}
