// The staff page's member list at three sizes (a small company, ten and a hundred times more),
// at both widths, each figure against a bare QListView of the same texts in the same run:
// - the first frame: the page made over a company already loaded, shown, its events settled
//   and painted once, against the list view made, shown and painted once;
// - a search key: the search text narrowed by one letter, or widened by one again (the runs take
//   turns), the page painted after it, against the list view's filter proxy doing the same;
// - a scroll step: the member list's scroll moved down by its height, the first step off the top
//   and the one after it, each run from where the step starts (its return there not timed), the
//   page painted after it, against the list view scrolled by a page of its rows and painted.

#include "paired_timing.h"

#include "common/models/company_user_model.h"
#include "company_form/company_command_settings/company_command_page.h"
#include "company_form/company_command_settings/company_command_page_controller.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTest>

#include <memory>

namespace {

CompanyBase companyOf(int members)
{
    CompanyBase company;
    company.id = QStringLiteral("c-1");
    company.name = QStringLiteral("Green Valley Farm");
    for (int index = 0; index < members; ++index) {
        RoleCompanyEntry entry;
        entry.type = index == 0 ? QStringLiteral("owner") : index % 7 == 0 ? QStringLiteral("admin") : QStringLiteral("employee");
        Me user;
        user.id = QStringLiteral("u-%1").arg(index);
        user.email = QStringLiteral("member%1@example.com").arg(index);
        user.name = QStringLiteral("Member %1").arg(index);
        entry.user = user;
        company.roles.append(entry);
    }
    return company;
}

QStringList textsOf(const CompanyBase &company)
{
    QStringList texts;
    for (const RoleCompanyEntry &entry : company.roles)
        texts.append(entry.user->name.value_or(QString()) + u'\n' + entry.user->email + u'\n' + entry.type);
    return texts;
}

void settle()
{
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
}

// A bare QListView of the texts behind a filter proxy, in a window of the width.
struct BareStaffList {
    QStringListModel model;
    QSortFilterProxyModel filtered;
    std::unique_ptr<QListView> view;
    int width;
    QImage &canvas;

    BareStaffList(const QStringList &texts, int width, QImage &canvas)
        : model(texts)
        , width(width)
        , canvas(canvas)
    {
        filtered.setSourceModel(&model);
    }

    // Made afresh, shown, settled and painted once.
    void show()
    {
        view = std::make_unique<QListView>();
        view->setModel(&filtered);
        view->resize(width, 800);
        view->show();
        settle();
        draw();
    }

    void draw() { view->render(&canvas); }
};

// The staff page over a company already loaded, in a window of the width.
struct StaffPage {
    CompanyCommandPageController controller;
    std::unique_ptr<CompanyCommandPage> page;
    int width;
    QImage &canvas;

    StaffPage(const CompanyBase &company, int width, QImage &canvas)
        : width(width)
        , canvas(canvas)
    {
        controller.company = company;
    }

    // Made afresh, shown, settled and painted once.
    void show()
    {
        page = std::make_unique<CompanyCommandPage>(controller);
        page->resize(width, 800);
        page->show();
        settle();
        draw();
    }

    void draw() { static_cast<QWidget *>(page.get())->render(&canvas); }

    // The member list's own scroll: the card's table, or the narrow page's whole column.
    QScrollArea *listScroll() const
    {
        return page->isWideLayout() ? qobject_cast<QScrollArea *>(page->listContent()) : page->mobileList();
    }
};

} // namespace

class StaffListBenchmark : public QObject {
    Q_OBJECT

private slots:
    void firstFrameAndSearchKey_data()
    {
        QTest::addColumn<int>("members");
        QTest::addColumn<int>("width");
        for (const int width : {1280, 500})
            for (const int members : {20, 200, 2000})
                QTest::addRow("%d members at %d", members, width) << members << width;
    }
    void firstFrameAndSearchKey()
    {
        QFETCH(int, members);
        QFETCH(int, width);
        const CompanyBase company = companyOf(members);
        const QStringList texts = textsOf(company);
        QImage canvas(width, 800, QImage::Format_ARGB32_Premultiplied);
        BareStaffList bare(texts, width, canvas);
        StaffPage shown(company, width, canvas);
        const QByteArray first = QStringLiteral("first frame, %1 members at %2").arg(members).arg(width).toUtf8();
        comparePaired(first.constData(), "a bare QListView", [&] { bare.show(); }, [&] { shown.show(); });

        bare.show();
        shown.show();
        auto &filtered = bare.filtered;
        auto &controller = shown.controller;
        // One key per run: it narrows the list by a letter, the next run's key takes the letter
        // away again, each followed by the frame it shows.
        const QString narrowed = QStringLiteral("Member 1");
        const QString wider = QStringLiteral("Member ");
        controller.searchQuery = wider;
        settle();
        filtered.setFilterFixedString(wider);
        bool bareNarrowed = false;
        const QByteArray key = QStringLiteral("a search key, %1 members at %2").arg(members).arg(width).toUtf8();
        comparePaired(
            key.constData(), "the bare view's filter",
            [&] {
                bareNarrowed = !bareNarrowed;
                filtered.setFilterFixedString(bareNarrowed ? narrowed : wider);
                bare.draw();
            },
            [&] {
                controller.searchQuery = controller.searchQuery.value() == narrowed ? wider : narrowed;
                settle();
                shown.draw();
            });
    }

    void scrollSteps_data() { firstFrameAndSearchKey_data(); }
    void scrollSteps()
    {
        QFETCH(int, members);
        QFETCH(int, width);
        const CompanyBase company = companyOf(members);
        QImage canvas(width, 800, QImage::Format_ARGB32_Premultiplied);
        BareStaffList bare(textsOf(company), width, canvas);
        bare.show();
        StaffPage shown(company, width, canvas);
        shown.show();
        QScrollArea *scroll = shown.listScroll();
        QVERIFY(scroll);
        QScrollBar *bar = scroll->verticalScrollBar();
        QScrollBar *bareBar = bare.view->verticalScrollBar();
        // A page: the viewport's height; the bare view scrolls by items, a page of them.
        const int step = bar->pageStep();
        const int bareStep = bareBar->pageStep();
        std::printf("scroll steps, %d members at %d: the list scrolls %d px by %d, the bare view %d rows by %d\n", members, width,
                    bar->maximum(), step, bareBar->maximum(), bareStep);
        // The rows a step drops are deleted when the event that scrolled returns to the loop,
        // as the app's loop does after a wheel or a drag: the step pays for them.
        const auto scrollTo = [&](int value) {
            bar->setValue(value);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            settle();
            shown.draw();
        };
        for (const int from : {0, 1}) {
            if (bar->maximum() <= from * step)
                continue;
            const auto back = [&] { scrollTo(from * step); };
            back();
            const QByteArray name = QStringLiteral("%1, %2 members at %3")
                                        .arg(from == 0 ? QStringLiteral("the first scroll step off the top") : QStringLiteral("the next scroll step"))
                                        .arg(members)
                                        .arg(width)
                                        .toUtf8();
            comparePaired(
                name.constData(), "the bare view's step",
                [&] {
                    bareBar->setValue(from * bareStep);
                    bareBar->setValue((from + 1) * bareStep);
                    bare.draw();
                },
                [&] { scrollTo((from + 1) * step); }, back);
        }
    }
};

QTEST_MAIN(StaffListBenchmark)

#include "staff_list_benchmark.moc"
