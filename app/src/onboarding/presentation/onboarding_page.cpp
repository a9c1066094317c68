/*
 * Shows the onboarding slides in a stack, with page bars and a button below, and fades the whole
 * page in. The button and the wheel both move through changePage, which keeps the slide, the bars,
 * _currentPage and the analytics in step. The button on the last slide and the cross on any slide
 * lead to _end, which launches the controller's permission requests. An effect follows the
 * controller's isLoading and shows it on the button.
 */
#include "onboarding/presentation/onboarding_page.h"

#include "analytics/analytics_events.h"
#include "common/pop_ups/close_dialog_button.h"
#include "common/utils/custom_vibrate.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "login/presentation/widgets/start_text.h"
#include "onboarding/application/onboarding_controller.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace {

const QString screenPrefix = QStringLiteral("Экран: Онбординг ");

// The slides' texts: key and whether the span is highlighted.
const QList<QList<std::pair<const char *, bool>>> slideTexts{
    {{"onBoarding_massage_page_1_Part1", true}, {"onBoarding_massage_page_1_Part2", false}},
    {{"onBoarding_massage_page_2_Part1", true},
     {"onBoarding_massage_page_2_Part2", false},
     {"onBoarding_massage_page_2_Part3", true},
     {"onBoarding_massage_page_2_Part4", false}},
    {{"onBoarding_massage_page_3_Part1", false},
     {"onBoarding_massage_page_3_Part2", true},
     {"onBoarding_massage_page_3_Part3", false}},
    {{"onBoarding_massage_page_4_Part1", true},
     {"onBoarding_massage_page_4_Part2", false},
     {"onBoarding_massage_page_4_Part3", true},
     {"onBoarding_massage_page_4_Part4", false}},
    {{"onBoarding_massage_page_5_Part1", true},
     {"onBoarding_massage_page_5_Part2", false},
     {"onBoarding_massage_page_5_Part3", true},
     {"onBoarding_massage_page_5_Part4", false}},
};

// One slide: the picture scaled to fit its box, the text, then free space.
QWidget *contentPage(int slide)
{
    // Slides count from 1 here, as in the picture names, while slideTexts is indexed from 0. The
    // table needs an entry for each slide up to pageCount.
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(24);
    auto *image = new QLabel;
    // Keeps the language part of the locale name: "ru_RU" becomes "ru".
    const QString language = Translations::instance().locale().name().section(u'_', 0, 0);
    // The leading colon turns the plain path from imagePath into a Qt resource path.
    QPixmap picture(OnboardingPage::imagePath(slide, language).prepend(u':'));
    // The box is an upper limit, not the final size. In a box of 275 by 470 a picture of 550 by
    // 800 is halved to 275 by 400, as the width is the tighter bound.
    const QSize box(int(OnboardingImageSizeSelection::maxWidth), int(OnboardingImageSizeSelection::getImageSize()));
    // A picture that cannot be loaded leaves the label empty and the text still shows.
    if (!picture.isNull())
        image->setPixmap(picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    image->setAlignment(Qt::AlignCenter);
    column->addWidget(image, 0, Qt::AlignHCenter | Qt::AlignTop);
    QList<HighlightedText::Span> spans;
    for (const auto &[key, highlighted] : slideTexts[slide - 1])
        spans.append({translate(QString::fromLatin1(key)), highlighted});
    column->addWidget(new HighlightedText(spans, 20));
    column->addStretch(1);
    return page;
}

} // namespace

