/*
 * Builds the page that shows and edits a company's logo and name, with controls to save, delete or
 * leave it. CompanyFormPage wraps CompanyFormLayout and decides what happens on the way out; the
 * layout holds the logo selector, the name field and two bottom bars, one for wide and one for
 * narrow windows. Input goes to the CompanyFormController, and its properties come back through
 * effects that redraw the logo and the save button. Callbacks that can outlive the controller or a
 * widget hold a guarded pointer or copied data.
 */
#include "company_form/company_settings/company_form_page.h"

#include "analytics/analytics_events.h"
#include "common/connectivity/network_status_getter.h"
#include "common/domain/support/image_cache.h"
#include "common/models/universal_file.h"
#include "common/pop_ups/savings/close_page_data_did_not_save.h"
#include "common/pop_ups/image_picker.h"
#include "common/pop_ups/support/support_appbar_button.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/app_bars/offline_titles.h"
#include "common/widgets/avatars/avatar_image_source.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/base_containers.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/additional_web_text_header.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/page_frames/inner_app_bar_wrapper.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/input_field.h"
#include "company_form/company_command_settings/staff_page_hooks.h"
#include "company_form/company_hooks.h"
#include "company_form/company_settings/company_form_controller.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr QSize tileSize(105, 99);
// Shared by the tile's background, the picked picture and the server's logo, so their corners line
// up.
constexpr qreal tileRadius = 24;
const QString deleteIcon = QStringLiteral(":/assets/images/main_menu/delete_icon.svg");
const QString leaveIcon = QStringLiteral(":/assets/images/main_menu/leave_icon.svg");
const QString noPhotoIcon = QStringLiteral(":/assets/images/company/no_photo_icon.svg");

bool isWide(const QWidget *context)
{
    return CustomSizeSelection::isMoreThen550(context);
}

// Fills the box with the picture, keeping its proportions and cutting off what sticks out evenly
// on both sides. A 200x100 picture in the 105x99 tile is scaled by 0.99 to 198x99 and drawn at x =
// (105 - 198) / 2 = -46, so the middle shows. The rounded clip stays set on the painter, so
// whatever is drawn later is clipped too.
void paintCover(QPainter &painter, const QRect &box, const QImage &picture, qreal radius)
{
    QPainterPath clip;
    clip.addRoundedRect(QRectF(box), radius, radius);
    painter.setClipPath(clip);
    const QImage scaled = picture.scaled(box.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    painter.drawImage(QPoint(box.x() + (box.width() - scaled.width()) / 2, box.y() + (box.height() - scaled.height()) / 2),
                      scaled);
}

void paintNoPhoto(QPainter &painter, const QRect &box)
{
    // A 32x32 icon around the centre of the box: for the 105x99 tile the centre is (52, 49), and
    // the icon starts at (36, 33).
    const QRectF icon(box.center().x() - 16, box.center().y() - 16, 32, 32);
    KitIcon{noPhotoIcon, KitColors::secondaryText}.paint(painter, icon);
}

void leaveCompany(const MeRoleEntry &entry)
{
    // Without an installed hook the press does nothing.
    if (const auto &leave = StaffPageHooks::installed().leaveCompany)
        leave(entry);
}

// An icon and a text, side by side; the bordered bottom buttons of wide windows.
QWidget *iconTextButton(const QString &icon, const QString &textKey, const QColor &color, std::function<void()> onTap)
{
    auto *row = new QWidget;
    // Lets presses pass through the icon and the text to the container around them, which holds
    // onTap.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *picture = new QLabel(row);
    // Rendered for the screen's pixel ratio, so the 20x20 icon stays sharp on dense displays.
    picture->setPixmap(KitIcon{icon, color}.pixmap(QSize(20, 20), row->devicePixelRatioF()));
    layout->addWidget(picture);
    layout->addWidget(new StyledLabel(translate(textKey), KitText::style(color, 14, 400), row));
    layout->addStretch(1);
    return new BaseGrayBorderedContainer(row, std::move(onTap), QMargins(16, 12, 16, 12));
}

} // namespace

// --- ServerCompanyImage ---------------------------------------------------------------

