/*
 * Draws the map rows with their company, and the placeholders shown while data is loading.
 * TechmapListElement and TechmapElement follow one path: ask the cache hook, and if it knows
 * nothing and a fetch hook is installed, mark the row as waiting, show that and launch one
 * look-up. The answer is stored, the flag cleared and the row shown again. Both take their wording
 * from TechmapController::subtitle, so a company reads the same in either. The hooks are consulted
 * only in the constructors, so they must be installed before a row is built.
 */
#include "crop/presentation/crop_widgets.h"

#include "common/widgets/avatars/techmap_assets_logo.h"
#include "common/widgets/avatars/techmap_cache_logo.h"
#include "common/widgets/avatars/user_avatar_placeholder.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/text/styled_label.h"
#include "crop/application/techmap_controller.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// The name is trimmed here so that one made of blanks takes the nameless branch when painting.
CompanyLogoPlaceholder::CompanyLogoPlaceholder(const QString &companyName, QWidget *parent)
    : QWidget(parent)
    , _name(companyName.trimmed())
{
    setFixedSize(54, 54);
}

void CompanyLogoPlaceholder::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, 54, 54);
    QPainterPath clip;
    clip.addRoundedRect(box, 12, 12);
    // The clip gives the logo and the avatar the same rounded corners, whatever they paint into
    // the square box.
    painter.setClipPath(clip);
    if (_name.isEmpty()) {
        painter.fillRect(box, KitColors::lavender);
        TechmapAssetsLogo::paintLogo(painter, box);
        return;
    }
    UserAvatarPlaceholder::paintInto(painter, box, _name, std::nullopt, KitText::style(KitColors::white, 24, 400));
}