// One bar per slide: the current one wide and purple, the others narrow and grey; width
// and colour move over 300 ms.
class PageIndicator : public QWidget {
public:
    explicit PageIndicator(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setFixedHeight(8);
        _animation.setDuration(300);
        // The animated value is plain progress from 0 to 1; paintEvent derives the widths and
        // colours of both changing bars from it.
        _animation.setStartValue(0.0);
        _animation.setEndValue(1.0);
        connect(&_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    void setCurrent(int current)
    {
        // The page's constructor calls changePage(0) while _current is already 0, so the first bar
        // stands wide from the start without a move.
        if (current == _current)
            return;
        _previous = _current;
        _current = current;
        _animation.stop();
        _animation.start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // When no move is running t is 1: the current bar has its full share and the previous one
        // none.
        const double t = _animation.state() == QAbstractAnimation::Running ? _animation.currentValue().toDouble() : 1.0;
        const double narrow = 8, wide = 24, gap = 6;
        // A bar's share runs from 0, narrow and grey, to 1, wide and purple. During a move the two
        // shares add up to 1, so the row keeps its total width: at t = 0.25 the new bar is 8 + 16
        // * 0.25 = 12 wide and the old one 20, together 32 as at rest.
        const auto share = [&](int i) { return (i == _current ? t : 0.0) + (i == _previous ? 1.0 - t : 0.0); };
        double total = 0;
        for (int i = 0; i < OnboardingPage::pageCount; ++i)
            total += narrow + (wide - narrow) * share(i) + (i ? gap : 0);
        double x = (width() - total) / 2;
        for (int i = 0; i < OnboardingPage::pageCount; ++i) {
            const double s = share(i);
            const double w = narrow + (wide - narrow) * s;
            const QColor grey = KitColors::border;
            QColor colour = QColor::fromRgbF(grey.redF() + (KitColors::purple.redF() - grey.redF()) * s,
                                             grey.greenF() + (KitColors::purple.greenF() - grey.greenF()) * s,
                                             grey.blueF() + (KitColors::purple.blueF() - grey.blueF()) * s);
            painter.setBrush(colour);
            painter.drawRoundedRect(QRectF(x, 0, w, height()), 4, 4);
            x += w + gap;
        }
    }

private:
    int _current = 0;
    // -1 matches no bar, so nothing shrinks before the first move.
    int _previous = -1;
    QVariantAnimation _animation;
};

OnboardingPage::OnboardingPage(ControllerRegistry &registry, QWidget *parent)
    : QWidget(parent)
    , _registry(registry)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, KitColors::white);
    setPalette(palette);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 30);
    column->setSpacing(20);
    auto *close = new CloseDialogButton([this] { onClosePressed(); });
    column->addWidget(close, 0, Qt::AlignRight);
    column->setContentsMargins(0, 16, 16, 30);

    _slides = new QStackedWidget;
    for (int slide = 1; slide <= pageCount; ++slide)
        _slides->addWidget(contentPage(slide));
    column->addWidget(_slides, 1);
    _indicator = new PageIndicator;
    column->addWidget(_indicator);

    // The effect below captures this reference, so the controller has to outlive the page's
    // interest in it.
    OnboardingController &controller = _controllerOrNew();
    _next = new BlackButton({.onPressed = [this] { onNextPressed(); },
                             .label = translate(QStringLiteral("next_warmhouse_iteration"))});
    _buttonRow = new QHBoxLayout;
    _buttonRow->addWidget(_next);
    column->addLayout(_buttonRow);

    _fade = new QGraphicsOpacityEffect(this);
    _fade->setOpacity(0);
    setGraphicsEffect(_fade);
    // The page stays invisible for 300 ms and then takes 1000 ms to appear, so it is fully opaque
    // about 1.3 s after construction.
    _fadeTimer = Clock::instance().startSingleShot(std::chrono::milliseconds(300), [this] {
        auto *animation = new QPropertyAnimation(_fade, "opacity", this);
        animation->setDuration(1000);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });

    // Needs the slides and the indicator made above. It also reports the first slide, which no
    // press or scroll would do.
    changePage(0);
    _effect = std::make_unique<Effect>(this, [this, &controller] {
        // Reading the property inside the effect is what makes the effect run again on a change;
        // the value is copied into the queued call.
        const bool loading = controller.isLoading.value();
        // See SignInPage::applySoon: widgets change outside the property notification.
        QMetaObject::invokeMethod(this, [this, loading] { _next->setLoading(loading); }, Qt::QueuedConnection);
    });
}

OnboardingPage::~OnboardingPage() = default;

double OnboardingPage::opacity() const
{
    return _fade->opacity();
}

