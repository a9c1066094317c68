// The multi-select executor body over observable values: the members it lists for a search,
// a tap putting a user into the published selection and taking it out again, the loader and
// the confirm and cancel callbacks.

#include "test_main.h"
#include "widget_helpers.h"

#include "common/widgets/buttons/animated_dots.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/staff/select_executor_dialog_body.h"
#include "common/widgets/staff/select_executor_dialog_body_wrapper.h"
#include "platform/translations/translations.h"

#include <QLineEdit>
#include <QTest>

namespace select_executor_dialog_body_wrapper_test {

namespace {

RoleCompanyEntry member(const QString &id, const std::optional<QString> &name)
{
    RoleCompanyEntry entry;
    entry.type = QStringLiteral("employee");
    Me user;
    user.id = id;
    user.email = id + QStringLiteral("@farm.test");
    user.name = name;
    entry.user = user;
    return entry;
}

// Ann, Boris and a member known by e-mail only, plus an invitation without a user.
CompanyBase company()
{
    CompanyBase base;
    base.id = QStringLiteral("c1");
    base.roles = {member(QStringLiteral("u1"), QStringLiteral("Ann")), member(QStringLiteral("u2"), QStringLiteral("Boris")),
                  member(QStringLiteral("mila"), std::nullopt), RoleCompanyEntry{}};
    return base;
}

// The owner of the values the wrapper reads and writes.
struct Values {
    QProperty<bool> isLoading{false};
    QProperty<std::optional<CompanyBase>> company;
    QProperty<QList<Me>> selected;
    int confirms = 0;
    int cancels = 0;
    bool alive = true;
};

std::unique_ptr<SelectExecutorDialogBodyWrapper> wrapperOver(Values &values)
{
    SelectExecutorDialogBodyWrapper::Inputs inputs;
    inputs.isLoading = QBindable<bool>(&values.isLoading);
    inputs.company = QBindable<std::optional<CompanyBase>>(&values.company);
    inputs.selectedMembers = QBindable<QList<Me>>(&values.selected);
    inputs.isAlive = [&values] { return values.alive; };
    inputs.onCancel = [&values] { ++values.cancels; };
    inputs.onConfirm = [&values] { ++values.confirms; };
    return std::make_unique<SelectExecutorDialogBodyWrapper>(std::move(inputs));
}

// The member rows now shown, top to bottom; rows added to a shown list appear a turn later.
QList<TapArea *> rows(const SelectExecutorDialogBodyWrapper &wrapper)
{
    widget_helpers::settle();
    QList<TapArea *> found;
    for (TapArea *area : wrapper.findChildren<TapArea *>())
        if (area->hasTap() && area->isVisible())
            found.append(area);
    std::sort(found.begin(), found.end(), [&wrapper](TapArea *a, TapArea *b) {
        return a->mapTo(&wrapper, QPoint()).y() < b->mapTo(&wrapper, QPoint()).y();
    });
    return found;
}

KitButton *button(const SelectExecutorDialogBodyWrapper &wrapper, const QString &label)
{
    for (KitButton *candidate : wrapper.findChildren<KitButton *>())
        if (candidate->label() == label)
            return candidate;
    return nullptr;
}

// The list's loader; the buttons keep hidden dots of their own.
bool showsLoader(const SelectExecutorDialogBodyWrapper &wrapper)
{
    widget_helpers::settle();
    for (const AnimatedDots *dots : wrapper.findChildren<AnimatedDots *>())
        if (dots->isVisible())
            return true;
    return false;
}

QStringList ids(const QList<Me> &users)
{
    QStringList out;
    for (const Me &user : users)
        out.append(user.id);
    return out;
}

} // namespace

class SelectExecutorDialogBodyWrapperTest : public QObject {
    Q_OBJECT

private slots:
    void listsTheCompanysMembersMatchingItsSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("empty keeps all with a user") << QString() << QStringList{"Ann", "Boris", "mila@farm.test"};
        QTest::newRow("any case") << QStringLiteral("bO") << QStringList{"Boris"};
        QTest::newRow("e-mail when no name") << QStringLiteral("MILA@") << QStringList{"mila@farm.test"};
        QTest::newRow("inside the name") << QStringLiteral("n") << QStringList{"Ann"};
        QTest::newRow("nobody") << QStringLiteral("zz") << QStringList{};
    }

