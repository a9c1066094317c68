#pragma once

#include "common/widgets/text/text_bounds.h"
#include "tech_maps/application/techmap_tabs.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class PositionedList;

// The tabs of the editor, 52 px high, each a tinted icon and its title over an underline
// (black under the current tab). A tap selects the tab.
class TechmapTabsHeader : public QWidget {
    Q_OBJECT
public:
    TechmapTabsHeader(QList<TechmapTabConfig> tabs, int sidePadding, QWidget *parent = nullptr);

    int currentIndex() const { return _current; }
    void setCurrentIndex(int index);
    int count() const { return int(_tabs.size()); }
    // The tab's rectangle (for taps in tests).
    QRect tabRect(int index) const;

signals:
    void tabTapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QList<TechmapTabConfig> _tabs;
    int _sidePadding;
    int _current = 0;
};

struct ChipItem {
    int index;
    QString label;
    friend bool operator==(const ChipItem &, const ChipItem &) = default;
};

// A 60 px strip of stage chips that scrolls to a chip; the selected chip has a black border.
class TechmapChipsBar : public QWidget {
    Q_OBJECT
public:
    explicit TechmapChipsBar(QWidget *parent = nullptr);

    // A hidden bar makes its chips when it is next shown.
    void setChips(const QList<ChipItem> &chips);
    const QList<ChipItem> &chips() const { return _chips; }
    void setSelectedIndex(int index);
    int selectedIndex() const { return _selected; }
    PositionedList *list() const { return _list; }
    // The chip whose index is `index`, in the bar's order; -1 when none.
    int positionOfIndex(int index) const;
    QWidget *chipWidget(int index) const;
    void setVisible(bool visible) override;

signals:
    // The tapped chip's index (not its place in the bar).
    void chipTapped(int index);

private:
    void buildChips();

    PositionedList *_list;
    QList<ChipItem> _chips;
    bool _chipsBuilt = false;
    int _selected = -1;
};

// A row of the stage panel: a 3 px bar at its left and the title; black when selected.
class StageNavRow : public QWidget {
    Q_OBJECT
public:
    // Above and below the title.
    static constexpr int padding = 20;

    StageNavRow(const QString &title, std::function<void()> onTap, QWidget *parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The wrapped title's height in a box `width` wide.
    int titleHeight(int width) const;

    QString _title;
    std::function<void()> _onTap;
    bool _selected = false;
    // Its title never changes, so its bounds and the heights it measured hold.
    mutable std::optional<TextBounds> _titleBounds;
    mutable TechmapViewKit::HeightsByWidth<2> _measured;
};
