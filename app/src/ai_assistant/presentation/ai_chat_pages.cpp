/*
 * Builds the assistant's introduction, section choice and chat pages and ties their buttons to the
 * controllers. Taps and typed text go to the controller through guarded pointers, and changes come
 * back through an Effect that reads the controller's properties. Chips and picture previews are
 * not changed inside the effect: it queues a rebuild for a later turn of the event loop, which
 * makes them anew from the current list. This lets a tap on a chip or a preview's cross change the
 * list without deleting the widget whose handler is still running.
 */
#include "ai_assistant/presentation/ai_chat_pages.h"

#include "ai_assistant/application/ai_chat_controllers.h"
#include "ai_assistant/presentation/task_module_pages.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/filled_panel.h"
#include "common/widgets/containers/text_containers.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/loaders/cupertino_loader.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/growing_text_edit.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "common/widgets/layout_clear.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QVBoxLayout *assistantPageColumn(QWidget *content)
{
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(12);
    return column;
}

// The chat's pages have no divider above their foot.
QWidget *framed(QWidget *page, QWidget *content, QWidget *bottom, std::function<void()> onBack)
{
    return assistantFramed(page, content, bottom, std::move(onBack), false);
}

// A 40 × 40 rounded thumbnail of a picked picture; a white veil with a spinner until it is
// loaded, and a small black cross that removes it.
class SelectedImagePreview : public QWidget {
public:
    SelectedImagePreview(const ImageUploadItem &item, std::function<void()> onRemove, QWidget *parent = nullptr)
        : QWidget(parent)
        , _loaded(item.loaded)
    {
        // The widget is 8 px larger than the picture, which sits at (0, 8). The extra strip above
        // and to the right makes room for the cross at (32, 0), whose centre (40, 8) falls on the
        // picture's top right corner.
        setFixedSize(48, 48);
        QImageReader reader(item.path);
        // Set before reading, so the reader delivers a 40 × 40 image and the full-size photo is
        // not kept. The proportions are not preserved: a wide picture is squeezed into the square.
        reader.setScaledSize(QSize(40, 40));
        _image = reader.read();
        if (!_loaded) {
            auto *spinner = new CupertinoLoader(6, this);
            spinner->setGeometry(12, 16, 16, 16);
        }
        auto *remove = new IconBoxButton(std::move(onRemove), KitIcon{KitIcons::close, KitColors::white},
                                         IconBoxButton::Box{.size = 16, .fill = KitColors::black, .radius = 8, .innerSpace = 4},
                                         this);
        remove->setGeometry(32, 0, 16, 16);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        const QRectF box(0, 8, 40, 40);
        clip.addRoundedRect(box, 8, 8);
        painter.setClipPath(clip);
        // The grey ground goes first and stays visible when the file could not be read and
        // `_image` is null. The veil comes last, over the picture; the spinner is a child widget
        // and so is drawn above both.
        painter.fillRect(box, KitColors::inactive);
        if (!_image.isNull())
            painter.drawImage(box, _image);
        if (!_loaded)
            painter.fillRect(box, QColor(255, 255, 255, 160));
    }

private:
    QImage _image;
    bool _loaded;
};

// The purple round send button with a white up arrow.
class SendButton : public KitButton {
public:
    explicit SendButton(std::function<void()> onPressed, QWidget *parent = nullptr)
        : KitButton(ButtonOptions{.onPressed = std::move(onPressed)}, parent)
    {
        setFixedSize(34, 34);
        // Half of the 34 px side, which turns the square into a circle.
        setCornerRadius(17);
    }

    Look look() const override { return {KitColors::purple, QColor(), KitText::style(KitColors::white, 14, 400), KitColors::white}; }

protected:
    void paintContent(QPainter &painter, const QRectF &rect) override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(KitColors::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The arrow is built around the centre: a stem 14 px high, and two strokes that start 5 px
        // to each side and 5 px below the tip and meet at it.
        const QPointF c = rect.center();
        painter.drawLine(QPointF(c.x(), c.y() + 7), QPointF(c.x(), c.y() - 7));
        painter.drawLine(QPointF(c.x() - 5, c.y() - 2), QPointF(c.x(), c.y() - 7));
        painter.drawLine(QPointF(c.x() + 5, c.y() - 2), QPointF(c.x(), c.y() - 7));
    }
};

} // namespace

