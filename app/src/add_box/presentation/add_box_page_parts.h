#pragma once

#include "analytics/analytics_events.h"
#include "common/styles/text_style.h"

#include <QPointer>
#include <QString>

#include <functional>

class QVBoxLayout;
class QWidget;
class StyledLabel;

// The pieces the connection pages share.
namespace AddBoxParts {

// ":/assets/images/add_box/<name>.svg"
QString icon(const QString &name);

// The page's outer column (app bar on top when asked for) and, inside a scroll area, the
// content column within the screen margins, at most 640 wide and centred on wide windows.
struct Frame {
    QVBoxLayout *outer;
    QVBoxLayout *column;
    QWidget *content;
};
Frame frame(QWidget *page, bool appBar, std::function<void()> onBack = {});

StyledLabel *paragraph(const QString &text, const TextStyle &style, QWidget *parent);

// A connection card tapped as a whole.
QWidget *tapCard(const QString &titleKey, const QString &descriptionKey, const QString &iconName,
                 const QString &objectName, std::function<void()> onTap, QWidget *parent);

// The 136 × 136 rounded box with the jumping dots, centred in a row.
QWidget *waitingBox(QWidget *parent);

// A bottom bar under a divider line holding one button.
void bottomBar(QVBoxLayout *outer, QWidget *button, QWidget *page);

TextStyle greyText();
TextStyle linkText();

// Sends the page's opening event after each build, as the page is shown.
void sendAfterBuild(QWidget *page, AnalyticsAddBoxRepository::Event event);

// An underlined purple text whose tap does nothing: the desktop's network settings are
// not opened from the application.
QWidget *inertLink(const QString &key, const QString &objectName, QWidget *parent);

// A card of an instruction, its text indented under the title by the icon slot.
void addIndented(QVBoxLayout *column, QWidget *widget);

// A guard of the page's controller for the callbacks the page hands out.
template<typename Controller>
QPointer<Controller> owner(Controller &controller)
{
    return QPointer<Controller>(&controller);
}

} // namespace AddBoxParts
