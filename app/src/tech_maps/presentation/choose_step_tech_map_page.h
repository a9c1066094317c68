#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class ChooseStepController;
class DeferredRebuild;
class Effect;

// Picks the editor's layout: narrow up to 550 px (or a low window), else wide; on the
// editor's own page the wide layout sits in the map page frame with, while a crop is planted
// on a map with an initial stage, the skip bar at its bottom. Shows the loading skeleton
// while the map loads. The inner page's techmap tab embeds it with `ownPage` false.
class TechmapChooseStepLayoutSelection : public QWidget {
    Q_OBJECT
public:
    TechmapChooseStepLayoutSelection(ChooseStepController &controller, bool ownPage, QWidget *parent = nullptr);
    ~TechmapChooseStepLayoutSelection() override;

    // The layout shown now: the skeleton, or one of the two layouts.
    QWidget *shown() const { return _shown; }
    bool isWide() const { return _wide; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void show(QWidget *content);

    QPointer<ChooseStepController> _controller;
    bool _ownPage;
    bool _wide = true;
    bool _loading = true;
    QPointer<QWidget> _shown;
    std::unique_ptr<DeferredRebuild> _rebuild;
    std::unique_ptr<Effect> _effect;
};

// The page of "/chooseStepTechMapPage".
class ChooseStepTechMapPage : public QWidget {
    Q_OBJECT
public:
    explicit ChooseStepTechMapPage(ChooseStepController &controller, QWidget *parent = nullptr);
};

// The loading placeholder: the app bar and shimmering blocks where the header and the
// stages will be.
QWidget *makeSkeletonChooseStep(const ChooseStepController &controller, bool wide);
