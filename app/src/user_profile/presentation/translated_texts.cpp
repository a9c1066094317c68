#include "user_profile/presentation/translated_texts.h"

#include "common/widgets/app_bars/offline_titles.h"
#include "common/widgets/text/styled_label.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QObject>

namespace {

// A child of the owner, so the texts stop following once the owner is gone. Its render
// reads the translation store, which is what makes it run again after a switch.
class LanguageFollower : public QObject {
public:
    LanguageFollower(QObject *owner, std::function<void()> apply)
        : QObject(owner)
        , _effect(this, std::move(apply))
    {
    }

private:
    Effect _effect;
};

} // namespace

void followLanguage(QObject *owner, std::function<void()> apply)
{
    new LanguageFollower(owner, std::move(apply));
}

void showTranslated(StyledLabel *label, const QString &key)
{
    followLanguage(label, [label, key] { label->setText(translate(key)); });
}

OfflineAppBarTitle *translatedAppBarTitle(const QString &key)
{
    auto *title = new OfflineAppBarTitle(translate(key));
    showTranslated(title->label(), key);
    return title;
}
