#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class DeferredRebuild;
class Effect;
class InnerGrowingAreaPageController;
class InnerHousekindPageController;
class QStackedLayout;
class QVBoxLayout;
class SectionCard;

// The cards of the sections: a wrap of equal-width cards on wide windows, a column on
// narrow ones. Rebuilt when the sections, the page's loading flag or the connection mode
// change; the wrap lays its cards out again on every resize.
class TechmapSectionsView : public QWidget {
    Q_OBJECT
public:
    TechmapSectionsView(InnerHousekindPageController &controller, InnerGrowingAreaPageController &inner, bool wide,
                        QWidget *parent = nullptr);
    ~TechmapSectionsView() override;

    QList<SectionCard *> cards() const { return _cards; }
    // The width of the wrap's cards now (0 on narrow windows).
    double cardWidth() const { return _cardWidth; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _build();
    void _place();

    InnerHousekindPageController &_controller;
    InnerGrowingAreaPageController &_inner;
    bool _wide;
    double _cardWidth = 0;
    QList<SectionCard *> _cards;
    std::unique_ptr<DeferredRebuild> _rebuild;
    std::unique_ptr<Effect> _effect;
};

// The techmap tab's first sub-page: the header, the offline notice, the cards and, on
// narrow windows, the add-crop button; offline only the title and the notice.
class TechmapInnerPage : public QWidget {
    Q_OBJECT
public:
    TechmapInnerPage(InnerHousekindPageController &controller, InnerGrowingAreaPageController &inner, bool wide,
                     QWidget *parent = nullptr);
    ~TechmapInnerPage() override;

    TechmapSectionsView *sectionsView() const { return _sections; }
    bool isOfflineBody() const { return _offline; }

private:
    void _build(bool offline);

    InnerHousekindPageController &_controller;
    InnerGrowingAreaPageController &_inner;
    bool _wide;
    bool _offline = false;
    bool _built = false;
    QPointer<QWidget> _body;
    QPointer<TechmapSectionsView> _sections;
    QVBoxLayout *_column;
    std::unique_ptr<DeferredRebuild> _rebuild;
    std::unique_ptr<Effect> _effect;
};

// Tab 1 of the inner page: the section list, or the map editor of one section in place,
// following the controller's sub-page stack.
class TechmapLayout : public QWidget {
    Q_OBJECT
public:
    TechmapLayout(InnerHousekindPageController &controller, InnerGrowingAreaPageController &inner, bool wide,
                  QWidget *parent = nullptr);

    TechmapInnerPage *innerPage() const { return _innerPage; }
    // The editor page while the editor sub-page is shown, else null.
    QWidget *editorPage() const { return _editor; }

private:
    void _follow();

    InnerHousekindPageController &_controller;
    QStackedLayout *_stack;
    TechmapInnerPage *_innerPage;
    QPointer<QWidget> _editor;
};
