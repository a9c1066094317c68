#pragma once

#include "add_box/stories/story_controller.h"
#include "platform/state/effect.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QStackedWidget;

// The progress bars of the stories: earlier pages full, the current one at its progress,
// later ones empty.
class StoryProgressRow : public QWidget {
    Q_OBJECT
public:
    explicit StoryProgressRow(QWidget *parent = nullptr);
    void setState(int pages, int current, double progress);
    int pages() const { return _pages; }
    // The fill of bar `index`, 0 to 1.
    double fillOf(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _pages = 0;
    int _current = 0;
    double _progress = 0;
};

// A picture of our own for a page of the stories, drawn to fit 275 points of width.
class StoryPicture : public QWidget {
    Q_OBJECT
public:
    explicit StoryPicture(StoryPage::Picture picture, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {275, 220}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StoryPage::Picture _picture;
};

// "/storiesPage": the bars, the page (a tap on its right half turns forward, on its left half
// back; a horizontal swipe shows the neighbouring page) and Next.
class StoryScreen : public QWidget {
    Q_OBJECT
public:
    // How far a press must travel sideways before its release is a swipe, not a tap.
    static constexpr qreal swipeDistance = 40;

    explicit StoryScreen(StoryController &controller, QWidget *parent = nullptr);

    StoryProgressRow *progressRow() const { return _progress; }
    QWidget *pageView() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPage(const StoryPage &page, QWidget *parent);

    QPointer<StoryController> _controller;
    StoryProgressRow *_progress = nullptr;
    QStackedWidget *_pages = nullptr;
    int _shownPage = -1;
    std::optional<QPointF> _pressAt;
    std::unique_ptr<Effect> _effect;
};
