#include "common/widgets/placeholder_page.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QLabel *centredLabel(const QString &text, int pointSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

PlaceholderPage::PlaceholderPage(const QString &pageName, const QString &routeName, QWidget *parent)
    : QWidget(parent)
    , _pageName(pageName)
    , _routeName(routeName)
{
    setObjectName(QStringLiteral("placeholderPage"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    auto *title = centredLabel(pageName, 22, true, this);
    title->setObjectName(QStringLiteral("placeholderPageName"));
    layout->addWidget(title);
    auto *route = centredLabel(routeName, 14, false, this);
    route->setObjectName(QStringLiteral("placeholderRouteName"));
    layout->addWidget(route);
    layout->addStretch();
}

void PlaceholderPage::paintEvent(QPaintEvent *)
{
    // Pages are opaque: nothing of the page below shows through.
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
}
