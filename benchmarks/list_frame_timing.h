#pragma once

// The figures of a list screen at farm scale: the time from the data being applied to the
// first frame drawn, and of one interaction until its frame is drawn, each beside the same
// work done by a bare QListView over the same texts in the same run (the baseline), with the
// ratio. These are single runs of work that takes milliseconds to seconds, so each figure is
// the median of a few runs (ZELVANE_BENCH_ROUNDS, default 3).

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QListView>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace list_frame_timing {

inline int rounds()
{
    return qMax(1, qEnvironmentVariableIsSet("ZELVANE_BENCH_ROUNDS") ? qEnvironmentVariableIntValue("ZELVANE_BENCH_ROUNDS") : 3);
}

// The list sizes to run: ZELVANE_BENCH_SIZES ("200,2000") where it is set, else the fallback.
inline QList<int> sizes(QList<int> fallback)
{
    const QString set = qEnvironmentVariable("ZELVANE_BENCH_SIZES");
    if (set.isEmpty())
        return fallback;
    QList<int> list;
    for (const QString &part : set.split(u','))
        list.append(part.toInt());
    return list;
}

// Runs what the event loop holds (the views build one turn after a change) and draws the
// window as the screen would show it.
inline void settleAndDraw(QWidget &window)
{
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    (void)window.grab();
}

inline double millisOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// One page down the scroll area, settled and drawn. A page is the viewport's height, or in a
// list view that scrolls by items (a bare QListView's default) the items that fill it.
inline double scrollStep(QAbstractScrollArea &area, QWidget &window)
{
    return millisOf([&] {
        QScrollBar *bar = area.verticalScrollBar();
        bar->setValue(bar->value() + bar->pageStep());
        settleAndDraw(window);
    });
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// The bare view: a QListView over the texts behind a filter proxy, in a window of the size.
struct BareList {
    QStringListModel model;
    QSortFilterProxyModel proxy;
    QWidget window;
    QListView *view;

    explicit BareList(QSize size)
        : view(new QListView(&window))
    {
        proxy.setSourceModel(&model);
        view->setModel(&proxy);
        view->setUniformItemSizes(false);
        window.resize(size);
        view->resize(size);
        window.show();
        settleAndDraw(window);
    }

    double firstFrame(const QStringList &texts)
    {
        return millisOf([&] {
            model.setStringList(texts);
            settleAndDraw(window);
        });
    }

    double filter(const QString &text)
    {
        return millisOf([&] {
            proxy.setFilterFixedString(text);
            settleAndDraw(window);
        });
    }

    // One page down, as a scroll step of the screen's own list.
    double scrollPage() { return scrollStep(*view, window); }

    double changeRow(int row)
    {
        return millisOf([&] {
            const QModelIndex index = model.index(row);
            model.setData(index, model.data(index).toString() + QStringLiteral(" ✓"));
            settleAndDraw(window);
        });
    }
};

// The first scroll step off the top and the one after it.
struct ScrollSteps {
    double offTop = 0;
    double further = 0;
};

inline ScrollSteps twoScrollSteps(QAbstractScrollArea &area, QWidget &window)
{
    const double offTop = scrollStep(area, window);
    return {offTop, scrollStep(area, window)};
}

inline void print(const char *screen, qsizetype rows, const char *what, double subject, double bare)
{
    std::printf("%s, %lld rows: %s %.1f ms, bare view %.1f ms, ratio %.1f\n", screen, static_cast<long long>(rows), what, subject,
                bare, subject / qMax(bare, 0.01));
    std::fflush(stdout);
}

// The two scroll steps of a screen that `steps` makes afresh with its rows applied, each round,
// beside the bare view's same steps over `texts` in a window of the same size; printed.
inline void compareScrollSteps(const char *screen, QSize window, const QStringList &texts, const std::function<ScrollSteps()> &steps)
{
    std::vector<double> offTop, further, bareOffTop, bareFurther;
    for (int round = 0; round < rounds(); ++round) {
        const ScrollSteps shown = steps();
        offTop.push_back(shown.offTop);
        further.push_back(shown.further);
        BareList bare(window);
        bare.firstFrame(texts);
        bareOffTop.push_back(bare.scrollPage());
        bareFurther.push_back(bare.scrollPage());
    }
    print(screen, texts.size(), "the first scroll step off the top", median(offTop), median(bareOffTop));
    print(screen, texts.size(), "the next scroll step", median(further), median(bareFurther));
}

} // namespace list_frame_timing
