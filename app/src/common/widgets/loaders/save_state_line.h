#pragma once

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/loaders/in_line_title_loader.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QProperty>
#include <QWidget>

// The state of a save in one line: in an 18 px slot the inline loader while saving, else the
// saved mark (accent) or the error mark (red), an 8 px gap, then "saving_changes" in grey,
// "changes_saved" in accent or "not_saved" in red. Nothing in the state None.
class SaveStateLine : public QWidget {
public:
    enum class State { None, Saving, Failed, Saved };

    // `isSaving` drives the loader while it shows. The line is built once; a state shows its
    // mark and text and hides the others.
    explicit SaveStateLine(const QProperty<bool> &isSaving, QWidget *parent = nullptr)
        : QWidget(parent)
        , _saving(loaderSlot(isSaving, this))
        , _failed(picture(KitIcons::exclamationCircle, KitColors::destructiveRed, this))
        , _saved(picture(KitIcons::checkCircle, KitColors::purple, this))
        , _text(new StyledLabel(QString(), KitText::style(KitColors::secondaryText, 14, 300), this))
    {
        setObjectName(QStringLiteral("saveStateLine"));
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // Between the shown mark and the text only: a hidden widget takes no spacing.
        layout->setSpacing(8);
        for (QWidget *mark : {_saving, _failed, _saved}) {
            mark->setObjectName(QStringLiteral("saveStateMark"));
            mark->hide();
            layout->addWidget(mark, 0, Qt::AlignVCenter);
        }
        _text->setWordWrap(false);
        _text->hide();
        layout->addWidget(_text, 0, Qt::AlignVCenter);
    }

    State state() const { return _state; }
    // The loader or the mark shown now, nullptr in the state None.
    QWidget *mark() const
    {
        switch (_state) {
        case State::Saving:
            return _saving;
        case State::Failed:
            return _failed;
        case State::Saved:
            return _saved;
        case State::None:
            break;
        }
        return nullptr;
    }
    QString text() const { return _state == State::None ? QString() : _text->text(); }
    QColor textColor() const { return _state == State::None ? QColor() : _text->textStyle().color; }

    void setState(State state)
    {
        if (state == _state)
            return;
        _state = state;
        _saving->setVisible(state == State::Saving);
        _failed->setVisible(state == State::Failed);
        _saved->setVisible(state == State::Saved);
        _text->setVisible(state != State::None);
        switch (state) {
        case State::None:
            return;
        case State::Saving:
            showText(QStringLiteral("saving_changes"), KitColors::secondaryText);
            return;
        case State::Failed:
            showText(QStringLiteral("not_saved"), KitColors::destructiveRed);
            return;
        case State::Saved:
            showText(QStringLiteral("changes_saved"), KitColors::purple);
            return;
        }
    }

private:
    // The inline loader in the 18 px slot; it shows itself while the flag is on.
    static QWidget *loaderSlot(const QProperty<bool> &isSaving, QWidget *parent)
    {
        auto *slot = new QWidget(parent);
        slot->setFixedSize(18, 18);
        auto *slotLayout = new QHBoxLayout(slot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        slotLayout->addWidget(new InLineTitleLoader(isSaving, slot), 0, Qt::AlignCenter);
        return slot;
    }

    // A picture in the 18 px slot; without an action it leaves taps to the box around it.
    static QWidget *picture(const QString &path, const QColor &color, QWidget *parent)
    {
        return new IconBoxButton({}, {path, color}, {.size = 18, .innerSpace = 0}, parent);
    }

    void showText(const QString &key, const QColor &color)
    {
        _text->setText(translate(key));
        _text->setTextStyle(KitText::style(color, 14, 300));
    }

    State _state = State::None;
    QWidget *_saving;
    QWidget *_failed;
    QWidget *_saved;
    StyledLabel *_text;
};
