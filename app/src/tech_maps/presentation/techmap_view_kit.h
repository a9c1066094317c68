#pragma once

#include "common/models/stage_model.h"
#include "common/styles/text_style.h"

#include <QList>
#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ChooseStepController;
class DeferredRebuild;
class Effect;
class QBoxLayout;
class QObject;
class QLabel;
class QWidget;

// Small building blocks the editor's views share.
namespace TechmapViewKit {

inline const QColor accent{0xFF6865FFu};
inline const QColor grey{0xFF828282u};
inline const QColor lightGrey{0xFFDCDCDCu};

TextStyle textStyle(const QColor &color, double size, int weight = 300, std::optional<double> lineHeight = std::nullopt);
// A label in the style, wrapping when asked.
QLabel *label(const QString &text, const TextStyle &style, bool wrap = false, QWidget *parent = nullptr);
// A fixed gap in a box layout.
void gap(QBoxLayout *layout, int pixels);
// Gives the widget a white background of its own. A palette rather than a style sheet: a
// style sheet puts every widget below under the style-sheet style, which polishes each of
// them again whenever the widget moves to another parent.
void fillWhite(QWidget *widget);
// The last few heights a widget measured for a width (layout passes ask again and again for
// the same few widths); the oldest goes first when it is full.
template <qsizetype Size>
class HeightsByWidth {
public:
    std::optional<int> find(int width) const
    {
        for (const auto &[knownWidth, height] : _known)
            if (knownWidth == width)
                return height;
        return std::nullopt;
    }
    int remember(int width, int height)
    {
        if (_known.size() == Size)
            _known.removeFirst();
        _known.append({width, height});
        return height;
    }
    void clear() { _known.clear(); }

private:
    QList<std::pair<int, int>> _known;
};
// The change (pencil) icon of the edit buttons.
QString changeIcon();
// The picture of a limit's group (sun, thermometer, drop), shown beside each indicator of
// that group, and the yield's picture.
QString limitGroupIcon(TechmapIndicatorGroup group);
QString yieldIcon();
// An indicator's (or the yield's) name: a small tile with its picture, then the title,
// wrapping freely, with the unit in parentheses when one is given.
QWidget *iconTitle(const QString &title, const QString &icon, const QString &unit = {}, QWidget *parent = nullptr);
// The plus of the add buttons, and the bin of the delete buttons.
QString addIcon();
QString deleteIcon();
// An action of the editor's pages: the icon and the text in the colour, in a lavender box
// (adding) or a pale red one (`alert`: deleting), the whole box a tap target.
QWidget *actionButton(const QString &iconPath, const QColor &color, const QString &textKey, bool alert,
                      std::function<void()> onTap, const QString &name, int iconSize = 18);

// Schedules `rebuild` whenever the map, the bound section or the task lists change. The
// building runs outside the effect, so that it does not also watch what the new widgets
// read while they are made. The first run schedules nothing: the caller builds once itself.
std::unique_ptr<Effect> watchEditorLists(QObject *view, const ChooseStepController &controller, DeferredRebuild &rebuild);

} // namespace TechmapViewKit