AiChatInstructionPage::AiChatInstructionPage(AiChatInstructionPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    // The buttons' handlers hold this pointer and not the reference, because the page can outlive
    // its controller; the pointer then turns null and a tap does nothing.
    QPointer<AiChatInstructionPageController> guard(&controller);
    auto *content = new QWidget;
    QVBoxLayout *column = assistantPageColumn(content);
    column->addWidget(new StyledLabel(translate(QStringLiteral("how_ZVAi_works_header")), KitText::style(KitColors::black, 24, 400)));
    auto *description = new StyledLabel(translate(QStringLiteral("how_ZVAi_works_description")),
                                        KitText::style(KitColors::black, 16, 300));
    description->setWordWrap(true);
    column->addWidget(description);
    // Takes up the free height, so the beta note sits at the bottom of the page, just above the
    // button.
    column->addStretch(1);
    auto *beta = new StyledLabel(translate(QStringLiteral("how_ZVAi_works_beta_description")),
                                 KitText::style(KitColors::secondaryText, 14, 300));
    beta->setWordWrap(true);
    column->addWidget(beta);
    auto *start = new BlackButton(ButtonOptions{.onPressed = [guard] {
                                                    if (guard)
                                                        guard->moveForward();
                                                },
                                                .label = translate(QStringLiteral("got_it_lets_go"))});
    framed(this, content, start, [guard] {
        if (guard)
            guard->back();
    });
}

AiChatCropSelectionPage::AiChatCropSelectionPage(AiChatCropSelectionPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    QPointer<AiChatCropSelectionPageController> guard(&controller);
    auto *content = new QWidget;
    QVBoxLayout *column = assistantPageColumn(content);
    auto *question = new StyledLabel(translate(QStringLiteral("what_crop_do_you_want_to_use_with_ai")),
                                     KitText::style(KitColors::black, 20, 400));
    question->setAlignment(Qt::AlignHCenter);
    question->setWordWrap(true);
    column->addSpacing(40);
    column->addWidget(question);
    column->addSpacing(12);
    // The chips get a container of their own so that a rebuild can clear its layout completely and
    // leave the question and the stretch alone.
    _chips = new QWidget(content);
    new QVBoxLayout(_chips);
    _chips->layout()->setContentsMargins(0, 0, 0, 0);
    _chips->layout()->setSpacing(12);
    column->addWidget(_chips);
    column->addStretch(1);
    // No bottom widget here: tapping a chip is itself the step forward.
    framed(this, content, nullptr, [guard] {
        if (guard)
            guard->back();
    });
    // The value is read only to make the effect depend on `sections`; `_rebuild` reads the list
    // again when it runs. The queued call is bound to the page, so it is dropped if the page is
    // destroyed first.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.sections.value();
        QMetaObject::invokeMethod(this, &AiChatCropSelectionPage::_rebuild, Qt::QueuedConnection);
    });
}

int AiChatCropSelectionPage::chipCount() const
{
    // Counts the chips really laid out, so a change of `sections` shows here only after the queued
    // rebuild has run.
    return _chips->layout()->count();
}

void AiChatCropSelectionPage::_rebuild()
{
    KitLayout::clear(_chips->layout());
    QPointer<AiChatCropSelectionPageController> guard(&_controller);
    QList<std::optional<SectionModel>> chips;
    for (const SectionModel &section : _controller.sections.value())
        chips.append(section);
    // The general question is the entry without a section and comes last. Two sections give three
    // chips, and an empty list still gives this one.
    chips.append(std::nullopt);
    for (const std::optional<SectionModel> &section : chips) {
        const QString label = section ? section->displayName() : translate(QStringLiteral("common_question"));
        // The section is captured by value, since the list it comes from ends with this method.
        auto *chip = new GrayContainer(label, [guard, section] {
            if (guard)
                guard->moveForward(section);
        });
        static_cast<QVBoxLayout *>(_chips->layout())->addWidget(chip, 0, Qt::AlignHCenter);
    }
}