    void listsTheCompanysMembersMatchingItsSearch()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        Values values;
        const auto wrapper = wrapperOver(values);
        QVERIFY(widget_helpers::showOffscreen(*wrapper, QSize(500, 420)));
        QVERIFY(wrapper->body()->shownMembers().isEmpty()); // no company yet
        values.company = company();
        QCOMPARE(wrapper->body()->shownMembers(), (QStringList{"Ann", "Boris", "mila@farm.test"}));
        QTest::keyClicks(wrapper->body()->searchField(), search);
        QCOMPARE(wrapper->body()->shownMembers(), shown);
        QCOMPARE(rows(*wrapper).size(), shown.size());
    }

    void aTapTogglesTheMemberInThePublishedList()
    {
        Values values;
        values.company = company();
        Me boris;
        boris.id = QStringLiteral("u2");
        values.selected = QList<Me>{boris};
        const auto wrapper = wrapperOver(values);
        QVERIFY(widget_helpers::showOffscreen(*wrapper, QSize(500, 420)));
        int publications = 0;
        const QPropertyNotifier counting = values.selected.addNotifier([&publications] { ++publications; });

        const QList<TapArea *> before = rows(*wrapper);
        QTest::mouseClick(rows(*wrapper).at(0), Qt::LeftButton); // Ann in
        QCOMPARE(ids(values.selected.value()), (QStringList{"u2", "u1"}));
        // The tick changes the rows in place: each row is the widget it was.
        QCOMPARE(rows(*wrapper), before);
        QTest::mouseClick(rows(*wrapper).at(1), Qt::LeftButton); // Boris out
        QCOMPARE(ids(values.selected.value()), (QStringList{"u1"}));
        QTest::mouseClick(rows(*wrapper).at(0), Qt::LeftButton); // Ann out again
        QVERIFY(values.selected.value().isEmpty());
        QCOMPARE(publications, 3);

        // A search narrows the rows, keeping the row it leaves, and a tap still toggles the
        // user shown there.
        QTest::keyClicks(wrapper->body()->searchField(), QStringLiteral("mila"));
        QCOMPARE(rows(*wrapper), QList<TapArea *>{before.at(2)});
        QTest::mouseClick(rows(*wrapper).at(0), Qt::LeftButton);
        QCOMPARE(ids(values.selected.value()), (QStringList{"mila"}));

        // Once the owner is gone its values are left alone.
        values.alive = false;
        QTest::mouseClick(rows(*wrapper).at(0), Qt::LeftButton);
        QCOMPARE(ids(values.selected.value()), (QStringList{"mila"}));
    }

    void loadingShowsTheLoaderInsteadOfTheMembers()
    {
        Values values;
        values.company = company();
        values.isLoading = true;
        const auto wrapper = wrapperOver(values);
        QVERIFY(widget_helpers::showOffscreen(*wrapper, QSize(500, 420)));
        QVERIFY(showsLoader(*wrapper));
        QVERIFY(rows(*wrapper).isEmpty());
        QVERIFY(wrapper->body()->searchField()->isReadOnly());
        values.isLoading = false;
        QVERIFY(!showsLoader(*wrapper));
        QCOMPARE(rows(*wrapper).size(), 3);
        QVERIFY(!wrapper->body()->searchField()->isReadOnly());
    }

    void theButtonsCallBackUnderTranslatedTexts()
    {
        Values values;
        const auto wrapper = wrapperOver(values);
        QVERIFY(widget_helpers::showOffscreen(*wrapper, QSize(500, 420)));
        KitButton *cancel = button(*wrapper, translate(QStringLiteral("cancel_choose_step_dialog")));
        KitButton *confirm = button(*wrapper, translate(QStringLiteral("select_amount_of_greenhouses")));
        QVERIFY(cancel && confirm && cancel != confirm);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QCOMPARE(values.confirms, 1);
        QCOMPARE(values.cancels, 0);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(values.cancels, 1);
    }
};

ZELVANE_TEST_MAIN(SelectExecutorDialogBodyWrapperTest)

} // namespace select_executor_dialog_body_wrapper_test

#include "select_executor_dialog_body_wrapper_test.moc"