QString OnboardingPage::imagePath(int slide, const QString &languageCode)
{
    // Every language other than Russian gets the English picture: slide 2 with "de" gives
    // onboarding_page_2_en.png.
    return QStringLiteral("assets/images/onboarding/onboarding_page_%1%2.png")
        .arg(slide)
        .arg(languageCode == QStringLiteral("ru") ? QStringLiteral("_ru") : QStringLiteral("_en"));
}

OnboardingController &OnboardingPage::_controllerOrNew()
{
    // A controller already registered is reused, so the one _end starts is the one whose isLoading
    // the button follows.
    if (!_registry.isRegistered<OnboardingController>())
        _registry.put(std::make_unique<OnboardingController>());
    return *_registry.find<OnboardingController>();
}

// The index counts from 0 and is not checked here; callers keep it between 0 and pageCount - 1.
// The analytics count from 1, so index 2 is reported as page 3, once as a move and once as a page
// shown.
void OnboardingPage::changePage(int index)
{
    _currentPage = index;
    _slides->setCurrentIndex(index);
    _indicator->setCurrent(index);
    const QString n = QString::number(_currentPage + 1);
    AnalyticsOnBoardingRepository::sendOnBoardingClickPageEvent(screenPrefix + n,
                                                                QStringLiteral("Действие: Переход на страницу ") + n);
    AnalyticsOnBoardingRepository::sendOnBoardingPageEvent(screenPrefix + n);
}

void OnboardingPage::onNextPressed()
{
    // On the last slide this test fails and the press ends the onboarding instead.
    if (_currentPage < pageCount - 1) {
        changePage(_currentPage + 1);
        launch(CustomVibrate::vibrate(), QStringLiteral("vibrate"));
        return;
    }
    AnalyticsOnBoardingRepository::sendOnBoardingClickPageEvent(screenPrefix + QString::number(_currentPage),
                                                                QStringLiteral("Действие: Нажатие на кнопку Начать"));
    _end();
}

void OnboardingPage::onClosePressed()
{
    AnalyticsOnBoardingRepository::sendOnBoardingClickPageEvent(screenPrefix + QString::number(_currentPage),
                                                                QStringLiteral("Действие: Нажатие на крестик"));
    _end();
}

void OnboardingPage::_end()
{
    // Pressing again while the requests run starts no second round, as the coroutine returns at
    // once while isLoading is set.
    launch(_controllerOrNew().checkPermissionsAndMoveNext(), QStringLiteral("finish the onboarding"));
}

void OnboardingPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The page's own right margin holds the cross; the button keeps its inset on both sides.
    const int inset = int(ScreenPadding::getOnboardingScreenPadding());
    // The page's right margin of 16 makes up the difference: an inset of 40 gives 40 on the left
    // and 24 + 16 = 40 on the right.
    _buttonRow->setContentsMargins(inset, 0, inset - 16, 0);
}

void OnboardingPage::wheelEvent(QWheelEvent *event)
{
    // The slides also move with a scroll of the wheel or the trackpad.
    const QPoint delta = event->angleDelta();
    // Only the larger axis of an event counts, and small trackpad deltas add up until they reach
    // 120, one notch of a common mouse wheel. Four events of (-30, 10) sum to -120 and move one
    // slide forward.
    _wheel += std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    if (std::abs(_wheel) < 120) {
        // Accepted although nothing moves yet, so that a parent widget does not scroll with the
        // event.
        event->accept();
        return;
    }
    const int step = _wheel;
    // The whole sum is cleared, not just 120 of it, so one event moves at most one slide: a sum of
    // -300 moves one and drops the rest.
    _wheel = 0;
    // A negative sum goes forward and a positive one back. At either end nothing happens;
    // scrolling past the last slide does not end the onboarding as the button does.
    if (step < 0 && _currentPage < pageCount - 1) {
        changePage(_currentPage + 1);
        launch(CustomVibrate::vibrate(), QStringLiteral("vibrate"));
    } else if (step > 0 && _currentPage > 0) {
        changePage(_currentPage - 1);
        launch(CustomVibrate::vibrate(), QStringLiteral("vibrate"));
    }
    event->accept();
}