ServerCompanyImage::ServerCompanyImage(const QString &logoUrl, QWidget *parent)
    : QWidget(parent)
    , _online(this, [this] {
        // Offline the tile shows the no-photo sign, whatever was loaded before.
        if (!NetworkStatusGetter::isOnline().value())
            _picture = QImage();
        // Repaints on every change of the connection, as the picture may just have been dropped.
        update();
    })
{
    // The logo lies over the tile; presses must reach the tile beneath, whose event filter opens
    // the image picker.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const AvatarImageSource source = AvatarImageSource::of(logoUrl);
    // An address that is not a network one, or no connection at this moment, leaves the picture
    // null, and paintEvent draws the no-photo sign.
    if (source.kind != AvatarImageSource::Kind::Network || !NetworkStatusGetter::isOnline().value())
        return;
    QPointer guard(this);
    // The lambda captures nothing and takes its data as parameters: parameters are copied into the
    // coroutine frame, while captures would be gone with the lambda object as soon as this
    // statement ends.
    launch(
        [](QPointer<ServerCompanyImage> self, QString address) -> QCoro::Task<> {
            QImage picture = co_await ImageCache::instance().image(address);
            // Both may have changed during the download: the widget can be deleted when the logo
            // changes, and a picture arriving after the connection was lost must not replace the
            // no-photo sign.
            if (!self || !NetworkStatusGetter::isOnline().value())
                co_return;
            self->_picture = std::move(picture);
            self->update();
        }(guard, source.location),
        QStringLiteral("load the company logo"));
}

void ServerCompanyImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (_picture.isNull())
        paintNoPhoto(painter, rect());
    else
        paintCover(painter, rect(), _picture, tileRadius);
}

// --- ImageSelectorCompany --------------------------------------------------------------

