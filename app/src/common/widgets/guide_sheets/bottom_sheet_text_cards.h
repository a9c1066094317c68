#pragma once

#include "common/widgets/kit_icons.h"

#include <QString>
#include <QWidget>

// A guide step: a picture in a 60-wide column beside the title, the text below the title.
class BottomSheetTextCard : public QWidget {
    Q_OBJECT
public:
    BottomSheetTextCard(const QString &title, const QString &text, const QString &iconAsset, QWidget *parent = nullptr);

protected:
    // The shared frame: `second` is the line under the title; `rightSpace` keeps both clear
    // of the right edge.
    BottomSheetTextCard(const QString &title, QWidget *second, const QString &iconAsset, int rightSpace,
                        QWidget *parent);
};

// A guide step whose second line is the caller's rich text (a link can stand inside it).
class BottomSheetTextCardWithTextSpan : public BottomSheetTextCard {
    Q_OBJECT
public:
    static inline const QString defaultIconAsset = KitIcons::patchCheck;

    BottomSheetTextCardWithTextSpan(const QString &title, QWidget *richText,
                                    const QString &iconAsset = defaultIconAsset, QWidget *parent = nullptr);
};

// A settings guide's step: a small icon before the title, the text from the left edge.
class BottomSheetSettingsGuideCard : public QWidget {
    Q_OBJECT
public:
    BottomSheetSettingsGuideCard(const QString &title, const QString &text, QWidget *icon, QWidget *parent = nullptr);
};