AiChatPage::AiChatPage(AiChatPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _guard(&controller)
    , _text(new TextEditingController(this))
{
    QPointer<AiChatPageController> guard(&controller);
    auto *content = new QWidget;
    QVBoxLayout *column = assistantPageColumn(content);
    // Together with the equal stretch below the caption, this keeps the logo and caption centred
    // in the free height.
    column->addStretch(1);
    auto *background = assistantLogo(44);
    column->addWidget(background, 0, Qt::AlignHCenter);
    auto *smart = new StyledLabel(translate(QStringLiteral("smart_assistant")), KitText::style(KitColors::border, 16, 300));
    column->addWidget(smart, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // The grey rounded panel of the input block.
    auto *panel = new FilledPanel(KitColors::inactive, 16);
    auto *panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(12, 8, 12, 8);
    panelColumn->setSpacing(6);
    _previewRow = new QWidget(panel);
    // Equal to the height of a `SelectedImagePreview`; change the two together.
    _previewRow->setFixedHeight(48);
    _previews = new QHBoxLayout(_previewRow);
    _previews->setContentsMargins(0, 0, 0, 0);
    _previews->setSpacing(8);
    // Keeps the previews to the left. It must stay the last item of the row, because
    // `_rebuildPreviews` removes everything before it and inserts in front of it.
    _previews->addStretch(1);
    panelColumn->addWidget(_previewRow);
    _input = new GrowingTextEdit(_text, KitText::style(KitColors::black, 14, 300), 1);
    _input->setStyleSheet(QStringLiteral("QTextEdit { border: none; background: transparent; }"));
    // The input is as tall as its text, from one line up to 130 px, and scrolls beyond.
    const auto fitInput = [input = _input] {
        // The margin and frame count twice, for top and bottom. With a margin of 4 and no frame
        // the padding is 8: a text 20 px high gives an input of 28, and one of 200 is held at 130.
        const int padding = 2 * (int(input->document()->documentMargin()) + input->frameWidth());
        input->setFixedHeight(std::min(130, input->contentHeight() + padding));
    };
    connect(_input, &GrowingTextEdit::contentHeightChanged, this, fitInput);
    // Sets the starting height; the signal covers only later changes of the text's height.
    fitInput();
    // Focus changes of the input arrive in `eventFilter`, which passes them on to the controller
    // to hide or restore the hint.
    _input->installEventFilter(this);
    connect(_text, &TextEditingController::textChanged, this, [guard](const QString &text) {
        if (guard)
            guard->setInputText(text);
    });
    panelColumn->addWidget(_input);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new IconBoxButton(
        [guard] {
            if (guard)
                launch(guard->pickImages(), QStringLiteral("chat picture"));
        },
        KitIcon{QStringLiteral(":/assets/icons/plus-lg.svg"), KitColors::black},
        IconBoxButton::Box{.size = 34, .fill = KitColors::white, .radius = 17, .innerSpace = 9}));
    buttons->addStretch(1);
    buttons->addWidget(new SendButton([guard] {
        if (guard)
            guard->sendMessage();
    }));
    panelColumn->addLayout(buttons);
    // Goes to the Navigator directly, as this page's controller has no back step of its own.
    framed(this, content, panel, [] {
        if (Navigator *navigator = Navigator::instance())
            navigator->back();
    });
    // The bottom container is made for one 48 px button; the input block is taller (the
    // text, the buttons under it, the pictures above) and grows with the text.
    panel->setMinimumHeight(0);
    panel->setMaximumHeight(QWIDGETSIZE_MAX);
    // Depends on both the hint and the pictures, so a change of hint also queues a rebuild of the
    // previews; that is harmless, as it starts from the current list. The rebuild must stay
    // queued: a preview's cross changes `images` from its own click, and an immediate rebuild
    // would delete that button in the middle of its handler.
    _effect = std::make_unique<Effect>(this, [this] {
        _input->setPlaceholderText(_controller.hintText.value());
        (void)_controller.images.value();
        QMetaObject::invokeMethod(this, &AiChatPage::_rebuildPreviews, Qt::QueuedConnection);
    });
    // Left until the constructor has returned and the event loop runs again. The focus then passes
    // through `eventFilter` like a tap would, which clears the hint.
    QMetaObject::invokeMethod(
        this,
        [this] {
            _input->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

int AiChatPage::previewCount() const
{
    // `isHidden` asks about the row itself, not whether the whole page is on screen, so the count
    // also holds for a page not shown yet. The number comes from the controller, while the row's
    // visibility follows with the queued rebuild.
    return _previewRow->isHidden() ? 0 : int(_controller.images.value().size());
}

bool AiChatPage::eventFilter(QObject *watched, QEvent *event)
{
    // The input can lose the focus while the page goes, after its controller was released.
    if (watched == _input && _guard && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        _guard->setInputFocused(event->type() == QEvent::FocusIn);
    // The event is only observed and passed on, so the input still handles its focus itself.
    return QWidget::eventFilter(watched, event);
}

void AiChatPage::_rebuildPreviews()
{
    // Stops at one item, the stretch at the end: with two previews the count goes from 3 to 1.
    // `takeAt` hands the item over to the caller, so both the widget and its layout item are
    // deleted here.
    while (_previews->count() > 1) {
        QLayoutItem *item = _previews->takeAt(0);
        delete item->widget();
        delete item;
    }
    const QList<ImageUploadItem> images = _controller.images.value();
    // A hidden row takes no space in the panel, so without pictures the input block shrinks by its
    // height.
    _previewRow->setVisible(!images.isEmpty());
    QPointer<AiChatPageController> guard(&_controller);
    int at = 0;
    // The running index places each preview after the one before it and still ahead of the
    // stretch, in the order of the list. Each one captures its own copy of the item, which
    // `removeImage` later matches by path.
    for (const ImageUploadItem &item : images)
        _previews->insertWidget(at++, new SelectedImagePreview(item, [guard, item] {
            if (guard)
                guard->removeImage(item);
        }));
}
