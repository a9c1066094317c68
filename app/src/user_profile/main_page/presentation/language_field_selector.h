#pragma once

#include "platform/state/effect.h"
#include "user_profile/main_page/presentation/profile_field_selector.h"

#include <QPointer>

class LanguagePageController;

// The wide profile's interface-language field: the selected language's name (the label
// again while none is selected); a tap opens the languages' menu under it.
class LanguageFieldSelector : public ProfileFieldSelector {
    Q_OBJECT
public:
    explicit LanguageFieldSelector(LanguagePageController &controller, QWidget *parent = nullptr);

protected:
    void openDropdown() override;

private:
    void render();

    QPointer<LanguagePageController> _controller;
    Effect _effect;
};
