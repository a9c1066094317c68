#pragma once

#include "main_menu/models/warmhouse_card_layout.h"
#include "common/connectivity/network_status_getter.h"
#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"

#include <QLocale>
#include <QPointer>
#include <QWidget>

#include <optional>

class MainMenuController;
class WarmhouseCardScroll;
class QAbstractScrollArea;

// The growing areas of the selected company as the main menu shows them: the
// server-unavailable view, a skeleton card while the first list loads, or the guides and
// the cards (with the add card for those who may add one), in a column on narrow windows
// and a wrapping grid on wide ones. Scrolling away from the top is told to the controller.
class WarmhouseVerticalList : public QWidget {
    Q_OBJECT
public:
    explicit WarmhouseVerticalList(MainMenuController &controller, QWidget *parent = nullptr);

    // Side padding of the list, its cards and the guides for this window.
    double listPadding() const;
    WarmhouseCardLayout resolvedLayout() const;
    QAbstractScrollArea *scrollArea() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class State { unavailable, loading, content };
    // All that the page around the cards is built from; the cards alone follow a change of
    // the areas or of who may add one.
    struct Frame {
        State state;
        QSize size;
        QSize windowSize;
        AppConnectionMode connectionMode;
        QLocale locale;
        bool operator==(const Frame &) const = default;
    };
    Frame currentFrame() const;
    void render();
    void rebuild();
    // The page above the cards: the offline banner and the guides.
    QWidget *buildHead(const WarmhouseCardLayout &layout, double padding);
    void setCards(const WarmhouseCardLayout &layout, double padding);

    MainMenuController &_controller;
    WarmhouseCardScroll *_scroll;
    int _builtWidth = -1;
    std::optional<Frame> _builtFrame;
    DeferredRebuild _deferred;
    Effect _effect;
};
