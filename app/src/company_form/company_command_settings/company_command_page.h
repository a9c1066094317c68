#pragma once

#include "company_form/company_command_settings/pull_to_refresh.h"
#include "common/widgets/windowed_rows.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class CompanyCommandPageController;
class EmployeeSearchField;
class IndicatorsUpdateButton;
class QScrollArea;
class QVBoxLayout;
struct CompanyBase;
struct MemberRowActions;
struct MemberRowData;
struct RoleCompanyEntry;

// The staff page ("/companyCommandPage"): in wide windows a card with the header (title,
// search, update and invite) over the member table; at 550 px and below an app bar over a
// full-width list with its own pull-to-refresh. Invite, role and removal controls appear
// only for a viewer who manages the staff.
class CompanyCommandPage : public QWidget {
    Q_OBJECT
public:
    explicit CompanyCommandPage(CompanyCommandPageController &controller, QWidget *parent = nullptr);
    ~CompanyCommandPage() override;

    bool isWideLayout() const { return _wide; }
    EmployeeSearchField *searchField() const { return _search; }
    QWidget *inviteButton() const { return _invite; }
    QScrollArea *mobileList() const { return _mobileScroll; }
    MobileRefreshIndicator *refreshIndicator() const { return _indicator; }
    const PullToRefreshState &pullState() const { return _pull; }
    // The rows area the list shows now (rows, placeholder or nothing).
    QWidget *listContent() const { return _listContent; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFrame();
    void buildWide();
    void buildNarrow();
    void render();
    void renderWideList();
    void renderNarrowList();
    // What the list area shows; a new list of the same kind is fed to the rows in place.
    enum class ListContent { None, FirstSkeleton, Skeleton, Nothing, Rows };
    void showListContent(ListContent kind, QWidget *content);
    MemberRowActions rowActions() const;
    std::vector<MemberRowData> rowsOf(const CompanyBase &company) const;
    void applyPull(bool changed);
    void releasePull();
    void refreshFromPull();

    CompanyCommandPageController &_controller;
    // The controller can go before the page (its route's release, the session end): a
    // render queued by its last changes must then not read it.
    QPointer<CompanyCommandPageController> _controllerAlive;
    bool _wide = true;
    bool _renderQueued = false;
    double _builtForWidth = -1;
    QWidget *_frame = nullptr;
    EmployeeSearchField *_search = nullptr;
    QWidget *_invite = nullptr;
    IndicatorsUpdateButton *_update = nullptr;
    QWidget *_appBarLine = nullptr;
    QVBoxLayout *_listHost = nullptr;
    QPointer<QWidget> _listContent;
    ListContent _listKind = ListContent::None;
    // Only the member rows in view exist; they follow each new list by member.
    std::unique_ptr<WindowedRows<MemberRowData>> _rows;
    std::optional<int> _roleCellFrom;
    QScrollArea *_mobileScroll = nullptr;
    MobileRefreshIndicator *_indicator = nullptr;
    PullToRefreshState _pull;
    std::optional<double> _dragStartY;
    std::unique_ptr<class ClockTimer> _wheelEnd;
    std::unique_ptr<Effect> _effect;
    std::unique_ptr<Effect> _lineEffect;
};