TechmapCompanyNameLoader::TechmapCompanyNameLoader(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(14);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TechmapCompanyNameLoader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitPaint::flatFill(painter, KitColors::inactive);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

TechmapSkeletonElement::TechmapSkeletonElement(QWidget *parent)
    : QWidget(parent)
{
    // Follows the layout of TechmapListElement: 18 above, the 54 logo, 18 below and 1 for the
    // line, 91 in all.
    setFixedHeight(18 + 54 + 18 + 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TechmapSkeletonElement::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitPaint::flatFill(painter, KitColors::inactive);
    // Shorter bars keep clear of the button on narrow rows: at a width of 340 the upper bar ends
    // at 66 + 150 = 216 and the button starts at 306.
    const bool compact = width() <= 340;
    painter.drawRoundedRect(QRectF(0, 18, 54, 54), 12, 12);
    // The bars start at 66, the 54 of the logo plus the row's spacing of 12.
    painter.drawRoundedRect(QRectF(66, 18 + 2, compact ? 150 : 180, 24), 8, 8);
    painter.drawRoundedRect(QRectF(66, 18 + 34, compact ? 120 : 160, 18), 8, 8);
    painter.drawRoundedRect(QRectF(width() - 34, 18 + 10, 34, 34), 8, 8);
    painter.fillRect(QRectF(0, height() - 1, width(), 1), QColor(0xFFF1F1F1u));
}

namespace {

// The round black forward button at the end of a map row.
class ForwardCircle : public QWidget {
public:
    explicit ForwardCircle(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(34, 34);
        // Clicks pass through to the row beneath, so pressing the circle opens the map like any
        // other part of the row.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitPaint::flatFill(painter, KitColors::black);
        painter.drawEllipse(QRectF(rect()));
        // The 16 px icon is centred in the 34 px circle: 9 + 16 + 9.
        KitIcon{KitIcons::arrowRight, KitColors::white}.paint(painter, QRectF(9, 9, 16, 16));
    }
};

// The company of a map's row: the cached one at once; otherwise looked up once, the answer
// handed to the row while it still exists.
std::optional<CropCompany> cachedMapCompany(const QString &companyId)
{
    const CropHooks &hooks = CropHooks::installed();
    // An empty id or a hook that is not installed gives the same answer as a company not yet
    // known.
    return hooks.cachedCompany && !companyId.isEmpty() ? hooks.cachedCompany(companyId) : std::nullopt;
}

// Has to be true before fetchMapCompany is started, because that one calls the hook without
// checking it.
bool canFetchMapCompany(const QString &companyId)
{
    return !companyId.isEmpty() && bool(CropHooks::installed().fetchCompany);
}

QCoro::Task<> fetchMapCompany(QPointer<QWidget> row, QString companyId,
                              std::function<void(std::optional<CropCompany>)> arrived)
{
    auto fetching = CropHooks::installed().fetchCompany(std::move(companyId));
    std::optional<CropCompany> company = co_await std::move(fetching);
    // The QPointer turns null when the row is destroyed. The callback holds a plain pointer to the
    // row, so it may run only while this check passes.
    if (row)
        arrived(std::move(company));
}

} // namespace

TechmapListElement::TechmapListElement(SimpleTechmapModel map, std::function<void(const SimpleTechmapModel &)> onOpen,
                                       QWidget *parent)
    : QWidget(parent)
    , _map(std::move(map))
    , _onOpen(std::move(onOpen))
{
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 18, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    _logoBox = new QVBoxLayout;
    _logoBox->setContentsMargins(0, 0, 0, 0);
    row->addLayout(_logoBox);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *name = new StyledLabel(_map.name, KitText::style(KitColors::black, 16, 400), this);
    name->setWordWrap(true);
    texts->addWidget(name);
    _subtitle = new StyledLabel(QString(), KitText::style(KitColors::secondaryText, 14, 300), this);
    texts->addWidget(_subtitle);
    _loader = new TechmapCompanyNameLoader(this);
    texts->addWidget(_loader);
    // The stretch gives the texts all the spare width, which keeps the forward circle at the right
    // edge.
    row->addLayout(texts, 1);
    row->addWidget(new ForwardCircle(this), 0, Qt::AlignVCenter);
    column->addLayout(row);
    column->addSpacing(18);
    column->addWidget(new CustomDivider);

    const QString companyId = TechmapController::companyOf(_map);
    _company = cachedMapCompany(companyId);
    // Waiting is true only if an answer can still come; without a fetch hook the row goes straight
    // to its final text instead of showing the loader for good.
    _waiting = !_company && canFetchMapCompany(companyId);
    // The waiting state is shown before the look-up is launched, so an answer that comes at once
    // replaces it and is not overwritten by it.
    _showCompany();
    if (_waiting)
        launch(fetchMapCompany(this, companyId,
                               [this](std::optional<CropCompany> company) {
                                   _company = std::move(company);
                                   // Cleared for an empty answer too, so a failed look-up ends in
                                   // the private text and the placeholder logo.
                                   _waiting = false;
                                   _showCompany();
                               }),
               QStringLiteral("map row company"));
}

QString TechmapListElement::subtitleText() const
{
    return TechmapController::subtitle(_waiting, _company, _map.isPublished);
}

void TechmapListElement::_showCompany()
{
    const QString text = subtitleText();
    _subtitle->setText(text);
    // The subtitle and the loader take turns in the same place: while the look-up waits only the
    // loader is visible, afterwards only the text.
    _subtitle->setVisible(!_waiting && !text.isEmpty());
    _loader->setVisible(_waiting);
    // This runs once from the constructor and again when a look-up answers, so the logo of the
    // first run has to go. deleteLater leaves the deletion to the event loop.
    if (_logo)
        _logo->deleteLater();
    // An address that is missing or empty falls back to the placeholder, which draws from the
    // company's name, or the generic logo if there is none.
    if (_company && _company->logoUrl && !_company->logoUrl->isEmpty())
        _logo = new TechmapCacheLogo(*_company->logoUrl, true, this);
    else
        _logo = new CompanyLogoPlaceholder(_company ? _company->name : QString(), this);
    _logo->setFixedSize(54, 54);
    _logoBox->addWidget(_logo, 0, Qt::AlignTop);
}

void TechmapListElement::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must happen inside the row, so dragging off it before letting go does not open
    // the map.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onOpen)
        _onOpen(_map);
    QWidget::mouseReleaseEvent(event);
}

TechmapElement::TechmapElement(QString name, QString companyId, bool published, QWidget *parent)
    : QWidget(parent)
    , _published(published)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 0, 18, 0);
    column->setSpacing(4);
    auto *title = new StyledLabel(name, KitText::style(KitColors::black, 16, 400), this);
    // With the Ignored policy the label's text does not set the width, so a long name cannot push
    // the surrounding layout wider.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(title);
    _subtitle = new StyledLabel(QString(), KitText::style(KitColors::secondaryText, 14, 300), this);
    _subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(_subtitle);
    _company = cachedMapCompany(companyId);
    // Same rule as in TechmapListElement: wait only when the cache has no entry and a look-up is
    // possible.
    _waiting = !_company && canFetchMapCompany(companyId);
    _show();
    if (_waiting)
        launch(fetchMapCompany(this, companyId,
                               [this](std::optional<CropCompany> company) {
                                   _company = std::move(company);
                                   _waiting = false;
                                   _show();
                               }),
               QStringLiteral("map line company"));
}

QString TechmapElement::subtitleText() const
{
    return TechmapController::subtitle(_waiting, _company, _published);
}

void TechmapElement::_show()
{
    const QString text = subtitleText();
    _subtitle->setText(text);
    // This line has no loader; while waiting the text is empty and the subtitle is hidden until
    // the answer arrives.
    _subtitle->setVisible(!text.isEmpty());
}

