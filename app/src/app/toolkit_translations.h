#pragma once

#include <QObject>

#include <memory>

class QTranslator;
class Translations;

// The toolkit's own texts (standard buttons of its dialogs, context menus of its text
// fields) in the application's current language, following every change of it.
class ToolkitTranslations : public QObject {
    Q_OBJECT
public:
    explicit ToolkitTranslations(Translations &translations, QObject *parent = nullptr);
    ~ToolkitTranslations() override;

private:
    void load();

    Translations &_translations;
    std::unique_ptr<QTranslator> _translator;
};