class ImageSelectorCompany::Tile : public QWidget {
public:
    // The rounded box behind the logo. It keeps no state of its own and paints what the selector's
    // _shows says, so _render has to call update() on it after a change.
    explicit Tile(ImageSelectorCompany &owner)
        : QWidget(&owner)
        , _owner(owner)
    {
        setFixedSize(tileSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        // Half a pixel inwards on each side, so the 1 px border, which is centred on the path,
        // falls inside the widget: the box runs from 0.5 to 104.5 across.
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        box.addRoundedRect(area, tileRadius, tileRadius);
        painter.fillPath(box, KitColors::inactive);
        switch (_owner._shows) {
        case Shows::pickedLogo:
            paintCover(painter, rect(), _owner._picked, tileRadius);
            break;
        // The picture itself is drawn by the ServerCompanyImage lying on the tile, so here it is
        // just the border.
        case Shows::serverLogo:
            painter.setPen(QPen(KitColors::border, 1));
            painter.drawPath(box);
            break;
        case Shows::noPhoto:
            paintNoPhoto(painter, rect());
            break;
        }
    }

private:
    ImageSelectorCompany &_owner;
};

ImageSelectorCompany::ImageSelectorCompany(CompanyFormController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _tile(new Tile(*this))
    , _caption(new StyledLabel(translate(QStringLiteral("your_company_photo")),
                               KitText::style(KitColors::secondaryText, 12, 300), this))
{
    _caption->setAlignment(Qt::AlignHCenter);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(_tile, 0, Qt::AlignHCenter);
    column->addWidget(_caption, 0, Qt::AlignHCenter);
    // The tile has no click signal; its mouse events are taken in eventFilter below.
    _tile->installEventFilter(this);
    // Created after the tile, the caption and the filter, since _render works on the tile.
    _effect = std::make_unique<Effect>(this, [this] { _render(); });
}

QWidget *ImageSelectorCompany::tile() const
{
    return _tile;
}

// Chooses what the tile shows: the picked picture, else the server's logo, else the no-photo sign.
// Runs from the effect when the controller's state changes and directly from takePickedFile.
void ImageSelectorCompany::_render()
{
    const bool selected = _controller.isImageSelected.value();
    const std::optional<CompanyBase> company = _controller.company.value();
    const QString logo = company ? company->logoUrl.value_or(QString()) : QString();
    // The flag and the file belong to the controller, the decoded picture to this widget, and all
    // three are needed. Once a save clears the flag, the other branch drops the picture and turns
    // to the stored logo.
    if (selected && _controller.pickedLogo && !_picked.isNull()) {
        _shows = Shows::pickedLogo;
    } else {
        _picked = QImage();
        _shows = logo.isEmpty() ? Shows::noPhoto : Shows::serverLogo;
    }
    // A new image widget, and with it a new download, is made just for the first logo or a
    // different address; other changes keep the loaded one.
    if (_shows == Shows::serverLogo && (!_server || _serverUrl != logo)) {
        delete _server;
        _server = new ServerCompanyImage(logo, _tile);
        _server->setGeometry(_tile->rect());
        _serverUrl = logo;
    }
    // Needed for a newly made widget too: a child added to a parent that is already visible stays
    // hidden until it is shown.
    if (_server)
        _server->setVisible(_shows == Shows::serverLogo);
    _tile->setCursor(_controller.isOwner() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    _tile->update();
}

void ImageSelectorCompany::takePickedFile(const QString &path)
{
    if (!_controller.isOwner() || !acceptPickedImage(path))
        return;
    QImage image(path);
    // A file that cannot be decoded is turned down before the controller hears of it, so an
    // earlier pick stays as it was.
    if (image.isNull())
        return;
    // Has to be set before pickLogo, which raises isImageSelected: a _render started by that would
    // otherwise find no picture and fall back to the server's logo.
    _picked = std::move(image);
    PickedImageFiles::remember(path);
    // The file goes up unchanged: the backend takes every format the panel offers.
    _controller.pickLogo(UniversalFile::fromMobile(path));
    // When a second logo is picked, isImageSelected is already true and setting it again notifies
    // nobody, so the tile is refreshed by hand.
    _render();
}

bool ImageSelectorCompany::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _tile && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // For other roles the release is swallowed and no picker opens.
        if (!_controller.isOwner())
            return true;
        // The page may close while the picker is open; the chosen path is then dropped.
        QPointer<ImageSelectorCompany> self(this);
        launch(
            [](QPointer<ImageSelectorCompany> selector) -> QCoro::Task<> {
                const std::optional<QString> path = co_await pickOneImage();
                if (selector && path)
                    selector->takePickedFile(*path);
            }(self),
            QStringLiteral("pick a company logo"));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- CompanyFormLayout -----------------------------------------------------------------

CompanyFormLayout::CompanyFormLayout(CompanyFormController &controller, std::function<void()> onBack, QWidget *parent)
    : AdaptiveFrame(parent)
{
    AnalyticsRolesRepository::send(AnalyticsRolesRepository::organizationSettingsPageOpen);
    // Copied, so the delete and leave callbacks do not depend on the controller for the entry.
    const MeRoleEntry entry = controller.meRoleEntry;
    const QString role = entry.type;
    QPointer<CompanyFormController> guarded(&controller);

    QList<QWidget *> actions;
    // The role fixes the app bar action when the page is built: the owner can delete, an admin or
    // expert can leave, and other roles get no button here.
    if (role == RolesConst::owner) {
        _appBarAction = new BackgroundContainerButton(34, KitIcon{deleteIcon, KitColors::destructiveRed}, [guarded, entry] {
            if (guarded)
                guarded->deleteCompany(entry);
        });
    } else if (role == RolesConst::admin || role == RolesConst::expert) {
        _appBarAction = new BackgroundContainerButton(34, KitIcon{leaveIcon, KitColors::black},
                                                      [entry] { leaveCompany(entry); });
    }
    if (_appBarAction) {
        _appBarAction->setObjectName(QStringLiteral("companyAppBarAction"));
        actions.append(_appBarAction);
    }
    auto *appBar = new CustomAppBarWithTitle(new OfflineAppBarTitle(translate(QStringLiteral("setting_up_an_organization"))),
                                             true, std::move(onBack), actions);
    _appBar = new InnerAppBarWrapper(appBar);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_appBar);
    column->addWidget(new AdditionalWebTextHeader(translate(QStringLiteral("setting_up_an_organization"))));

    auto *body = new QVBoxLayout;
    const int side = int(ScreenPadding::getScreenPadding(this));
    body->setContentsMargins(side, 16, side, 16);
    body->setSpacing(24);
    _logo = new ImageSelectorCompany(controller);
    body->addWidget(_logo, 0, Qt::AlignHCenter);

    // Decides just once whether the name can be edited; the save button asks isOwner again in its
    // effect.
    const bool owner = controller.isOwner();
    InputFieldOptions name;
    name.title = translate(QStringLiteral("your_organisation_name"));
    name.controller = &controller.nameController;
    name.isReadOnly = !owner;
    name.isLocked = !owner;
    // Leaves updateController at false, so typing rechecks the validity and does not write the
    // text back into the field.
    name.onChanged = [guarded](const QString &text) {
        if (guarded)
            guarded->onOrganisationNameChanged(text);
    };
    // For everyone but the owner a tap on the locked field explains why, through the main menu's
    // no-access dialog.
    if (!owner)
        name.onLockedTap = [entry] {
            if (const auto &popUp = CompanyHooks::installed().showOwnerOnlyPopUp)
                popUp(entry);
        };
    _name = new InputField(name);
    body->addWidget(_name);
    body->addStretch(1);
    column->addLayout(body, 1);

    if (role == RolesConst::owner) {
        _wideAction = iconTextButton(deleteIcon, QStringLiteral("delete_organization"), KitColors::destructiveRed,
                                     [guarded, entry] {
                                         if (guarded)
                                             guarded->deleteCompany(entry);
                                     });
    } else {
        _wideAction = iconTextButton(leaveIcon, QStringLiteral("leave_organization"), KitColors::black,
                                     [entry] { leaveCompany(entry); });
    }
    _wideAction->setObjectName(QStringLiteral("companyWideAction"));
    auto *wideBottom = new QWidget;
    auto *wideRow = new QHBoxLayout(wideBottom);
    wideRow->setContentsMargins(side, 8, side, 16);
    wideRow->addWidget(_wideAction);
    wideRow->addStretch(1);
    column->addWidget(wideBottom);

    _save = new DonePurpleButton({.onPressed =
                                      [guarded] {
                                          // The button may be pressed while the controller is
                                          // already gone; launch lets the save run on without the
                                          // page waiting for it.
                                          if (guarded)
                                              launch(guarded->trySubmit(), QStringLiteral("save the company"));
                                      },
                                  .label = translate(QStringLiteral("save"))});
    _save->setMinimumHeight(48);
    // The save button lives in this bar alone. Wide windows hide the bar, which is why
    // CompanyFormPage::leave saves there.
    _narrowBottom = new QWidget;
    auto *narrowColumn = new QVBoxLayout(_narrowBottom);
    narrowColumn->setContentsMargins(0, 0, 0, 0);
    narrowColumn->setSpacing(10);
    narrowColumn->addWidget(new CustomDivider(0, 1, KitColors::border, _narrowBottom));
    narrowColumn->addWidget(new BottomContainer(_save, ScreenPadding::getScreenPadding(this)));
    column->addWidget(_narrowBottom);

    // The controller asks for this at the start of trySubmit; it clears whichever widget of the
    // application has the focus.
    connect(&controller, &CompanyFormController::unfocusRequested, this, [] {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
    });
    // Keeps the button in step with the controller: greyed out for a blank name or a role that may
    // not save, busy while the company is read or saved.
    _effect = std::make_unique<Effect>(this, [this, guarded] {
        if (!guarded)
            return;
        // Every role sees the button; only the owner's can save.
        _save->setActive(guarded->isValid.value() && guarded->isOwner());
        _save->setLoading(guarded->isLoading.value());
    });
    // Wide windows: the bottom bar holds the delete or leave control.
    wideBottom->setObjectName(QStringLiteral("companyWideBottom"));
    // Comes last, because present() uses _narrowBottom and looks up the wide bar by the object
    // name set just above.
    refreshPresentation();
}

int CompanyFormLayout::presentationFor() const
{
    return isWide(this) ? WidePresentation : NarrowPresentation;
}

void CompanyFormLayout::present(int presentation)
{
    // Exactly one of the two bottom bars is visible at a time.
    const bool wide = presentation == WidePresentation;
    // The wide bar is not kept as a member, so its object name is the link between the constructor
    // and this method; rename both together.
    if (auto *wideBottom = findChild<QWidget *>(QStringLiteral("companyWideBottom")))
        wideBottom->setVisible(wide);
    _narrowBottom->setVisible(!wide);
}

// --- CompanyFormPage -------------------------------------------------------------------

CompanyFormPage::CompanyFormPage(CompanyFormController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
{
    _form = new CompanyFormLayout(controller, [this] { leave(); });
    PageWrapperOptions options;
    options.showBackButton = true;
    // The wrapper's back button and the app bar's both end in leave(), so neither way out skips
    // the check for unsaved changes.
    options.onBack = [this] { leave(); };
    options.height = 500;
    options.headers = {new SupportAppbarButton};
    _wrapper = new PageWrapper(_form, options, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_wrapper);
}

void CompanyFormPage::leave()
{
    // Captures nothing of the page, so it can still run from a callback after the page has gone.
    const auto goBack = [] {
        if (Navigator *navigator = Navigator::instance())
            navigator->back();
    };
    // A narrow window leaves the changes behind, and a name that cannot be sent (blank, or
    // not the owner's to change) is not saved either.
    QPointer<CompanyFormController> controller = _controller;
    // The width is asked at the moment of leaving, so resizing the window changes what back does.
    // In a wide window a changed name is offered for saving just if it could be sent: with "Green
    // Farm" stored and blanks typed, isValid is false and the edit does not count as unsent.
    if (!controller || !isWide(this)) {
        goBack();
        return;
    }
    // A wide window saves what was changed (it has no save button); the save's end closes the page.
    leaveSavingFirst({.unsent = controller->hasUnsavedChanges() && controller->isOwner() && controller->isValid.value(),
                      .saving = controller->isLoading.value(),
                      .saveFailed = controller->saveFailed,
                      .leave = goBack,
                      .save = [controller] { launch(controller->trySubmit(), QStringLiteral("save the company")); },
                      .stay = [controller] {
                          // Staying clears the mark of the failed save, so the next attempt to
                          // leave starts afresh.
                          if (controller)
                              controller->saveFailed = false;
                      }});
}

void CompanyFormPage::mousePressEvent(QMouseEvent *event)
{
    // A press on an empty part of the page takes the focus from the name field; the event then
    // gets its usual handling.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}
