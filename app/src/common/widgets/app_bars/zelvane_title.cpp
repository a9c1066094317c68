/*
 * Shows the product name at once and adds the version when an asynchronous lookup answers. The
 * constructor starts the lookup, which awaits the installed replacement or else packageVersion().
 * An empty answer or a std::exception leaves the bare name standing.
 */
#include "common/widgets/app_bars/zelvane_title.h"

#include "platform/async/launch.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <QCoroTimer>

namespace {

ZelvaneTitle::VersionLookup &installedLookup()
{
    static ZelvaneTitle::VersionLookup lookup;
    return lookup;
}

const QString productName = QStringLiteral("Zelvane");

// The label shows rich text, so the text is escaped first; otherwise an ampersand or angle bracket
// in it could be read as markup.
QString titleSpan(const QString &text)
{
    return QStringLiteral("<span style=\"font-family:'ZelvaneTitle';font-size:14px;font-weight:400;"
                          "color:#dcdcdc;\">%1</span>")
        .arg(text.toHtmlEscaped());
}

QString versionSpan(const QString &version)
{
    return QStringLiteral("<span style=\"font-family:'GeologicaRoman';font-size:10px;font-weight:600;"
                          "color:#dcdcdc;\">%1</span>")
        .arg(version.toHtmlEscaped());
}

} // namespace

ZelvaneTitle::ZelvaneTitle(QWidget *parent)
    : QWidget(parent)
    , _label(new QLabel)
{
    _label->setTextFormat(Qt::RichText);
    _label->setText(titleSpan(productName));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(_label);
    launch(_lookUpVersion(), QStringLiteral("look up the version"));
}

QCoro::Task<std::optional<QString>> ZelvaneTitle::packageVersion()
{
    // The package information answers asynchronously; here it is the application's own
    // version, known on the next turn of the event loop.
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    // Starting the timer before this line loses nothing, as its timeout is delivered by the event
    // loop, which gets its turn once the coroutine suspends.
    co_await turn;
    co_return QCoreApplication::applicationVersion();
}

void ZelvaneTitle::setVersionLookup(VersionLookup lookup)
{
    installedLookup() = std::move(lookup);
}

QString ZelvaneTitle::text() const
{
    return _version ? productName + QLatin1Char(' ') + *_version : productName;
}

QCoro::Task<> ZelvaneTitle::_lookUpVersion()
{
    // The widget may be deleted during the wait, so the guard is checked before any member is
    // touched.
    QPointer guard(this);
    // Holds a copy across the wait, so a setVersionLookup() call meanwhile cannot destroy the
    // function still running.
    const VersionLookup lookup = installedLookup() ? installedLookup() : VersionLookup(&ZelvaneTitle::packageVersion);
    std::optional<QString> version;
    try {
        version = co_await lookup();
    } catch (const std::exception &) {
        version.reset();
    }
    if (!guard || !version)
        co_return;
    _version = *version;
    _label->setText(titleSpan(productName + QLatin1Char(' ')) + versionSpan(*_version));
}
