#pragma once

#include "common/widgets/keyed_rows.h"
#include "common/widgets/text_fields/underline_text_field.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_configuration.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class CustomCheckBox;
class Effect;
class InnerGrowingAreaPageController;
class QBoxLayout;
class QGridLayout;
class QResizeEvent;
class KitButton;
class MonitoringTableController;
class QPropertyAnimation;
class QScrollArea;
class QVBoxLayout;
class StyledLabel;

// What the grower records in a section's monitoring table: the catalogue parameters and key
// dates by category, their own parameters and key dates, a panel of the categories that
// follows the scrolling and scrolls the list to a category, and the submit button. Every
// check box and draft is the controller's; the page keeps only its widgets.
class MonitoringSettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int scrollDurationMs = 300;

    // At least this wide, the header keeps its pickers on the title's row.
    static constexpr int headerRowMinWidth = 960;
    static constexpr int pickerGap = 12;
    // The categories' panel beside the list, its screen padding included; a narrower page
    // than the list's room plus the panel shows the categories as a strip below the list.
    static constexpr int panelWidth = 288;
    static constexpr int sidePanelMinPageWidth = 720;
    static bool hasSidePanel(int pageWidth);

    MonitoringSettingsPage(MonitoringTableController &controller, InnerGrowingAreaPageController &inner,
                           QWidget *parent = nullptr);
    ~MonitoringSettingsPage() override;

    KitButton *submitButton() const { return _submit; }
    QScrollArea *list() const { return _list; }
    // Scrolls the list to a category (animated) and makes it active.
    void scrollToSettingsCategory(int index);
    // Where each category section stands in the list's viewport, as the controller reads it.
    void reportPositions();
    UnderlineTextField *customParameterField() const { return _parameterField; }
    UnderlineTextField *customKeyDateField() const { return _keyDateField; }
    // The growing-area picker, the section selector and the sector selector of the header.
    QWidget *pickers() const { return _pickers; }
    bool pickersBesideTitle() const { return _pickersBesideTitle; }
    bool panelBesideList() const { return _panelBeside; }
    QWidget *panel() const { return _panel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeHeader();
    void placeBody();
    // The draft of a new own item: its row (check box and name field, shown while the draft
    // is open) above the add button.
    struct Draft {
        QWidget *box = nullptr;
        QWidget *row = nullptr;
        CustomCheckBox *check = nullptr;
        UnderlineTextField *field = nullptr;
    };

    void applySections();
    QList<QWidget *> sectionViews() const;
    void syncDrafts();
    void rebuildPanel();
    Draft buildDraft(bool parameter);

    MonitoringTableController &_controller;
    QVBoxLayout *_column = nullptr;
    QGridLayout *_header = nullptr;
    StyledLabel *_setupTitle = nullptr; // 24 in a large window, 18 otherwise
    QWidget *_titleBlock = nullptr;
    QWidget *_pickers = nullptr;
    bool _pickersBesideTitle = true;
    QScrollArea *_list = nullptr;
    QWidget *_listContent = nullptr;
    QVBoxLayout *_sectionsColumn = nullptr;
    QBoxLayout *_body = nullptr;
    QWidget *_panel = nullptr;
    bool _panelPlaced = false;
    bool _panelBeside = true;
    QVBoxLayout *_panelColumn = nullptr;
    KitButton *_submit = nullptr;
    Draft _parameterDraft;
    Draft _keyDateDraft;
    std::unique_ptr<KeyedRows<MonitoringSettingsSection>> _sectionRows;
    QPointer<UnderlineTextField> _parameterField;
    QPointer<UnderlineTextField> _keyDateField;
    QPointer<QPropertyAnimation> _scroll;
    std::unique_ptr<Effect> _sectionsEffect;
    std::unique_ptr<Effect> _draftEffect;
    std::unique_ptr<Effect> _panelEffect;
    bool _isScrollingToCategory = false;
};
