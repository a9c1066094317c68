#pragma once

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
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

    // `isSaving` drives the loader while it shows.
    explicit SaveStateLine(const QProperty<bool> &isSaving, QWidget *parent = nullptr)
        : QWidget(parent)
        , _isSaving(isSaving)
        , _layout(new QHBoxLayout(this))
    {
        setObjectName(QStringLiteral("saveStateLine"));
        _layout->setContentsMargins(0, 0, 0, 0);
        _layout->setSpacing(0);
    }

    State state() const { return _state; }
    // The loader or the mark shown now, nullptr in the state None.
    QWidget *mark() const { return _mark; }
    QString text() const { return _text ? _text->text() : QString(); }
    QColor textColor() const { return _text ? _text->textStyle().color : QColor(); }

    void setState(State state)
    {
        if (state == _state && (state == State::None || _mark))
            return;
        _state = state;
        KitLayout::clear(_layout);
        _mark = nullptr;
        _text = nullptr;
        switch (state) {
        case State::None:
            return;
        case State::Saving: {
            // Made inside the line: the loader shows itself at once, and a widget without a
            // parent that shows itself is a window of its own.
            auto *slot = new QWidget(this);
            slot->setFixedSize(18, 18);
            auto *slotLayout = new QHBoxLayout(slot);
            slotLayout->setContentsMargins(0, 0, 0, 0);
            slotLayout->addWidget(new InLineTitleLoader(_isSaving, slot), 0, Qt::AlignCenter);
            _mark = slot;
            _text = oneLine(translate(QStringLiteral("saving_changes")), KitColors::secondaryText);
            break;
        }
        case State::Failed:
            _mark = picture(KitIcons::exclamationCircle, KitColors::destructiveRed);
            _text = oneLine(translate(QStringLiteral("not_saved")), KitColors::destructiveRed);
            break;
        case State::Saved:
            _mark = picture(KitIcons::checkCircle, KitColors::purple);
            _text = oneLine(translate(QStringLiteral("changes_saved")), KitColors::purple);
            break;
        }
        _mark->setObjectName(QStringLiteral("saveStateMark"));
        _layout->addWidget(_mark, 0, Qt::AlignVCenter);
        _layout->addSpacing(8);
        _layout->addWidget(_text, 0, Qt::AlignVCenter);
    }

private:
    // A picture in the 18 px slot; without an action it leaves taps to the box around it.
    static QWidget *picture(const QString &path, const QColor &color)
    {
        return new IconBoxButton({}, {path, color}, {.size = 18, .innerSpace = 0});
    }

    static StyledLabel *oneLine(const QString &text, const QColor &color)
    {
        auto *label = new StyledLabel(text, KitText::style(color, 14, 300));
        label->setWordWrap(false);
        return label;
    }

    const QProperty<bool> &_isSaving;
    QHBoxLayout *_layout;
    State _state = State::None;
    QWidget *_mark = nullptr;
    StyledLabel *_text = nullptr;
};
