#pragma once

#include "common/models/growing_area_model.h"
#include "common/models/section_model.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class DeferredRebuild;
class Effect;
class OverlayEntry;
class QVBoxLayout;
class RadavivuvUettingsPageController;
class StyledLabel;

// The dialog's size for a window W wide whose dialog content may be at most maxWidth by
// maxHeight. Where a window is so small that a limit range is empty (the left panel's 240
// above half the dialog, the height's 420 above the room there is), the lower bound wins.
struct SettingsDialogSize {
    int width = 0;
    int height = 0;
    int leftPanel = 0;
};
SettingsDialogSize settingsDialogSize(std::optional<double> windowWidth, double maxWidth, double maxHeight);

// The wide settings of a growing area: the settings at the left, the chosen one at the
// right, both on the dialog's own settings controller (which it registers, replacing a stale
// one). A tap outside the two panels closes it.
class GrowingAreaSettingsDialog : public QWidget {
    Q_OBJECT
public:
    GrowingAreaSettingsDialog(const GrowingAreaModel &growingArea, const QList<SectionModel> &sections,
                              const QStringList &meteoIndicators, bool employee, bool expert, QWidget *parent = nullptr);
    ~GrowingAreaSettingsDialog() override;

    RadavivuvUettingsPageController *controller() const;
    QWidget *leftPanel() const { return _left; }
    QWidget *rightPanel() const { return _right; }
    SettingsDialogSize currentSize() const { return _size; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void _buildLeft();
    void _buildRight();
    void _buildWeatherScreen(RadavivuvUettingsPageController &controller);
    void _applySize();
    QString _leftTitleText() const;

    QPointer<RadavivuvUettingsPageController> _controller;
    QWidget *_left;
    QWidget *_right;
    QVBoxLayout *_leftColumn;
    QVBoxLayout *_rightColumn;
    QPointer<StyledLabel> _leftTitle;
    SettingsDialogSize _size;
    std::unique_ptr<DeferredRebuild> _rebuildLeft;
    std::unique_ptr<DeferredRebuild> _rebuildRight;
    // The panels follow the chosen screen only; the growing area's name, which every save
    // writes, changes the left panel's title in place, so the screen being edited stays.
    std::unique_ptr<Effect> _screenEffect;
    std::unique_ptr<Effect> _titleEffect;
};

// Shows the dialog over the page; its closing removes every controller it registered.
OverlayEntry *showGrowingAreaSettingsDialog(const GrowingAreaModel &growingArea, const QList<SectionModel> &sections,
                                            const QStringList &meteoIndicators, bool employee, bool expert);

inline const QString growingAreaSettingsDialogName = QStringLiteral("growingAreaSettingsDialog");
