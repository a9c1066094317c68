#pragma once

#include <QString>
#include <QSize>

#include <optional>
#include <QWidget>

class StyledLabel;

// Pieces the profile dialog and the profile page share.
namespace ProfileFields {

inline constexpr const char *videoGuideAsset = "assets/images/video_guides/company_command_guide.mp4";

// A title over a 44-high grey box with the text on one line and a lock at its end.
QWidget *readOnlyField(const QString &titleKey, const QString &text, QWidget *parent);
// The purple "why is it needed" link that opens the staff video guide.
QWidget *guideLink(QWidget *parent);
// The red line under an invalid messenger link.
StyledLabel *linkErrorLabel(QWidget *parent);
// The member's picture in the profile (corners of 24), or the initial in white on the
// member's gradient when there is none.
QWidget *avatar(const std::optional<QString> &url, const QString &displayName, const QString &userId, QSize size,
                QWidget *parent);
// A small icon painted in one colour.
QWidget *icon(const QString &path, const QColor &color, int size, QWidget *parent);

} // namespace ProfileFields
