#pragma once

#include <QWidget>

#include <memory>

class ChoiceList;
class Effect;
class StyledLabel;

// The frame of the language and region pages: inside a scrolling area, an optional back
// arrow, the title of `titleKey` in the current language and the page's choice list.
class ChoicePage : public QWidget {
    Q_OBJECT
public:
    ChoicePage(const QString &titleKey, bool withBackArrow, ChoiceList *list, QWidget *parent = nullptr);
    ~ChoicePage() override;

    StyledLabel *title() const { return _title; }
    ChoiceList *list() const { return _list; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StyledLabel *_title;
    ChoiceList *_list;
    std::unique_ptr<Effect> _titleEffect;
};
