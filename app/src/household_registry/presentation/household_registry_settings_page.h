#pragma once

#include <QList>
#include <QPointer>
#include <QPropertyNotifier>
#include <QWidget>

#include <vector>

class CustomCheckBox;
class HouseholdRegistrySettingsPageController;
class QBoxLayout;
class QPropertyAnimation;
class QScrollArea;
class QVBoxLayout;

// The title and subtitle above the registry's settings and grouping steps.
class RegistrySettingsHeader : public QWidget {
    Q_OBJECT
public:
    RegistrySettingsHeader(const QString &title, const QString &subtitle, QWidget *parent = nullptr);
};

// The registry settings page: the fields of every object type with the grower's own ones,
// the grouping inputs in edit mode, and on the right the list of types with Next.
class HouseholdRegistrySettingsPage : public QWidget {
    Q_OBJECT
public:
    // From this window width the grouping inputs stand side by side.
    static constexpr int wideGroupingWidth = 1020;
    static constexpr int scrollDurationMs = 280;

    explicit HouseholdRegistrySettingsPage(HouseholdRegistrySettingsPageController &controller,
                                           QWidget *parent = nullptr);

    QWidget *backButton() const { return _back; }
    QWidget *groupingInputs() const { return _grouping; }
    bool groupingSideBySide() const;
    QScrollArea *typeList() const { return _list; }
    QWidget *typeBlock(int position) const { return _blocks.value(position); }
    QWidget *typeEntry(int position) const { return _entries.value(position); }
    int panelSpacing() const { return _panelSpacing; }

    // Scrolls the left list so that the type's block comes to the top.
    void scrollToType(int position);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct FieldBox {
        QString key;
        QPointer<CustomCheckBox> box;
    };

    QWidget *buildLeft();
    QWidget *buildRight();
    QWidget *buildGroupingInputs();
    QWidget *buildTypeBlock(int position);
    QWidget *fieldRow(const QString &key, const QString &label, QWidget *parent);
    void rebuildCustomBlock(int position);
    void syncChecks();
    void syncEntries();
    void reportEdges();
    void updateGroupingDirection();
    void showSaveWarning();

    QPointer<HouseholdRegistrySettingsPageController> _controller;
    QWidget *_back = nullptr;
    QWidget *_grouping = nullptr;
    QBoxLayout *_groupingLayout = nullptr;
    QScrollArea *_list = nullptr;
    QList<QWidget *> _blocks;
    QList<QVBoxLayout *> _customLayouts;
    QList<QWidget *> _entries;
    QList<FieldBox> _fieldBoxes;
    QPropertyAnimation *_scroll = nullptr;
    int _panelSpacing = 150;
    bool _rebuildPending = false;
    std::vector<QPropertyNotifier> _notifiers;
};
