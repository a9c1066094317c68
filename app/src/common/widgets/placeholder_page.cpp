#include "common/widgets/placeholder_page.h"

#include "common/widgets/app_bars/custom_app_bar.h"
#include "platform/navigation/navigator.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QLabel *centredLabel(const QString &text, int pointSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// A class name may break between its words ("Company|Command|Page") on a narrow window.
QString breakableName(const QString &name)
{
    QString text;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Only a lower-case letter followed by an upper-case one makes a break:
        // "CompanyCommandPage" gets two, "HTTPPage" none. The label's word wrap can then split the
        // name there, with nothing visible added on a wide window.
        if (i > 0 && name.at(i).isUpper() && name.at(i - 1).isLower())
            text.append(QChar(0x200B)); // zero-width space
        text.append(name.at(i));
    }
    return text;
}

bool isBackKey(const QKeyEvent &event)
{
    // Some platforms set the keypad bit on arrow keys. It is masked out because the modifiers are
    // compared exactly below, so that Ctrl+Alt+Left, for example, is not a back key.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Escape && modifiers == Qt::NoModifier)
        || (event.key() == Qt::Key_Left && modifiers == Qt::AltModifier);
}

} // namespace

PlaceholderPage::PlaceholderPage(const QString &pageName, const QString &routeName, QWidget *parent)
    : QWidget(parent)
    , _pageName(pageName)
    , _routeName(routeName)
    , _appBar(new CustomAppBarWithPop(this))
{
    setObjectName(QStringLiteral("placeholderPage"));
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_appBar);
    layout->addStretch();
    auto *title = centredLabel(breakableName(pageName), 22, true, this);
    title->setContentsMargins(20, 0, 20, 0);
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

void PlaceholderPage::keyPressEvent(QKeyEvent *event)
{
    if (!isBackKey(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The key is consumed even when there is no navigator, so it does not travel on to the parent
    // widget.
    event->accept();
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}

void PlaceholderPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}
