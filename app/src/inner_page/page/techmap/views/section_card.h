#pragma once

#include "common/models/section_model.h"
#include "common/models/techmap_model.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Effect;
class InnerGrowingAreaPageController;
class InnerHousekindPageController;
class KitButton;
class QLabel;

// The small grey pencil button of the cards and the update dialog.
KitButton *smallChangeButton(std::function<void()> action, QWidget *parent = nullptr);

// The map of a section on its card: the map's name and, under it, who owns it. The owner's
// name comes from the company cache (what is cached shows at once, the request's answer
// replaces it).
class InnerTechmapElement : public QWidget {
    Q_OBJECT
public:
    InnerTechmapElement(const TechmapSimple &map, int sideMargin, QWidget *parent = nullptr);

    // The subtitle for the company's name (none: the request still runs and nothing is
    // cached) and the map's published flag; an empty name reads as a private map.
    static QString companySubtitle(const std::optional<QString> &companyName, bool isPublished);
    QString subtitleText() const;

private:
    void _showSubtitle();

    TechmapSimple _map;
    QLabel *_subtitle;
    std::optional<QString> _companyName;
};

// The foot of a card: the harvest date, the current stage and the stage button (choose a
// first stage, or move to the next one), loading while the card's flag is up.
class StepBottomElement : public QWidget {
    Q_OBJECT
public:
    StepBottomElement(InnerHousekindPageController *controller, const SectionModel &section, int index, bool wide,
                      QWidget *parent = nullptr);
    ~StepBottomElement() override;

    KitButton *stageButton() const { return _button; }

private:
    KitButton *_button;
    std::unique_ptr<Effect> _effect;
};

// One section of the techmap tab: crop and variety (with its change button), the map, and
// the stage at the foot. A tap on the upper part opens the map in the tab.
class SectionCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int wideHeight = 390;

    SectionCard(InnerHousekindPageController *controller, const SectionModel &section, int index, bool wide, bool skeleton,
                QWidget *parent = nullptr);

    const SectionModel &section() const { return _section; }
    KitButton *changeButton() const { return _change; }
    StepBottomElement *bottom() const { return _bottom; }
    QWidget *upperPart() const { return _upper; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SectionModel _section;
    KitButton *_change = nullptr;
    StepBottomElement *_bottom = nullptr;
    QWidget *_upper = nullptr;
};

// The width of every card of the wrap for n sections in W pixels: as many columns of at
// least 280 (20 apart) as fit, never more than the sections, each at most 348.
double resolveCardWidth(int sectionCount, double availableWidth);
