#pragma once

#include <QList>
#include <QPointer>
#include <QPropertyNotifier>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class CustomCheckBox;
class HouseholdRegistrySettingsPageController;
class QBoxLayout;
class QGridLayout;
class QPropertyAnimation;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

// The title and subtitle above the registry's settings and grouping steps.
class RegistrySettingsHeader : public QWidget {
    Q_OBJECT
public:
    RegistrySettingsHeader(const QString &title, const QString &subtitle, QWidget *parent = nullptr);
};

// The registry settings page: the fields of every object type with the grower's own ones,
// the grouping inputs in edit mode, and on the right the list of types with Next (under the
// fields on a page too narrow for both side by side).
class HouseholdRegistrySettingsPage : public QWidget {
    Q_OBJECT
public:
    // From this window width the grouping inputs stand side by side.
    static constexpr int wideGroupingWidth = 1020;
    static constexpr int scrollDurationMs = 280;
    // The list of types stands beside the fields from this page width on; a narrower page
    // would leave the field names too little room, so the list goes under them there.
    static constexpr int panelWidth = 290;
    static constexpr int sidePanelMinPageWidth = 720;
    static bool hasSidePanel(int pageWidth) { return pageWidth >= sidePanelMinPageWidth; }

    explicit HouseholdRegistrySettingsPage(HouseholdRegistrySettingsPageController &controller,
                                           QWidget *parent = nullptr);

    QWidget *backButton() const { return _back; }
    QWidget *groupingInputs() const { return _grouping; }
    bool groupingSideBySide() const;
    QScrollArea *typeList() const { return _list; }
    QWidget *typeBlock(int position) const { return _blocks.value(position); }
    QWidget *typeEntry(int position) const { return _entries.value(position); }
    // The room above the list of types, which brings its title level with the first block
    // while the list stands beside the fields; none under them.
    int panelSpacing() const { return _panelBeside ? _panelSpacing : 0; }
    QWidget *typePanel() const { return _panel; }
    // Next: in edit mode the save of the settings.
    QWidget *nextButton() const { return _next; }
    bool panelBesideList() const { return _panelBeside; }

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
    void placePanel();
    void showSaveWarning();

    QPointer<HouseholdRegistrySettingsPageController> _controller;
    QWidget *_back = nullptr;
    QWidget *_grouping = nullptr;
    QBoxLayout *_groupingLayout = nullptr;
    QScrollArea *_list = nullptr;
    QBoxLayout *_row = nullptr;
    QWidget *_panel = nullptr;
    QWidget *_next = nullptr;
    QVBoxLayout *_panelLayout = nullptr;
    QGridLayout *_entriesGrid = nullptr;
    QSpacerItem *_panelGap = nullptr;
    bool _panelBeside = true;
    QList<QWidget *> _blocks;
    QList<QVBoxLayout *> _customLayouts;
    // What each own-columns block shows as last built.
    struct CustomBlockLook {
        QStringList keys;
        QStringList labels;
        bool draft = false;
        bool operator==(const CustomBlockLook &) const = default;
    };
    QList<std::optional<CustomBlockLook>> _customLooks;
    QList<QWidget *> _entries;
    QList<FieldBox> _fieldBoxes;
    QPropertyAnimation *_scroll = nullptr;
    int _panelSpacing = 150;
    bool _rebuildPending = false;
    std::vector<QPropertyNotifier> _notifiers;
};
